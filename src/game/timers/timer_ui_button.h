#pragma once

#include "core/async/future.h"
#include "game/timers/timer_button.h"
#include "kit/preferences/stored_value.h"

namespace dv::game {

class Timer;
class TimerUIButtonInit;

/// The HUD's timer button. Pressing it takes the camera to the timer that it shows.
class TimerUIButton final : public TimerButtonBase {
public:
    using Init = TimerUIButtonInit;

    static void describe(TypeBuilder<TimerUIButton>& type);

private:
    friend class TimerUIButtonInit;

    /// Points at the button when a timer is done, until it has been pressed for that once.
    Handle<Transform> _claimButton;
};

class TimerUIButtonInit final : public Object {
public:
    static constexpr auto CLAIM_BUTTON_WAS_PRESSED_ONCE = "TimerUIButton_ClaimButtonWasPressedOnce";

    TimerUIButtonInit(TimerUIButton& backing, TimerController& timerController,
                      const Future<CommonArgs>& commonArgsFtr);

    /// A timer calls it with each state it takes. It counts while it runs or waits to be claimed.
    void AddTimer(Timer& timer);
    void removeTimer(const Handle<Timer>& timer);
    /// Refreshes the countdown, if that is the timer shown.
    void UpdateTimer(const Timer& timer) const;
    void UpdateWithState(const ITimerState& state) const;

private:
    void onExpire() override { _tracker.Dispose(); }
    void timersChanged();
    void show(const Handle<Timer>& timer, const CommonArgs& commonArgs, const ITracker& whileShown);
    void goTo(Timer& timer, const PostLoadInitCommonArgs& commonArgs) const;

    Handle<TimerUIButton> _backing;
    Handle<TimerController> _timerController;
    StoredValue<bool> _claimButtonWasPressedOnce;
    std::vector<Handle<Timer>> _activeTimers;
    /// Empty when there is none.
    RxRef<Handle<Timer>> _firstTimer;
    DisposableOneUseTracker _tracker{DisposableOneUseTracker::LateUse::Expected};
};

} // namespace dv::game
