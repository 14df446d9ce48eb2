/*
 * Carries a changed float variable to what it drives: a transform, or the alpha of an animation
 * layer. `Apply` takes the value through `Calculate`, then the ease, then the `ApplyInner` of the
 * effect. The effects keep no state between calls, so the last value applied to a target wins.
 */
#include "game/figures/float_effects.h"

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/layered_controller.h"

namespace dv::game {

void FloatEffects::describe(TypeBuilder<FloatEffects>& type) {
    type.field("_effects", &FloatEffects::effects).notNull().shortForm();
    type.field("_defaultValue", &FloatEffects::defaultValue);
}

void FloatValueBase::describe(TypeBuilder<FloatValueBase>& type) {
    type.field("_ease", &FloatValueBase::_ease);
    type.field("_remapFrom1", &FloatValueBase::_remapFrom1);
    type.field("_remapTo1", &FloatValueBase::_remapTo1);
    type.field("_remapFrom2", &FloatValueBase::_remapFrom2);
    type.field("_remapTo2", &FloatValueBase::_remapTo2);
    type.field("_clamp", &FloatValueBase::_clamp);
}

void FloatValueBase::Apply(float value, TovoSpineAnimationInit& animations) const {
    // The ease gets the remapped value, not the raw one. `_clamp` therefore bounds what goes into
    // the ease, not what comes out of it.
    ApplyInner(_ease(Calculate(value)), animations);
}

float FloatValueBase::Calculate(float value) const {
    // With 0 to 10 remapped to 1 to 2, a value of 5 gives 1.5. A value of 15 gives 2.5, or 2 when
    // clamped.
    return _clamp ? RemapClamped(value, _remapFrom1, _remapTo1, _remapFrom2, _remapTo2)
                  : Remap(value, _remapFrom1, _remapTo1, _remapFrom2, _remapTo2);
}

namespace FloatEffect {

void OnTransform::describe(TypeBuilder<OnTransform>& type) {
    type.base<FloatValueBase>();
    type.field("_transform", &OnTransform::_transform).notNull();
}

void LocalScale::ApplyInner(float value, TovoSpineAnimationInit&) const {
    // Overwrites all three axes: x and y grow alike and z goes to 1.
    _transform->setLocalScale({value, value, 1});
}

void LocalRotationZ::ApplyInner(float value, TovoSpineAnimationInit&) const {
    // Any rotation about x or y is lost.
    _transform->setLocalEulerAngles({0, 0, value});
}

void LocalPositionX::ApplyInner(float value, TovoSpineAnimationInit&) const {
    // Keeps y and z, so it can share a transform with `LocalPositionY`.
    _transform->setLocalPosition(WithX(_transform->localPosition(), value));
}

void LocalPositionY::ApplyInner(float value, TovoSpineAnimationInit&) const {
    _transform->setLocalPosition(WithY(_transform->localPosition(), value));
}

void SetAnimationLayerAlpha::describe(TypeBuilder<SetAnimationLayerAlpha>& type) {
    type.base<FloatValueBase>();
    type.field("_layer", &SetAnimationLayerAlpha::_layer).notNull();
}

void SetAnimationLayerAlpha::ApplyInner(float value, TovoSpineAnimationInit& animations) const {
    auto* controller = dynamic_cast<TovoSpineAnimationControllerInit*>(&animations.animationsController());
    if (!controller) {
        return;
    }
    // Goes from the back and stops at the first match, so earlier layers of the same name keep
    // their alpha. Layers are matched by name, not by identity.
    for (TovoSpineAnimationLayerInit& layer : controller->layerInits() | std::views::reverse) {
        try {
            if (layer.backing().name() == _layer->name()) {
                // A remap or an ease may overshoot: 1.3 becomes 1.
                layer.alpha = std::clamp(value, 0.f, 1.f);
                return;
            }
        } catch (const std::exception& error) {
            // The `try` is inside the loop, so a failure at one layer is logged and the search
            // goes on with the layer before it.
            Log::Error(format("Failed to set animation layer alpha for layer {} in {}: {}", assetNameOr(_layer, ""),
                              controller->debugName(), error.what()));
            Log::Exception(std::current_exception());
        }
    }
}

} // namespace FloatEffect

} // namespace dv::game
