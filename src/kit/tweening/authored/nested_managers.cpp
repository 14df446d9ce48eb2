/*
 * Maps the time of an outer element onto the timeline of another component. An outer time becomes
 * a fraction of this element's duration, and the fraction becomes a nested time, mirrored if
 * reversed. Moves and absolute states both pass through this mapping before they are handed to the
 * nested timeline.
 */
#include "kit/tweening/authored/nested_managers.h"

namespace dv::kit {

namespace Tweeners {

void TweenManager::describe(TypeBuilder<TweenManager>& type) {
    type.field("_target", &TweenManager::_target).notNull();
    type.field("_customDuration", &TweenManager::_customDuration);
    type.field("_reversed", &TweenManager::_reversed);
    type.field("_duration", &TweenManager::_duration).nonNegative();
    type.field("_timeScale", &TweenManager::_timeScale).nonZero().nonNegative();
}

float TweenManager::duration() const {
    if (_customDuration) {
        return _duration;
    }
    if (!_target) {
        return 1;
    }
    // A nested length of 3 at a time scale of 2 lasts 1.5 here.
    const float nested = _target->timeline()->duration();
    return nested == 0 ? 0 : nested / _timeScale;
}

// Without a custom duration the length follows from the nested timeline, so the request is
// ignored.
void TweenManager::trySetDuration(float duration) {
    if (_customDuration) {
        _duration = duration;
    }
}

float TweenManager::convertTime(float time) const {
    if (!_target) {
        return time;
    }
    const float length = duration();
    // With a nested length of 4 and a duration of 2, time 0.5 is the fraction 0.25 and gives 1, or
    // 3 if reversed. An element of no length counts as finished.
    return nestedTimeAt(length == 0 ? 1 : time / length);
}

// Needs a live _target, which its callers check first.
float TweenManager::nestedTimeAt(float fraction) const {
    const float nested = _target->timeline()->duration();
    return _reversed ? nested - fraction * nested : fraction * nested;
}

TweenElementPtr TweenManager::toTimelineElement() {
    // Built now even if its duration is not needed: a cycle only shows while the outer timeline is under construction.
    _target->timeline();
    return SerializedTweenerV2Base::toTimelineElement();
}

// Asks about builds already under way and starts none itself, so it can be called before
// toTimelineElement.
bool TweenManager::closesCycle() const {
    return _target && _target->serializedTimeline().leadsToUnfinishedBuild();
}

void TweenManager::applyStateAt(float time) {
    if (canApply()) {
        _target->timeline()->setTimePassed(convertTime(time));
    }
}

void TweenManager::setRelativeTimePassed(const TimeMove& move) {
    if (!canApply()) {
        return;
    }
    TimeMove inner = move;
    inner.playingForwards = move.playingForwards != _reversed;
    // With no length, both times would map to the same fraction and the nested timeline would not
    // move. It is taken across in one step instead: a nested length of 4 goes from 0 to 4
    // forwards, and from 4 to 0 when either played backwards or reversed.
    if (duration() == 0) {
        inner.previousTimePassed = nestedTimeAt(move.playingForwards ? 0 : 1);
        inner.timePassed = nestedTimeAt(move.playingForwards ? 1 : 0);
    } else {
        inner.previousTimePassed = convertTime(move.previousTimePassed);
        inner.timePassed = convertTime(move.timePassed);
    }
    _target->timeline()->setRelativeTimePassed(inner);
}

} // namespace Tweeners

void TweenManagerCallback::describe(TypeBuilder<TweenManagerCallback>& type) {
    type.base<CallbackBase>();
    type.field("_manager", &TweenManagerCallback::_manager).notNull();
    type.field("_action", &TweenManagerCallback::_action);
}

} // namespace dv::kit
