/*
 * Lets a caller bring an item into either hand without knowing whether the hands differ: it passes
 * `isLeftHand`, and the implementation heeds or ignores it. Each implementation owns the item
 * animations that do the work.
 */
#pragma once

#include "game/motion/item_animation.h"

namespace dv::game {

/// Brings an item into a character's hand.
class IHandSnappingAnimation : public Object {
public:
    virtual AnimationDispose Animate(Transform& transform, bool isLeftHand, bool isImmediately,
                                     const TargetData& targetData) = 0;
};

/// The same animation for either hand.
class HandSnappingAnimation final : public IHandSnappingAnimation {
public:
    static void describe(TypeBuilder<HandSnappingAnimation>& type);
    HandSnappingAnimation() = default;
    explicit HandSnappingAnimation(Owned<IAnimation> animation) : _animation(std::move(animation)) {}

    AnimationDispose Animate(Transform& transform, bool isLeftHand, bool isImmediately,
                             const TargetData& targetData) override;

private:
    // Must be set before `Animate`, which dereferences it unchecked; the default constructor does
    // not set it.
    Owned<IAnimation> _animation;
};

// Chooses between two animations by `isLeftHand`, so both must be set, even if only one hand is
// used.
class TwoHandAnimation final : public IHandSnappingAnimation {
public:
    static void describe(TypeBuilder<TwoHandAnimation>& type);

    AnimationDispose Animate(Transform& transform, bool isLeftHand, bool isImmediately,
                             const TargetData& targetData) override;

private:
    Owned<IAnimation> _leftHand;
    Owned<IAnimation> _rightHand;
};

} // namespace dv::game
