/*
 * Keeps the timers that are running or waiting to be claimed, and binds the HUD button to the most
 * urgent one. Changes to the list go through `timersChanged`, which writes its choice to
 * `_firstTimer`; the subscription to that value calls `show`. Timers may be added before the
 * common arguments arrive, as the choice is kept until the subscription is made.
 */
#include "game/timers/timer_ui_button.h"

#include "core/collections/sequences.h"
#include "core/reactive/zip.h"
#include "engine/scene/transform.h"
#include "game/camera/move_camera.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/timers/timer.h"
#include "game/timers/timer_controller.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/pref_val.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::game {

void TimerUIButton::describe(TypeBuilder<TimerUIButton>& type) {
    type.base<TimerButtonBase>();
    type.field("_claimButton", &TimerUIButton::_claimButton).notNull();
}

TimerUIButtonInit::TimerUIButtonInit(TimerUIButton& backing, TimerController& timerController,
                                     const Future<CommonArgs>& commonArgsFtr)
    : _backing(backing),
      _timerController(timerController),
      _claimButtonWasPressedOnce(PrefVal::Bool(CLAIM_BUTTON_WAS_PRESSED_ONCE, false)) {
    // Ties the subscriptions to the button's lifetime as well as to this object's own, since
    // either may end first.
    AsDisposableTracker(backing).Track(_tracker);
    backing._claimButton->sceneObject().setActive(false);
    timersChanged();
    _tracker.Track(commonArgsFtr.Subscribe([this](const CommonArgs& commonArgs) {
        // The sub-tracker lasts for one shown timer. When another takes its place, the old timer's
        // subscriptions end and cannot write to the button any more.
        _firstTimer.SubscribeWithSubTracker(_tracker,
                                            [this, commonArgs](const Handle<Timer>& timer, const ITracker& whileShown) {
                                                show(timer, commonArgs, whileShown);
                                            });
    }));
}

void TimerUIButtonInit::AddTimer(Timer& timer) {
    if (!timer.state().value().hasTime()) {
        std::erase(_activeTimers, Handle(timer));
    } else if (!Contains(_activeTimers, Handle(timer))) {
        _activeTimers.emplace_back(timer);
    }
    // Needed even when the list is unchanged, because the new state may alter the order: a timer
    // that has just finished moves ahead of those still running.
    timersChanged();
}

void TimerUIButtonInit::removeTimer(const Handle<Timer>& timer) {
    if (std::erase(_activeTimers, timer) > 0) {
        timersChanged();
    }
}

void TimerUIButtonInit::timersChanged() {
    // Timers can still report after the button is gone.
    if (!_backing) {
        return;
    }
    _backing->showCount(_activeTimers.size());
    // A finished timer comes before one ending at 1060, and that before one ending at 1200. Among
    // equals the one added earliest wins, as `min_element` returns the first.
    const auto first = std::ranges::min_element(
        _activeTimers, {}, [](const Handle<Timer>& timer) { return timer->state().value().urgencyKey(); });
    _firstTimer.setValue(first == _activeTimers.end() ? nullptr : *first);
}

void TimerUIButtonInit::UpdateTimer(const Timer& timer) const {
    if (_firstTimer.value() == &timer) {
        UpdateWithState(timer.state().value());
    }
}

void TimerUIButtonInit::UpdateWithState(const ITimerState& state) const {
    updateTimerVisuals(_backing->timerVisuals(), state);
}

void TimerUIButtonInit::show(const Handle<Timer>& timer, const CommonArgs& commonArgs, const ITracker& whileShown) {
    const Handle<SceneObject> hint = _backing->_claimButton->sceneObject();
    _backing->showStyle(timer ? Some(timer->styleId()) : None, *_timerController);
    if (!timer) {
        // The previous timer's subscriptions have ended, so nothing else would hide the hint.
        hint->setActive(false);
        return;
    }
    _backing->uiButton().Apply(UIButton::Data([this, timer, commonArgs] { goTo(*timer, *commonArgs); }), whileShown);
    timer->state().Subscribe(whileShown, [this](const ITimerState& state) { UpdateWithState(state); });
    // Either value can change the hint: it appears when the shown timer is done, and goes as soon
    // as the press is recorded.
    ZipSubscribe(_claimButtonWasPressedOnce.rx(), timer->status(), whileShown,
                 [hint](bool wasPressedOnce, TimerStatus status) {
                     hint->setActive(!wasPressedOnce && status == TimerStatus::TimerDone);
                 });
}

void TimerUIButtonInit::goTo(Timer& timer, const PostLoadInitCommonArgs& commonArgs) const {
    const Vector2 position = timer.owner().position2D();
    const int floorIndex = commonArgs.floorManager->GetFloorByPosition(position.y).thisFloorIdx;
    // The camera's move is not waited for; the rest of the press is handled straight away.
    MoveCameraToPosition(position.x, floorIndex, commonArgs, false).forget();
    timer.LogAnalyticsEvent("timer_ui_button_pressed");
    // A press during the countdown does not count, so the hint can still appear once a timer is
    // done.
    if (timer.status().value() == TimerStatus::TimerDone) {
        _claimButtonWasPressedOnce.Set(true);
    }
}

} // namespace dv::game
