#pragma once

// What a figure's float variables do whenever they change.

#include "core/types/type_fwd.h"
#include "game/figures/forward.h"
#include "kit/tweening/serialized_ease.h"

namespace dv::game {

class IFloatEffect : public Object {
public:
    virtual void Apply(float value, TovoSpineAnimationInit& animations) const = 0;
};

/// One declared float variable.
struct FloatEffects {
    static void describe(TypeBuilder<FloatEffects>& type);

    std::vector<Owned<IFloatEffect>> effects;
    float defaultValue = 0;
};

/// An effect that carries the value over to another range, and eases it.
class FloatValueBase : public IFloatEffect {
public:
    static void describe(TypeBuilder<FloatValueBase>& type);

    void Apply(float value, TovoSpineAnimationInit& animations) const final;
    /// Without the ease.
    float Calculate(float value) const;

private:
    virtual void ApplyInner(float value, TovoSpineAnimationInit& animations) const = 0;

    SerializedEaseV2 _ease;
    float _remapFrom1 = 0;
    float _remapTo1 = 1;
    float _remapFrom2 = 0;
    float _remapTo2 = 1;
    bool _clamp = false;
};

namespace FloatEffect {

class OnTransform : public FloatValueBase {
public:
    static void describe(TypeBuilder<OnTransform>& type);

protected:
    Handle<Transform> _transform;
};

class LocalScale final : public OnTransform {
    void ApplyInner(float value, TovoSpineAnimationInit&) const override;
};

class LocalRotationZ final : public OnTransform {
    void ApplyInner(float value, TovoSpineAnimationInit&) const override;
};

class LocalPositionX final : public OnTransform {
    void ApplyInner(float value, TovoSpineAnimationInit&) const override;
};

class LocalPositionY final : public OnTransform {
    void ApplyInner(float value, TovoSpineAnimationInit&) const override;
};

/// Fades the last layer of that name. It does nothing under a controller without layers.
class SetAnimationLayerAlpha final : public FloatValueBase {
public:
    static void describe(TypeBuilder<SetAnimationLayerAlpha>& type);

private:
    void ApplyInner(float value, TovoSpineAnimationInit& animations) const override;

    Handle<TovoSpineAnimationLayer> _layer;
};

} // namespace FloatEffect

} // namespace dv::game
