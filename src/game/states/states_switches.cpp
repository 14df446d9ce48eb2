// The states that switch something at once: pictures, children, colliders and the footprint.

#include "core/collections/sequences.h"
#include "core/types/type_registry.h"
#include "engine/collision/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/objects/init_parameters.h"
#include "game/props/texture_moving_uv.h"
#include "game/saving/object_resolver.h"
#include "game/states/condition_providers.h"
#include "game/states/timed_changes.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::game {
namespace ObjectStates {

class ChangeSpriteState final : public StickyState<Handle<Sprite>>, public IValidationFieldsBlacklist {
public:
    static void describe(TypeBuilder<ChangeSpriteState>& type) {
        type.base<ObjectState>();
        type.field("_spriteRenderer", &ChangeSpriteState::_spriteRenderer).notNull();
        type.field("_mustChangeBackToDefault", &ChangeSpriteState::_mustChangeBackToDefault);
    }

    // The string must keep matching the field's name where that is described, which is not in this
    // class: the compiler won't notice if the two drift apart.
    std::vector<std::string> BlacklistedValidationFields() const override { return {"_defaultState"}; }

private:
    bool show(Handle<Sprite>& sprite, const StateChange&) override {
        // The size is read before the sprite is set, because setting it may change the size.
        // Outside the Simple mode the size is chosen apart from the picture, so it is put back: a
        // renderer of 4 by 2 stays 4 by 2 whatever the new sprite measures. In Simple mode the
        // size is left as the sprite makes it.
        const Vector2 size = _spriteRenderer->size();
        _spriteRenderer->setSprite(sprite);
        if (_spriteRenderer->drawMode() != SpriteDrawMode::Simple && !EqualAsVectors(size, _spriteRenderer->size())) {
            _spriteRenderer->setSize(size);
        }
        return true;
    }

    Handle<SpriteRenderer> _spriteRenderer;
};

class ChangeRendererMaterialState final : public ObjectState<Handle<Material>> {
public:
    static void describe(TypeBuilder<ChangeRendererMaterialState>& type) {
        type.base<ObjectState>();
        type.field("_renderer", &ChangeRendererMaterialState::_renderer).notNull();
    }

private:
    void SetStateEnabled(Handle<Material>& material, const StateChange&) override {
        // Compares which material it is, not what it looks like, so an equal copy still counts as
        // different. When the same one is already in place, the renderer isn't touched.
        if (&_renderer->sharedMaterial() != material.get()) {
            _renderer->setSharedMaterial(material);
        }
    }

    Handle<Renderer> _renderer;
};

using SceneObjects = std::vector<Handle<SceneObject>>;

/// Shows the state's objects, and hides those of the other states.
class EnableDisableState final : public StickyState<SceneObjects> {
public:
    static void describe(TypeBuilder<EnableDisableState>& type) {
        type.base<ObjectState>();
        type.field("_mustChangeBackToDefault", &EnableDisableState::_mustChangeBackToDefault);
    }

private:
    // An object with an initialized interactable isn't switched directly. Its init is told, under
    // a tag that this class uses for itself, whether the object should be disabled; hence the
    // negation. Other objects are simply made active or inactive. Empty entries in the authored
    // lists are skipped.
    static void setEnabled(const Handle<SceneObject>& object, bool enabled) {
        if (!object) {
            return;
        }
        const auto* holder = object->component<InteractableObjectHolder>();
        if (holder && holder->hasInteractableObject() && holder->interactableObject().init()) {
            holder->interactableObject().init()->SetDisableObjectTag("enableDisableState", !enabled);
        } else {
            object->setActive(enabled);
        }
    }

    // An object listed in several states appears several times. That does no harm in show(), which
    // works out the value for an object from the set being shown and not from its place in this
    // list.
    SceneObjects objectsOfAllStates() {
        SceneObjects all;
        forEachSettings([&](const SceneObjects& objects) { std::ranges::copy(objects, std::back_inserter(all)); });
        return all;
    }

    // Goes over the objects that were showing, switching off those that aren't in the new set,
    // then switches on the new set. From {A, B} to {B, C}, A goes off and B stays on in the first
    // loop, and C comes on in the second.
    bool show(SceneObjects& enableObjects, const StateChange& change) override {
        // Before initialization the set is applied but recorded as null, so the next call doesn't
        // trust it and goes through the objects of all states again.
        const SceneObjects* const shown = change.args.isInitialized ? &enableObjects : nullptr;
        // Recorded before anything is switched, so that a nested call starts from the set that is
        // being put in place now.
        const SceneObjects* const before = std::exchange(_enabledObjects, shown);
        // Both branches yield a temporary vector that lives as long as the loop, so a nested call
        // can't change the list being walked. Membership is tested against the field on each turn,
        // because such a call may have put another set there.
        for (const Handle<SceneObject>& object : before ? *before : objectsOfAllStates()) {
            // Switching an object may set off another state.
            setEnabled(object, Contains(_enabledObjects ? *_enabledObjects : enableObjects, object));
        }
        for (const Handle<SceneObject>& object : enableObjects) {
            // If a nested call has recorded another set, the rest of this one is outdated and must
            // not be switched on.
            if (_enabledObjects == shown) {
                setEnabled(object, true);
            }
        }
        return true;
    }

    /// Null while any of the objects may be showing.
    const SceneObjects* _enabledObjects = nullptr;
};

struct ColliderSize {
    static void describe(TypeBuilder<ColliderSize>& type) {
        type.field("_size", &ColliderSize::size);
        type.field("_offset", &ColliderSize::offset);
    }

    Vector2 size{0, 0};
    Vector2 offset{0, 0};
};

class ChangeColliderSize final : public StickyState<ColliderSize> {
public:
    static void describe(TypeBuilder<ChangeColliderSize>& type) {
        type.base<ObjectState>();
        type.field("_collider", &ChangeColliderSize::_collider).notNull();
        type.field("_mustChangeBackToDefault", &ChangeColliderSize::_mustChangeBackToDefault);
    }

private:
    bool show(ColliderSize& data, const StateChange&) override {
        // A size without area, such as the default (0, 0) or (2, 0), isn't applied, and neither is
        // the offset that comes with it. The collider stays as it is and the result is false.
        if (data.size.x <= 0 || data.size.y <= 0) {
            return false;
        }
        // Size and offset are compared separately and written on a difference, so showing the same
        // data again leaves the collider alone.
        if (!EqualAsVectors(_collider->size(), data.size)) {
            _collider->setSize(data.size);
        }
        if (!EqualAsVectors(_collider->offset(), data.offset)) {
            _collider->setOffset(data.offset);
        }
        return true;
    }

    Handle<BoxCollider> _collider;
};

/// Enables one collider out of several.
class ChangeColliderState final : public StickyState<Handle<Collider>> {
public:
    static void describe(TypeBuilder<ChangeColliderState>& type) {
        type.base<ObjectState>();
        // Authored under another name than in the other states here, though it fills the same
        // member. The string has to stay as it is for data that uses it.
        type.field("_needToChangeToDefault", &ChangeColliderState::_mustChangeBackToDefault);
        type.field("_enabledCollider", &ChangeColliderState::_enabledCollider);
    }

private:
    bool show(Handle<Collider>& enableCollider, const StateChange&) override {
        // The new choice is recorded before any switching. If none was recorded or authored, the
        // default state's collider is taken for the enabled one: with default A, a first show of B
        // switches A off and B on.
        const Handle<Collider> before = std::exchange(_enabledCollider, enableCollider);
        // Switching the same one off and on again would end its contacts.
        if (const Handle<Collider> old = before ? before : defaultState(); old != enableCollider) {
            old->setEnabled(false);
        }
        // Taken from the field and not from the parameter: if disabling the old collider leads
        // back into show(), the later choice is the one that gets enabled.
        _enabledCollider->setEnabled(true);
        return true;
    }

    /// The default state's, unless another is authored.
    Handle<Collider> _enabledCollider;
};

struct Footprint {
    static void describe(TypeBuilder<Footprint>& type) {
        type.field("_tag", &Footprint::tag);
        type.field("_sortingData", &Footprint::sortingData);
    }

    std::string tag;
    /// Only kept with the state: what counts is the footprint that the object has under the tag.
    SortingData sortingData;
};

class ChangeSortingData final : public StickyState<Footprint> {
public:
    static void describe(TypeBuilder<ChangeSortingData>& type) {
        type.base<ObjectState>();
        type.field("_holder", &ChangeSortingData::_holder).notNull();
        type.field("_mustChangeBackToDefault", &ChangeSortingData::_mustChangeBackToDefault);
    }

    // Answers from the settings alone, so the tag of a state can be asked for without entering it.
    Option<std::string> sortingTagAt(const Option<int>& index) override { return settingsAt(index).tag; }

private:
    bool show(Footprint& data, const StateChange& change) override {
        if (change.args.isInitialized) {
            // The object behind the holder may have no init to offer. The tag is then left
            // unchanged, as it is before initialization, and show() returns true all the same.
            if (const auto init =
                    change.args.commonArgs->resolver->TryGetObjectInit(_holder->interactableObject(), true)) {
                init->sortingDataTagRx().setValue(data.tag);
            }
        }
        return true;
    }

    Handle<InteractableObjectHolder> _holder;
};

struct ScrollSpeed {
    static void describe(TypeBuilder<ScrollSpeed>& type) { type.field("_speed", &ScrollSpeed::speed); }

    float speed = 0;
};

class SetTextureMovingUVSpeed final : public StickyState<ScrollSpeed> {
public:
    static void describe(TypeBuilder<SetTextureMovingUVSpeed>& type) {
        type.base<ObjectState>();
        type.field("_target", &SetTextureMovingUVSpeed::_target).notNull();
        type.field("_mustChangeBackToDefault", &SetTextureMovingUVSpeed::_mustChangeBackToDefault);
    }

private:
    bool show(ScrollSpeed& data, const StateChange& change) override {
        // The tracker is made from the scene object of the change, so the change must carry a
        // transform. The speed is set whether or not the object is initialized.
        _target->GetInit(AsDisposableTracker(change.transform.sceneObject())).SetSpeed(data.speed);
        return true;
    }

    Handle<TextureMovingUV> _target;
};

class ToggleLiquidContainerInteractions final : public ObjectState<bool> {
public:
    static void describe(TypeBuilder<ToggleLiquidContainerInteractions>& type) {
        using Self = ToggleLiquidContainerInteractions;
        type.base<ObjectState>();
        type.field("_liquidContainerForwarder", &Self::_liquidContainerForwarder).notNull();
        type.field("_mustChangeBackToDefault", &Self::_mustChangeBackToDefault);
    }

private:
    void SetStateEnabled(bool& enabled, const StateChange& change) override {
        // The liquid conditions are looked up through the forwarder's holder on each change
        // instead of being kept, and not before the object is initialized.
        if (change.args.isInitialized) {
            using Container = CustomInteractableObjectForwarder<ILiquidConditions>;
            Container::GetPropertyStatic(_liquidContainerForwarder->Holder(), true)
                ->setShouldPerformInteraction(enabled);
        }
    }

    Handle<AnyForwarder> _liquidContainerForwarder;
    /// May be authored, but changes nothing.
    bool _mustChangeBackToDefault = true;
};

} // namespace ObjectStates

void registerSwitchStates(TypeRegistry& types) {
    using namespace ObjectStates;
    types.addKind<IObjectState, ChangeColliderSize>("ChangeColliderSize");
    types.addKind<IObjectState, ChangeColliderState>("ChangeColliderState");
    types.addKind<IObjectState, ChangeRendererMaterialState>("ChangeRendererMaterialState");
    types.addKind<IObjectState, ChangeSortingData>("ChangeSortingData");
    types.addKind<IObjectState, ChangeSpriteState>("ChangeSpriteState");
    types.addKind<IObjectState, EnableDisableState>("EnableDisableState");
    types.addKind<IObjectState, SetTextureMovingUVSpeed>("SetTextureMovingUVSpeed");
    types.addKind<IObjectState, ToggleLiquidContainerInteractions>("ToggleLiquidContainerInteractions");
}

} // namespace dv::game
