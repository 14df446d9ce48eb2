/*
 * Turns distance travelled into rotation. InertiaEffectReceiver divides a step by the
 * circumference of the rolling object, settles the direction from its flags and passes both to the
 * one receiver it owns, which rotates transforms or scrubs an animation. The scrubbing receivers
 * carry their normalized time over from call to call.
 */
#include "game/dragging/inertia_effects.h"

#include "core/types/type_builder.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "kit/transforms/placement.h"

namespace dv::game {

namespace {

/// Stays within 0..1, in either direction.
float advanced(float normalizedTime, float revolutions, int direction) {
    // fmod keeps the sign of its first argument, so whole turns are added first. From 0.2, half a
    // turn back gives -0.3, plus 1 is 0.7; from 0.9, a quarter forward gives 1.15, plus 2 is 3.15,
    // which leaves 0.15.
    const float time = normalizedTime + revolutions * static_cast<float>(direction);
    return std::fmod(time + std::ceil(std::abs(time)), 1.f);
}

} // namespace

void InertiaEffectRotateTransforms::describe(TypeBuilder<InertiaEffectRotateTransforms>& type) {
    type.field("_transformsToRotate", &InertiaEffectRotateTransforms::_transformsToRotate).notNull();
}

void InertiaEffectRotateTransforms::ApplyEffect(float revolutionsRevolvedThisFrame, int direction) {
    for (const Handle<Transform>& wheel : _transformsToRotate) {
        // A quarter turn with direction 1 comes to -90 degrees, and with direction 0 to none.
        RotateAdvanced(*wheel, 0, 0, revolutionsRevolvedThisFrame * -360 * static_cast<float>(direction));
    }
}

void InertiaEffectAnimator::describe(TypeBuilder<InertiaEffectAnimator>& type) {
    type.field("_animator", &InertiaEffectAnimator::_animator).notNull();
    type.field("_normalizedAnimationTime", &InertiaEffectAnimator::_normalizedAnimationTime);
}

void InertiaEffectAnimator::ApplyEffect(float revolutionsRevolvedThisFrame, int direction) {
    _normalizedAnimationTime = advanced(_normalizedAnimationTime, revolutionsRevolvedThisFrame, direction);
    _animator->sampleAt(_normalizedAnimationTime);
    _animator->setEnabled(false);
}

void InertiaEffectAnimation::describe(TypeBuilder<InertiaEffectAnimation>& type) {
    type.field("_animation", &InertiaEffectAnimation::_animation).notNull();
    type.field("_normalizedAnimationTime", &InertiaEffectAnimation::_normalizedAnimationTime);
}

void InertiaEffectAnimation::ApplyEffect(float revolutionsRevolvedThisFrame, int direction) {
    _normalizedAnimationTime = advanced(_normalizedAnimationTime, revolutionsRevolvedThisFrame, direction);
    _animation->stop();
    _animation->sampleAt(_normalizedAnimationTime);
}

void InertiaEffectReceiver::describe(TypeBuilder<InertiaEffectReceiver>& type) {
    type.field("_inertiaEffectReceiver", &InertiaEffectReceiver::_inertiaEffectReceiver).notNull();
    type.field("_radiusOfObjectToRotate", &InertiaEffectReceiver::_radiusOfObjectToRotate).nonZero();
    type.field("_applyEffectWhileDragging", &InertiaEffectReceiver::_applyEffectWhileDragging);
    type.field("_invertEffect", &InertiaEffectReceiver::_invertEffect);
}

void InertiaEffectReceiver::ApplyEffect(Vector2 step, int direction, bool isFlipped, bool invert) const {
    if (_radiusOfObjectToRotate == 0) {
        return;
    }
    // Whole turns are dropped. With a radius of 0.5 the circumference is about 3.14, so a step of
    // 4.71 makes 1.5 turns and passes on 0.5.
    const float revolutions = std::fmod(glm::length(step) / (_radiusOfObjectToRotate * 2 * PI), 1.f);
    // Flags cancel in pairs: two that are set leave the direction alone, one or three reverse it.
    const bool isReversed = (isFlipped != invert) != _invertEffect;
    _inertiaEffectReceiver->ApplyEffect(revolutions, isReversed ? -direction : direction);
}

} // namespace dv::game
