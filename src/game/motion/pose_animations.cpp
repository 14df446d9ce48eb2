/*
 * Turns an item, scales it, or plays a tween that a component owns. The first two make a new tween
 * for each run and name no final position, since they don't set one. The third reuses a single
 * tween from run to run, so it must rewind it, keep a playing flag, and see to it that the handle
 * of an earlier run can't stop a later one.
 */
#include "game/motion/pose_animations.h"

#include "core/types/type_builder.h"
#include "engine/tween/tween_player.h"
#include "engine/tween/tweens.h"
#include "game/motion/item_tweens.h"

namespace dv::game {

void RotateAnimation::describe(TypeBuilder<RotateAnimation>& type) {
    type.field("_duration", &RotateAnimation::_duration);
    type.field("_rotation", &RotateAnimation::_rotation);
    type.field("_ease", &RotateAnimation::_ease);
}

AnimationDispose RotateAnimation::Animate(const MovableAbstraction& target, bool isImmediately, Vector3,
                                          const TargetData& targetData) {
    // Replaces the z angle and reads x and y afresh, so a tilt set elsewhere is kept.
    const auto setAngle = [target](float degrees) {
        target.SetLocalEulerAngles(WithZ(target.localEulerAngles(), degrees));
    };
    if (isImmediately) {
        setAngle(_rotation);
        return {};
    }
    const float start = target.localEulerAngles().z;
    // `DeltaAngle` gives the shorter way round: from 350 to 10 it is 20, and the run ends at 370,
    // which is the same angle as 10. The clamp stops an ease that overshoots from turning the item
    // past either end.
    const auto step = [=, turn = DeltaAngle(start, _rotation)](float progress) {
        setAngle(start + turn * Clamp01(progress));
    };
    return playTracked(tweenProgress(step, _duration).ease(Easing(_ease, 0, 1)), target, targetData);
}

GetFinalPositionResult RotateAnimation::GetFinalPosition(SnapParentPlace, Vector3, const MovableAbstraction&,
                                                         const TargetData&) const {
    return GetFinalPositionResult::NoResultPossible();
}

void ScaleAnimation::describe(TypeBuilder<ScaleAnimation>& type) {
    type.field("_duration", &ScaleAnimation::_duration);
    type.field("_startScale", &ScaleAnimation::_startScale).notCompared();
    type.field("_endScale", &ScaleAnimation::_endScale);
    type.field("_ease", &ScaleAnimation::_ease);
}

AnimationDispose ScaleAnimation::Animate(const MovableAbstraction& target, bool isImmediately, Vector3,
                                         const TargetData&) {
    if (isImmediately || _duration <= 0) {
        target.SetLocalScale(_endScale);
        return {};
    }
    // An authored start scale wins over the one the item has, so the item may jump to it as the
    // run begins.
    const auto get = [target, start = _startScale] { return XY(start.GetOrElse(target.localScale())); };
    // Takes the depth scale from the item at each write, as the tween carries just x and y.
    const auto set = [target](Vector2 scale) { target.SetLocalScale(Vector3(scale, target.localScale().z)); };
    return play(tweenValue<Vector2>(get, set, XY(_endScale), _duration).ease(_ease), target);
}

GetFinalPositionResult ScaleAnimation::GetFinalPosition(SnapParentPlace, Vector3, const MovableAbstraction&,
                                                        const TargetData&) const {
    return GetFinalPositionResult::NoResultPossible();
}

void TweenComponentAnimation::describe(TypeBuilder<TweenComponentAnimation>& type) {
    type.field("_tweenComponent", &TweenComponentAnimation::_tweenComponent).notNull();
    // Its flag goes with a copy, and counts as a difference.
    type.afterCopy([](TweenComponentAnimation& copy, const TweenComponentAnimation& original) {
        copy.setPlaying(original.isPlaying());
    });
    type.compareAlso([](const TweenComponentAnimation& animation, const TweenComponentAnimation& other) {
        // An empty list means that no difference was found.
        return animation.isPlaying() == other.isPlaying() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{"_isPlaying: diff"};
    });
}

AnimationDispose TweenComponentAnimation::Animate(const MovableAbstraction&, bool isImmediately, Vector3,
                                                  const TargetData&) {
    const Tween tween = _tweenComponent->tween();
    // At once means at its end now, as for every other kind, and not a zero duration left on the component: that
    // would still play the first run, say one restored from a save, in full, and make every later run a jump.
    if (isImmediately) {
        tween.play();
        tween.complete();
        return {};
    }
    // Only a finished tween is taken back to its start. One that was stopped partway goes on from
    // where it is.
    if (tween.isComplete()) {
        tween.rewind();
    }
    // The component keeps its tween for the next run, which this run's handle must leave alone.
    const auto isOver = std::make_shared<bool>(false);
    // Set before `play`, so that a tween completing at once clears the flag and doesn't have it
    // set again behind it.
    setPlaying(true);
    // The callback stays with the tween and may outlast this object, so it tests the handle before
    // using it. `isOver` is shared and can be written either way.
    tween.onComplete([self = Handle(this), isOver] {
        *isOver = true;
        if (self) {
            self->setPlaying(false);
        }
    });
    tween.play();
    // `isOver` is needed beside `isComplete`, because the next run rewinds the same tween and it
    // then counts as incomplete again. Without the flag this run's handle would take that later
    // run for its own.
    const auto isRunning = [tween, isOver] { return !*isOver && tween.isAlive() && !tween.isComplete(); };
    const auto stop = [tween, isRunning] {
        // Kills the tween only while this run still has it, which keeps a late stop away from the
        // run after it.
        if (isRunning()) {
            tween.kill();
        }
    };
    return {stop, isRunning};
}

GetFinalPositionResult TweenComponentAnimation::GetFinalPosition(SnapParentPlace, Vector3, const MovableAbstraction&,
                                                                 const TargetData&) const {
    return GetFinalPositionResult::Success(_tweenComponent->endValue());
}

float TweenComponentAnimation::duration() const {
    // Asked of the component at each call, so there is no copy here to keep in step.
    return _tweenComponent->duration();
}

} // namespace dv::game
