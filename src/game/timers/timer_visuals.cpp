/*
 * Reduces a timer's state to three plain values, namely whether it is done, its progress and the
 * seconds left, and passes them to each visual in a list, which uses those it needs. The clock is
 * read at the time of the call, so a running countdown moves on screen only as often as updates
 * are made.
 */
#include "game/timers/timer_visuals.h"

#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "game/timers/timer.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {

void ITimerVisual::Update(const ITimerState& timerState) {
    switch (timerState.status) {
    case TimerStatus::TimerNone:
    case TimerStatus::TimerInactive:
        Update(false, 0, std::numeric_limits<std::int64_t>::max());
        break;
    case TimerStatus::TimerActive: {
        // Read once, so that progress and remaining time agree. Done follows the status and not
        // the clock: a countdown past its end but still active gives false, 1 and 0.
        const std::int64_t now = Timer::utcNowSeconds();
        Update(false, timerState.time.Progress01(now), timerState.time.RemainingSeconds(now));
        break;
    }
    case TimerStatus::TimerDone:
    case TimerStatus::RewardPresented:
    case TimerStatus::RewardReceived:
        Update(true, 1, 0);
        break;
    }
}

void updateTimerVisuals(const TimerVisuals& visuals, const ITimerState& timerState) {
    for (const Owned<ITimerVisual>& visual : visuals) {
        visual->Update(timerState);
    }
}

void FillTimerVisual::describe(TypeBuilder<FillTimerVisual>& type) {
    type.field("_image", &FillTimerVisual::_image).notNull();
    type.field("_remapRange", &FillTimerVisual::_remapRange);
    type.field("_invert", &FillTimerVisual::_invert);
}

void FillTimerVisual::Update(bool, float progress01, std::int64_t) {
    // The inversion comes after the remapping. With a range from 0.2 to 0.8, a progress of 0.25
    // fills 0.35, or 0.65 when inverted.
    const float fill = _remapRange ? Lerp(_remapRange->min, _remapRange->max, progress01) : progress01;
    _image->setFillAmount(_invert ? 1 - fill : fill);
}

void ToggleTimerVisual::describe(TypeBuilder<ToggleTimerVisual>& type) {
    type.field("_sceneObjects", &ToggleTimerVisual::_sceneObjects).notNull();
    type.field("_invert", &ToggleTimerVisual::_invert);
}

void ToggleTimerVisual::Update(bool isDone, float, std::int64_t) {
    for (const Handle<SceneObject>& object : _sceneObjects) {
        // Equal flags mean visible: not done and not inverted, or done and inverted.
        object->setActive(isDone == _invert);
    }
}

void FlowTweenTimerVisual::describe(TypeBuilder<FlowTweenTimerVisual>& type) {
    type.field("_tween", &FlowTweenTimerVisual::_tween).notNull();
    type.field("_invert", &FlowTweenTimerVisual::_invert);
}

void FlowTweenTimerVisual::Update(bool isDone, float, std::int64_t) {
    using Action = FlowTweenManagerV2::Action;
    // In the other phase the tween jumps back to its start and does not play in reverse.
    _tween->Run(isDone == _invert ? Action::PlayForwards : Action::StopAndResetToStart);
}

void HoursMinutesSecondsTimerVisual::describe(TypeBuilder<HoursMinutesSecondsTimerVisual>& type) {
    type.field("_timerDisplayStateToggle", &HoursMinutesSecondsTimerVisual::_timerDisplayStateToggle);
    type.field("_textField", &HoursMinutesSecondsTimerVisual::_textField).notNull().shortForm();
}

void HoursMinutesSecondsTimerVisual::Update(bool, float, std::int64_t remainingSeconds) {
    const std::int64_t hours = remainingSeconds / 3600;
    // 3599 seconds give "59:59", and 3661 give one hour and "01:01", so "01:01:01". Two digits are
    // a minimum: a hundred hours show as "100:00:00".
    const std::string rest = format("{:02}:{:02}", remainingSeconds % 3600 / 60, remainingSeconds % 60);
    _textField->setText(hours > 0 ? format("{:02}:{}", hours, rest) : rest);
    // Uses the same test as the text, so that layout and length change together.
    _timerDisplayStateToggle.SetInstant(hours > 0 ? TimerDisplayFormat::SixDigit : TimerDisplayFormat::FourDigit);
}

} // namespace dv::game
