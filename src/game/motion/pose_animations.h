#pragma once

// The animations that leave an item where it is.

#include "engine/tween/easing.h"
#include "game/motion/item_animation.h"

namespace dv::engine {
class TweenPlayer;
}

namespace dv::game {

/// Turns the item to a local angle, the shorter way round.
class RotateAnimation final : public IAnimation {
public:
    static void describe(TypeBuilder<RotateAnimation>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }

private:
    float _duration = 0.2f;
    float _rotation = 0;
    EaseKind _ease = EaseKind::Linear;
};

/// Grows or shrinks the item to a local scale.
class ScaleAnimation final : public IAnimation {
public:
    static void describe(TypeBuilder<ScaleAnimation>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }

private:
    float _duration = 0.2f;
    Option<Vector3> _startScale;
    Vector3 _endScale;
    EaseKind _ease = EaseKind::Linear;
};

/// Plays an authored tween, which has a target of its own, and ignores the item.
class TweenComponentAnimation final : public IAnimation {
public:
    static void describe(TypeBuilder<TweenComponentAnimation>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override;

private:
    Handle<TweenPlayer> _tweenComponent;
};

} // namespace dv::game
