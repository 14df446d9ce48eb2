/*
 * Plays a tween on a transform, set up entirely by described fields. The tween is built paused on
 * first use and handed out again for as long as it is alive, so it can run forwards and backwards
 * repeatedly. Changed fields therefore take effect only once a new tween is built.
 */
#include "engine/tween/tween_player.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"

namespace dv::engine {
namespace {

/// Unlike a turn to an angle, a turn by an angle may go all the way round.
Tween tweenSpin(Transform& transform, Vector3 degrees, float duration, bool isLocal) {
    // Two stages: the outer function reads the start rotation when it is called, and returns the
    // step that sets the rotation for a given progress.
    const auto motion = [=, target = Handle(transform)]() -> TweenStep {
        return [=, start = isLocal ? target->localRotation() : target->rotation()](float progress) {
            // Scaling the angles keeps full turns: 360 degrees at progress 0.5 stands at 180,
            // while a blend between the equal start and end rotations would not move.
            const Quaternion rotation = start * fromEuler(degrees * progress);
            isLocal ? target->setLocalRotation(rotation) : target->setRotation(rotation);
        };
    };
    return tweenMotion(motion, duration).linkTo(transform);
}

} // namespace

void TweenPlayer::describe(TypeBuilder<TweenPlayer>& type) {
    type.base<Component>();
    type.field("_target", &TweenPlayer::_target);
    type.field("_property", &TweenPlayer::_property);
    type.field("_end", &TweenPlayer::_end);
    type.field("_relative", &TweenPlayer::_relative);
    type.field("_duration", &TweenPlayer::_duration);
    type.field("_delay", &TweenPlayer::_delay);
    type.field("_ease", &TweenPlayer::_ease);
    type.field("_curve", &TweenPlayer::_curve);
    type.field("_passes", &TweenPlayer::_passes);
    type.field("_loop", &TweenPlayer::_loop);
    type.field("_playOnStart", &TweenPlayer::_playOnStart);
    type.method("playForwards", &TweenPlayer::playForwards);
    type.method("playBackwards", &TweenPlayer::playBackwards);
    type.method("rewind", &TweenPlayer::rewind);
}

Tween TweenPlayer::tween() {
    if (!_tween.isAlive()) {
        // A curve, when present, takes precedence over the ease kind.
        const Easing easing = _curve ? Easing::along(*_curve) : Easing(_ease);
        // Keeping it when complete lets the same tween be rewound or reversed. The link to this
        // component ends it with the player, even when the target belongs to another object.
        _tween = build().ease(easing).delay(_delay).loops(_passes, _loop).keepWhenComplete().linkTo(*this);
        // A new tween is already playing, so it is stopped here until a command starts it.
        _tween.pause();
    }
    return _tween;
}

void TweenPlayer::onStart() {
    if (_playOnStart) {
        play();
    }
}

Tween TweenPlayer::build() {
    Transform& target = _target.isEmpty() ? transform() : *_target;
    // A relative end is fixed when the tween is built: from 2 with an `_end` of 3 it is 5, and
    // replaying the same tween does not add 3 again.
    const auto endFrom = [&](Vector3 present) { return _relative ? present + _end : _end; };
    switch (_property) {
    case Property::Position:
        return tweenPosition(target, endFrom(target.position()), _duration);
    case Property::LocalPosition:
        return tweenLocalPosition(target, endFrom(target.localPosition()), _duration);
    case Property::Rotation:
        // A relative rotation passes the angles on unchanged, since tweenSpin adds them to the
        // start by itself.
        return _relative ? tweenSpin(target, _end, _duration, false) : tweenRotation(target, _end, _duration);
    case Property::LocalRotation:
        return _relative ? tweenSpin(target, _end, _duration, true) : tweenLocalRotation(target, _end, _duration);
    case Property::Scale:
        return tweenScale(target, endFrom(target.localScale()), _duration);
    }
    throw UnmatchedCase(_property);
}

} // namespace dv::engine
