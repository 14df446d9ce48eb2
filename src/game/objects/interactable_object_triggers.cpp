// An object's colliders: finding them, reporting their contacts, and keeping out of the physics all that cannot matter
// to the present drag.

#include "core/collections/pooled.h"
#include "core/values/unmatched_case.h"
#include "engine/collision/body.h"
#include "engine/collision/box_collider.h"
#include "engine/loop/application.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/drag_reactions.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/objects/layers.h"
#include "game/room_editor/room_editor_state.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snapper_holder_base.h"
#include "game/snapping/trigger_role_rules.h"
#include "game/surfaces/surface_interface.h"
#include "game/touch/trigger_consumer.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {
namespace {

using Role = TriggerForwarderType;

struct DirtyObjects {
    std::set<Handle<InteractableObjectBaseInit>> all;
};

void collectForwarders(SceneObject& object, std::vector<TriggerForwarder*>& found) {
    if (auto* forwarder = object.component<TriggerForwarder>()) {
        found.push_back(forwarder);
    }
    for (SceneObject* child : object.children()) {
        if (!child->component<InteractableObjectHolder>()) {
            collectForwarders(*child, found);
        }
    }
}

bool hasSurfaceWithin(const InteractableObjectBaseInit& init, const ObjectResolver& resolver) {
    if (init.HasProperty<ISurface>()) {
        return true;
    }
    const auto group = init.GetProperty<ObjectGroup>();
    return group && std::ranges::any_of(group->baseObjects(), [&](const Handle<InteractableObjectHolder>& holder) {
               const auto member = holder ? resolver.TryGetObjectInit(holder->interactableObject(), true) : nullptr;
               return member && hasSurfaceWithin(*member, resolver);
           });
}

/// Is it, or is it part of, a spawned object that things can lie on?
bool carriesSurfaces(const InteractableObjectBaseInit& init, const ObjectResolver& resolver) {
    switch (init.holder().addressType()) {
    case ObjectIdType::SpawnableObjectId:
        return hasSurfaceWithin(init, resolver);
    case ObjectIdType::StaticObjectId:
        return false;
    case ObjectIdType::NestedObjectId:
        return init.objectGroupData() && carriesSurfaces(init.objectGroupData()->GetInit(), resolver);
    }
    throw UnmatchedCase(init.holder().addressType());
}

bool isWithin(const InteractableObjectBaseInit& inner, const InteractableObjectBaseInit& outer) {
    return &inner == &outer || (inner.objectGroupData() && isWithin(inner.objectGroupData()->GetInit(), outer));
}

bool needsTrashcanCollider(const InteractableObjectBaseInit& init) {
    const auto draggable = init.GetProperty<IDraggable>();
    if (!draggable || !InteractableObjectBaseInit::CanBeThrownIntoTrashCan(init.holder())) {
        return false;
    }
    const auto& editor = init.initParameters().roomEditorStateForThisLocation;
    const auto where = draggable->roomEditorEnableDragOverride();
    return (editor && editor->showTrashCanInRoomEditor()) || !where ||
           hasFlag(*where, ObjectEnableDragFlags::NonRoomEditor);
}

bool isKnownSurface(const std::vector<Handle<TriggerForwarder>>& surfaces, const TriggerForwarder& forwarder) {
    return std::ranges::find(surfaces, Handle(forwarder)) != surfaces.end();
}

/// The roles of a collider at rest that react to what is dragged, each with the role of a dragged collider that it
/// reacts to; `restingLayer` also asks some of them whether they take what is dragged.
constexpr std::pair<Role, Role> REACTIONS[] = {
    {Role::HandHeldReceiver, Role::HandHeld},
    {Role::InteractionZone, Role::ZoneEntering},
    {Role::SnapperHolder, Role::Snapper},
    {Role::ObjectConsumer, Role::Trashcan},
    {Role::LiquidContainer, Role::LiquidContainer},
    {Role::ClothingReceiver, Role::Clothing},
    {Role::Eating, Role::Food},
};

/// Whether, of all that `mayBeMovedByADrag` asks, only the holder test may pass for an object in this state.
bool reactsOnlyAsAHolder(bool collidersSettled, DraggedState state, bool interactionsBlocked, bool hasChildSurfaces,
                         Role rolesOfAll) {
    return collidersSettled && state == DraggedState::NotDragged && !interactionsBlocked && !hasChildSurfaces &&
           !hasRole(rolesOfAll, Role::FallOnSurfaces) && hasRole(rolesOfAll, Role::SnapperHolder) &&
           std::ranges::none_of(REACTIONS, [&](const std::pair<Role, Role>& reaction) {
               return reaction.first != Role::SnapperHolder && hasRole(rolesOfAll, reaction.first);
           });
}

/// Where a collider belongs: with what a finger holds, out of the physics while it is carried along by that, or at
/// rest, where a surface stays a surface.
template <class Resting>
int layerOf(DraggedState state, bool isSurface, Resting resting) {
    if (state == DraggedState::IsRootDragged) {
        return Layers::ACTIVE_INTERACTIONS;
    }
    if (state != DraggedState::NotDragged) {
        return Layers::NO_INTERACTION;
    }
    return isSurface ? Layers::SURFACE : resting();
}

} // namespace

std::vector<TriggerForwarder*> InteractableObjectBaseInit::GetTriggerForwardersStatic(Transform& transform) {
    std::vector<TriggerForwarder*> found;
    collectForwarders(transform.sceneObject(), found);
    return found;
}

void InteractableObjectBaseInit::InitializeTriggerFields() {
    for (TriggerForwarder* forwarder : GetTriggerForwardersStatic(transform())) {
        _triggerForwarders.set(forwarder, Role::Main);
        forwarder->Init(*this, false);
    }
}

void InteractableObjectBaseInit::SetupSimpleTriggers_FromDerivedClassConstructorEnd() {
    _propertyIndex.seal();
    _collidersSettled = false;
    noteDragListening();
    const auto& editor = _initParameters->roomEditorStateForThisLocation;
    AssignTriggerForwarderTypes(*this, _triggerForwarders, editor && editor->isInDebugMode());
    if (needsTrashcanCollider(*this)) {
        DynamicallySpawnTrashcanCollider();
    }
}

Rect InteractableObjectBaseInit::CommonTrashcanColliderSizes(const SortingData& footprint) {
    const float boxHeight = footprint.collisionSize().y;
    const Vector2 size(footprint.bottomArea2DSize().x * 0.7f,
                       std::min(boxHeight / 3, 2 * footprint.bottomAreaYSize()) * 0.9f);
    const Vector2 offset(footprint.bottomAreaOffset().x, size.y / 2 - boxHeight / 2);
    return Rect::fromCenter(footprint.localCollisionCenterOffset2D() + offset, size);
}

void InteractableObjectBaseInit::DynamicallySpawnTrashcanCollider() {
    SceneObject& object = sceneObject().createChild("TrashcanCollider");
    const Rect shape = CommonTrashcanColliderSizes(currentSortingData());
    auto& collider = object.addComponent<BoxCollider>();
    collider.setSize(shape.size());
    collider.setOffset(shape.center());
    object.addComponent<Body>();
    auto& forwarder = object.addComponent<TriggerForwarder>();
    _triggerForwarders.set(forwarder, Role::Trashcan);
    _collidersSettled = false;
    noteDragListening();
    forwarder.Init(*this, false);
}

void InteractableObjectBaseInit::FinishTriggersSetup(const PostLoadInitCommonArgs& commonArgs) {
    _collidersSettled = false;
    if (!isCharacter()) {
        _hasChildSurfaces = carriesSurfaces(*this, *commonArgs.resolver);
        if (_hasChildSurfaces) {
            AddToAllTriggerForwardersStatic(Role::FallOnSurfaces, _triggerForwarders);
        }
        noteDragListening();
        for (const auto& [forwarder, roles] : _triggerForwarders) {
            if (!forwarder || roles == Role::Drag || roles == Role::Click || roles == Role::ClickAndDrag) {
                continue;
            }
            forwarder->GetTriggerObservableAndInitReInitParentIfNeeded(*this, false, _sceneObjectTracker)
                .Subscribe(forwarder->GetParentObjectTracker(_sceneObjectTracker),
                           [this, own = forwarder](const TriggerEventData& event) { reportContact(own, event); });
        }
    }
    for (const auto& [forwarder, roles] : TriggerRoles(_triggerForwarders)) {
        if (forwarder) {
            forwarder->PostLoad();
        }
    }
}

void InteractableObjectBaseInit::reportContact(const Handle<TriggerForwarder>& own, const TriggerEventData& event) {
    // The other object may be on its way out, and that exit still has to be reported.
    const InteractableObjectBaseInit* other = event.otherObject.remains();
    // Both objects see a contact, and only one of them reports it. Characters report their own.
    if (!other || other->hashCode() >= hashCode() || other->isCharacter() || isWithin(*this, *other) ||
        isWithin(*other, *this)) {
        return;
    }
    if (_initParameters && _initParameters->triggerConsumer) {
        _initParameters->triggerConsumer->TriggerEvent(
            std::make_shared<SimpleTrigger>(TriggerObject{this, own},
                                            TriggerObject{event.otherObject, event.otherForwarder}),
            event.triggerEnter);
    }
}

std::set<Handle<InteractableObjectBaseInit>>& InteractableObjectBaseInit::dirtyInitsWithCollidersStateChange() {
    return app().local<DirtyObjects>().all;
}

void InteractableObjectBaseInit::SetDraggingState(DraggedState state) {
    if (std::exchange(_draggedState, state) != state) {
        _collidersSettled = false;
        noteDragListening();
        dirtyInitsWithCollidersStateChange().emplace(this);
    }
}

void InteractableObjectBaseInit::BecameVisibleStateChange(bool isVisible) {
    if (std::exchange(_isVisible, isVisible) != isVisible) {
        _collidersSettled = false;
        noteDragListening();
        dirtyInitsWithCollidersStateChange().emplace(this);
    }
}

void InteractableObjectBaseInit::BlockInteractionsStateChange() {
    const bool blocked = shouldBlockInteractions();
    if (std::exchange(_interactionsBlocked, blocked) != blocked) {
        _collidersSettled = false;
        noteDragListening();
        dirtyInitsWithCollidersStateChange().emplace(this);
    }
}

void InteractableObjectBaseInit::SomethingIsDraggedStateChange(
    const std::shared_ptr<const DraggedObjectsState>& state) {
    const auto before = std::exchange(_somethingIsDragged, state);
    if (before == state || (before && state && *before == *state)) {
        return;
    }
    // A pick-up tells every object of the location, and most of them have no collider that either state moves.
    if (_collidersSettled && !mayReactTo(before.get()) && !mayReactTo(state.get())) {
        return;
    }
    CollidersStateChange();
}

bool InteractableObjectBaseInit::mayReactTo(const DraggedObjectsState* dragged) const {
    // Unless it rests, unblocked, while something is dragged, its colliders go where they would with nothing dragged.
    if (!dragged || dragged->flags == Role::Main || _draggedState != DraggedState::NotDragged || _interactionsBlocked) {
        return false;
    }
    return _hasChildSurfaces || hasRole(_rolesOfAll, Role::FallOnSurfaces) ||
           std::ranges::any_of(REACTIONS, [&](const std::pair<Role, Role>& reaction) {
               return hasRole(_rolesOfAll, reaction.first) && hasRole(dragged->flags, reaction.second);
           });
}

bool InteractableObjectBaseInit::mayBeMovedByADrag() const {
    if (!_isVisible && !_wasVisible) {
        return false;
    }
    if (!_collidersSettled) {
        return true;
    }
    // As `mayReactTo`, for whatever is dragged.
    return _draggedState == DraggedState::NotDragged && !_interactionsBlocked &&
           (_hasChildSurfaces || hasRole(_rolesOfAll, Role::FallOnSurfaces) ||
            std::ranges::any_of(REACTIONS, [&](const std::pair<Role, Role>& reaction) {
                return hasRole(_rolesOfAll, reaction.first);
            }));
}

Option<std::vector<DragListeners::HolderKey>> InteractableObjectBaseInit::holderKeys() const {
    if (!reactsOnlyAsAHolder(_collidersSettled, _draggedState, _interactionsBlocked, _hasChildSurfaces, _rolesOfAll)) {
        return None;
    }
    // The holder test of a character asks its body parts, and only a holder of the common kind says when its types
    // change.
    if (GetProperty<ICharacterProperty>()) {
        return None;
    }
    const auto holder = GetProperty<ICustomSnapperHolder>();
    const auto* own = dynamic_cast<const SnapperHolderBase*>(holder.get());
    if (!own) {
        return None;
    }
    // Whether a type is blocked, and through which collider it is taken, only narrow these down.
    using Kind = DragListeners::HolderKey::Kind;
    const HolderTypeTables& types = own->snapTypeTables();
    std::vector<DragListeners::HolderKey> keys;
    keys.reserve(types.defaultTypes.size() + types.characterTypes.size() + 1);
    for (const auto& [type, descriptor] : types.defaultTypes) {
        keys.push_back({Kind::Plain, type.get()});
    }
    for (const auto& [type, descriptor] : types.characterTypes) {
        keys.push_back({Kind::Character, type.get()});
    }
    if (types.characterTypes.contains({})) {
        keys.push_back({Kind::AnyCharacter, nullptr});
    }
    return keys;
}

void InteractableObjectBaseInit::noteDragListening() {
    if (!_dragListeners) {
        return;
    }
    const bool mayBeMoved = mayBeMovedByADrag();
    // A holder is filed as it comes to rest with nothing dragged, so that a pick-up, which sets the whole house to rest
    // at first, spends no time on it. Its types stay as filed until they change, which takes it out again.
    const bool staysFiled =
        _filedAsHolder && mayBeMoved &&
        reactsOnlyAsAHolder(_collidersSettled, _draggedState, _interactionsBlocked, _hasChildSurfaces, _rolesOfAll);
    Option<std::vector<DragListeners::HolderKey>> keys =
        mayBeMoved && !staysFiled && !_dragListeners->state() ? holderKeys() : None;
    const bool filed = staysFiled || keys;
    // It hears of every drag, or only as a holder, or of none, and never in two ways at once.
    if (_dragListenerSlot != DragListeners::NOWHERE && (!mayBeMoved || filed)) {
        _dragListeners->leave(*this);
    }
    if (_filedAsHolder && !filed) {
        _dragListeners->unfile(*this);
    }
    if (!isAlive()) {
        return;
    }
    if (keys) {
        _dragListeners->file(*this, std::move(*keys));
    } else if (mayBeMoved && !filed) {
        _dragListeners->join(*this);
    }
}

void InteractableObjectBaseInit::CollidersStateChange() {
    // One that stands aside, or is filed as a holder, hears of no drag that it cannot react to, and takes what it
    // missed now.
    if (_dragListeners && _dragListenerSlot == DragListeners::NOWHERE) {
        _somethingIsDragged = _dragListeners->state();
    }
    try {
        placeColliders();
    } catch (...) {
        noteDragListening();
        throw;
    }
    noteDragListening();
}

void InteractableObjectBaseInit::placeColliders() {
    const bool wasVisible = std::exchange(_wasVisible, _isVisible);
    if (!_isVisible && !wasVisible) {
        return;
    }
    // Settled from here on, unless a collider fails to move, or is moved by another hand meanwhile, or belongs to
    // another object, which may move it at any time.
    _collidersSettled = _isVisible;
    _rolesOfAll = Role::Main;
    for (const auto& [forwarder, roles] : _triggerForwarders) {
        _rolesOfAll |= roles;
        if (forwarder && forwarder->parentObject() != this) {
            _collidersSettled = false;
        }
    }
    // Each collider's layer is worked out once, from the table as it is now, and the colliders are then moved from this
    // list: moving one must not change what the loop walks. A pick-up asks a crowd of objects, and most of them keep
    // all their colliders where they are.
    Pooled<std::vector<Placing>> placings;
    bool allStay = _isVisible && wasVisible;
    for (const auto& [forwarder, roles] : _triggerForwarders) {
        Placing& placing = placings->emplace_back(Placing{forwarder, roles, None});
        if (!forwarder || !_isVisible) {
            continue;
        }
        // A surface that is not yet known as one must first be noted, and its layer is worked out then.
        const bool isSurface = isKnownSurface(_surfaceForwarders, *forwarder);
        if (forwarder->layer() == Layers::SURFACE && !isSurface) {
            allStay = false;
            continue;
        }
        try {
            const int layer = layerOf(_draggedState, isSurface, [&] { return restingLayer(*forwarder, roles); });
            placing.layer = layer;
            allStay = allStay && forwarder->layer() == layer &&
                      forwarder->isRigidBodySimulated() == (layer != Layers::NO_INTERACTION);
        } catch (...) {
            // The change below reports what failed, collider by collider.
            allStay = false;
        }
    }
    if (allStay) {
        return;
    }
    for (const Placing& placing : *placings) {
        if (!placing.forwarder) {
            continue;
        }
        _placingColliders = true;
        try {
            if (_isVisible) {
                updateLayer(*placing.forwarder, placing.roles, placing.layer);
            } else {
                placing.forwarder->SetRigidBodySimulated(false);
            }
        } catch (...) {
            _collidersSettled = false;
            Log::Exception(std::current_exception());
        }
        _placingColliders = false;
    }
}

void InteractableObjectBaseInit::updateLayer(TriggerForwarder& forwarder, TriggerForwarderType roles,
                                             Option<int> layerFound) {
    if (forwarder.layer() == Layers::SURFACE && !isKnownSurface(_surfaceForwarders, forwarder)) {
        _surfaceForwarders.emplace_back(forwarder);
    }
    const int layer = layerFound ? *layerFound
                                 : layerOf(_draggedState, isKnownSurface(_surfaceForwarders, forwarder),
                                           [&] { return restingLayer(forwarder, roles); });
    forwarder.SetRigidBodySimulated(layer != Layers::NO_INTERACTION);
    forwarder.setLayer(layer);
}

int InteractableObjectBaseInit::restingLayer(const TriggerForwarder& forwarder, TriggerForwarderType roles) const {
    if (hasRole(roles, Role::Other)) {
        return Layers::ALWAYS_INTERACTIONS;
    }
    if (_interactionsBlocked || !_somethingIsDragged || _somethingIsDragged->flags == Role::Main) {
        return Layers::NO_INTERACTION;
    }
    const DraggedObjectsState& dragged = *_somethingIsDragged;
    const auto meets = [&](Role own, Role theirs) { return hasRole(roles, own) && hasRole(dragged.flags, theirs); };
    const bool reacts =
        _hasChildSurfaces || hasRole(roles, Role::FallOnSurfaces) || meets(Role::HandHeldReceiver, Role::HandHeld) ||
        (meets(Role::InteractionZone, Role::ZoneEntering) && hasZoneFor(*this, forwarder, dragged)) ||
        (meets(Role::SnapperHolder, Role::Snapper) && hasHolderFor(*this, forwarder, dragged)) ||
        meets(Role::ObjectConsumer, Role::Trashcan) || meets(Role::LiquidContainer, Role::LiquidContainer) ||
        meets(Role::ClothingReceiver, Role::Clothing) || meets(Role::Eating, Role::Food);
    return reacts ? Layers::RECEIVER_INTERACTIONS : Layers::NO_INTERACTION;
}

} // namespace dv::game
