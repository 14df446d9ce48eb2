/*
 * Passes the move into a hand on to an ordinary item animation, with a zero snap offset, and
 * returns that animation's handle so that the caller can stop the run.
 */
#include "game/motion/hand_animations.h"

#include "core/types/type_builder.h"

namespace dv::game {

void HandSnappingAnimation::describe(TypeBuilder<HandSnappingAnimation>& type) {
    type.field("_animation", &HandSnappingAnimation::_animation).notNull();
}

AnimationDispose HandSnappingAnimation::Animate(Transform& transform, bool, bool isImmediately,
                                                const TargetData& targetData) {
    return _animation->Animate(transform, isImmediately, {}, targetData);
}

void TwoHandAnimation::describe(TypeBuilder<TwoHandAnimation>& type) {
    type.field("_leftHand", &TwoHandAnimation::_leftHand).notNull();
    type.field("_rightHand", &TwoHandAnimation::_rightHand).notNull();
}

AnimationDispose TwoHandAnimation::Animate(Transform& transform, bool isLeftHand, bool isImmediately,
                                           const TargetData& targetData) {
    // Only the chosen hand's animation runs; a run started earlier for the other hand goes on
    // until its own handle stops it.
    return (isLeftHand ? _leftHand : _rightHand)->Animate(transform, isImmediately, {}, targetData);
}

} // namespace dv::game
