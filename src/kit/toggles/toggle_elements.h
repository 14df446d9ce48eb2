/*
 * Ties the states of a toggle to things in the scene. An element pairs a target with a value type
 * and a blend, and supplies one way to write a value to that target and one to read it back. Where
 * a single property descriptor covers both, the element is an empty subclass of `OfProperty`.
 * Targets that are lists or component-and-name pairs get an `Apply` and `Extract` of their own.
 * The group at the end skips that machinery and implements the element interface directly, holding
 * further elements.
 */
#pragma once

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_image.h"
#include "kit/toggles/element_base.h"
#include "kit/tweening/flow_tween_manager.h"
#include "kit/tweening/object_properties.h"

/// The kinds of toggle element, each under the name that it is authored by.
namespace dv::kit::StateToggleElement {

/// Gives one property of one object a value for each state.
template <const auto& property, auto blend = Blends::continuous<ValueOf<property>>, class T = TargetOf<property>>
class OfProperty : public ElementBase<Handle<T>, ValueOf<property>, blend> {
    using Value = ValueOf<property>;

    // Private, yet reached through the base's virtual functions; being `final`, it leaves the
    // subclasses below no way to differ except by their template arguments. The handle is
    // dereferenced without a test here and in `Extract`, so a live target is a precondition of
    // both.
    void Apply(const Handle<T>& target, const Value& value) const final { property.set(*target, value); }
    Value Extract(const Handle<T>& target) const final { return property.get(*target); }
};

// The property descriptor fixes the target type, the value type and the access, so there is
// nothing to write in the body. A class rather than an alias gives each kind a distinct type, even
// where two share a descriptor.
class LocalScale final : public OfProperty<ObjectProperties::localScale> {};
class LocalPosition2D final : public OfProperty<ObjectProperties::localPositionXY> {};
// Degrees wrap, which is why this does not take the continuous default: a plain numeric blend from
// 350 to 10 would pass through 180, although the two angles are only 20 degrees apart.
class LocalRotation2D final : public OfProperty<ObjectProperties::localEulerAnglesZ, Blends::angle> {};

class AnchoredPositionX final : public OfProperty<ObjectProperties::anchoredPositionX> {};
class AnchoredPositionY final : public OfProperty<ObjectProperties::anchoredPositionY> {};
class RectTransformSimpleAnchorsX final : public OfProperty<ObjectProperties::simpleAnchorsX> {};
class RectTransformSimpleAnchorsY final : public OfProperty<ObjectProperties::simpleAnchorsY> {};
class RectTransformAnchorsX final : public OfProperty<ObjectProperties::anchorsX> {};
class RectTransformAnchorsY final : public OfProperty<ObjectProperties::anchorsY> {};
class RectTransformOffsets final : public OfProperty<ObjectProperties::offsets> {};
class RectTransformMinOffsetX final : public OfProperty<ObjectProperties::offsetMinX> {};
class RectTransformMinOffsetY final : public OfProperty<ObjectProperties::offsetMinY> {};
class RectTransformMaxOffsetX final : public OfProperty<ObjectProperties::offsetMaxX> {};
class RectTransformMaxOffsetY final : public OfProperty<ObjectProperties::offsetMaxY> {};
class RectTransformPivotY final : public OfProperty<ObjectProperties::pivotY> {};
class RectTransformSizeX final : public OfProperty<ObjectProperties::width> {};
class RectTransformSizeY final : public OfProperty<ObjectProperties::height> {};
// Covers both axes in one value, so it overlaps with the separate width and height elements. If
// one object is given this and one of those, both write the same dimension and the later write
// stands.
class RectTransformSize final : public OfProperty<ObjectProperties::size> {};

class CanvasGroupAlpha final : public OfProperty<ObjectProperties::canvasGroupAlpha> {};
class GraphicColor final : public OfProperty<ObjectProperties::graphicColor> {};
class SpriteRendererColor final : public OfProperty<ObjectProperties::spriteRendererColor> {};
// There is no picture halfway between two sprites, so the continuous default could not serve here.
class ImageSprite final : public OfProperty<ObjectProperties::imageSprite, Blends::instant<Handle<Sprite>>> {};
// A float could be eased like the sizes above, but this one is given the instant blend.
class ImagePixelsPerUnitMultiplier final
    : public OfProperty<ObjectProperties::imagePixelsPerUnit, Blends::instant<float>> {};
class SpriteRendererSprite final
    : public OfProperty<ObjectProperties::spriteRendererSprite, Blends::instant<Handle<Sprite>>> {};

// On and off have no value between them, so the boolean elements name a blend for switches in
// place of the continuous default.
class ToggleSceneObject final : public OfProperty<ObjectProperties::active, Blends::onEarlyOffLate> {};
class ToggleBehaviour final : public OfProperty<ObjectProperties::enabled, Blends::onEarlyOffLate> {};
// Shares the `enabled` descriptor with `ToggleBehaviour`. The third argument replaces the target
// type that would otherwise be derived from the property, so that the handle is to a `Renderer`.
class ToggleRenderer final : public OfProperty<ObjectProperties::enabled, Blends::onEarlyOffLate, Renderer> {};
class ToggleShowMaskGraphic final : public OfProperty<ObjectProperties::maskShowsGraphic, Blends::onEarlyOffLate> {};
class ToggleParticleEmission final : public OfProperty<ObjectProperties::emitting, Blends::onEarlyOffLate> {};

/// It counts as on while any of the objects is.
class ToggleSceneObjects final : public ElementBase<std::vector<Handle<SceneObject>>, bool, Blends::onEarlyOffLate> {
    void Apply(const Target& objects, const bool& on) const override;
    bool Extract(const Target& objects) const override;
};

/// It counts as on while the first of the systems is.
class ToggleParticlesEmissions final
    : public ElementBase<std::vector<Handle<ParticleSystem>>, bool, Blends::onEarlyOffLate> {
    void Apply(const Target& systems, const bool& on) const override;
    bool Extract(const Target& systems) const override;
};

/// The colour of new particles. It blends the parts of the values that the system's present mode uses.
class ParticleSystemColor final : public ElementBase<Handle<ParticleSystem>, ColorRange, Blends::instant<ColorRange>> {
public:
    /// Key by key. Gradients with different numbers of keys do not blend: the result is `to`.
    static Gradient LerpGradients(float percentage, const Gradient& from, const Gradient& to);

private:
    // The base is handed an instant blend, but this override works out the values in between
    // itself. It receives only the two values and not the target.
    ColorRange Lerp(float percentage, const ColorRange& from, const ColorRange& to) const override;
    void Apply(const Target& system, const ColorRange& color) const override { system->start().color = color; }
    ColorRange Extract(const Target& system) const override { return system->start().color; }
};

/// Authored as ["Door", "isOpen"].
struct AnimatorParameterTarget {
    static void describe(TypeBuilder<AnimatorParameterTarget>& type);

    Handle<Object> object() const { return animator; }
    /// Null if the animator has none of that name.
    const AnimatorParameter* GetCurrentParameter() const;
    // The target knows a name but not which kind of value is expected under it, so the element
    // that owns it passes the kind. Names are plain strings, so the compiler cannot catch a
    // misspelt one or one of the wrong kind.
    ValidationErrors Validate(AnimatorParameterKind kind) const;

    Handle<Animator> animator;
    std::string parameterName;
};

// Whole numbers are switched rather than eased: a blend from 1 to 3 would pass through 2, and an
// animator could react to that value on the way.
class AnimatorParameterInt final : public ElementBase<AnimatorParameterTarget, int, Blends::instant<int>>,
                                   public ICustomValidation {
public:
    // The kind given here has to agree with the setter and getter used below; change all three
    // together.
    ValidationErrors Validate() const override { return target().Validate(AnimatorParameterKind::Int); }

private:
    void Apply(const Target& to, const int& value) const override { to.animator->setInt(to.parameterName, value); }
    int Extract(const Target& from) const override { return from.animator->getInt(from.parameterName); }
};

class AnimatorParameterBool final : public ElementBase<AnimatorParameterTarget, bool, Blends::instant<bool>>,
                                    public ICustomValidation {
public:
    ValidationErrors Validate() const override { return target().Validate(AnimatorParameterKind::Bool); }

private:
    // Looks the parameter up by its name on each call, and dereferences the animator without a
    // test.
    void Apply(const Target& to, const bool& value) const override { to.animator->setBool(to.parameterName, value); }
    bool Extract(const Target& from) const override { return from.animator->getBool(from.parameterName); }
};

/// Authored as ["Lamp", "_Glow"].
struct MaterialPropertyTarget {
    static void describe(TypeBuilder<MaterialPropertyTarget>& type);

    // Answers with the component alone, dropping the property name. `AnimatorParameterTarget` has
    // an accessor of the same name and return type, though the component it holds is of another
    // type.
    Handle<Object> object() const { return spriteRenderer; }

    Handle<SpriteRenderer> spriteRenderer;
    std::string propertyName;
};

/// A colour of a shader, for one renderer alone.
class MaterialProperty final : public ElementBase<MaterialPropertyTarget, Color, Blends::continuous<Color>> {
    void Apply(const Target& to, const Color& color) const override;
    Color Extract(const Target& from) const override;
};

/// Runs the state's action at every step of a transition, so a `Resume` usually serves better than a `Play`.
class RunTweenAction final : public ElementBase<Handle<FlowTweenManagerV2>, FlowTweenManagerV2::Action,
                                                Blends::alwaysTarget<FlowTweenManagerV2::Action>> {
    using Action = FlowTweenManagerV2::Action;

    void Apply(const Target& manager, const Action& action) const override { manager->RunOrPreview(action); }
    // Ignores the manager and answers `Stop` whatever is running, because an action is a command
    // and not a property that can be read back. An extracted value therefore says nothing of the
    // manager's present activity.
    Action Extract(const Target&) const override { return Action::Stop; }
};

/// A group of elements that follow the states of the toggle which holds it.
class DelegateToAnotherStateToggle final : public IElementBase {
public:
    static void describe(TypeBuilder<DelegateToAnotherStateToggle>& type);

    // The group keeps ownership; the reference is valid only as long as the group itself.
    const std::vector<Owned<IElementBase>>& editor_elements() const { return _elements; }

    void Update(float percentage, int toIndex) override;
    void RegisterTransitionStart() override;
    Handle<Object> MaybeGetObjectTarget() const override;
    void bindStates(std::span<const ToggleState> states) override;
    ValidationErrors validateStates(std::span<const ToggleState> states) const override;
    void SetValuesCount(std::span<const ToggleState> states) override;

private:
    std::string _commentWhyWeNeedThis;
    // Held through the interface that this class also implements, so a group can contain another
    // group. The group has no target or values of its own, only these elements.
    std::vector<Owned<IElementBase>> _elements;
};

} // namespace dv::kit::StateToggleElement
