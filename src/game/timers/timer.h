#pragma once

#include "core/reactive/rx_val.h"
#include "game/objects/property.h"
#include "game/timers/timer_save_file.h"

namespace dv::game {

class TimerTemplate;

/// A countdown on the wall clock that an object carries, with a panel over it and a reward at its end. Its state lives
/// in the `TimerController`, so it runs on while the location, or the game, is closed.
///
///     _timer->Initialize(init, "Timers_Taxi", controller);
///     _timer->onClickClaim().Subscribe(tracker, [this] { _timer->Claim(); driveIn(); });
///     _timer->StartOrResume(false);
class Timer final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<Timer>& type);

    /// For an owner that embeds it. In a list of properties, it takes the durations of its style.
    void Initialize(InteractableObjectBaseInit& init, std::string durationsKey, TimerController& controller);
    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    static std::int64_t utcNowSeconds();
    TimerStyleId styleId() const { return _styleId; }
    const RxVal<ITimerState>& state() const { return _state; }
    RxVal<TimerStatus> status() const;
    /// These two create the record if there is none.
    TimerSaveData getTimerData() const;
    std::uint32_t timesClaimed() const { return getTimerData().timesClaimed; }
    void UpdateTimerData(const TimerSaveData& record) const;

    /// Leaves a reward that is waiting alone. A negative duration skips the countdown: the reward is then presented,
    /// or counts as received.
    void StartOrResume(bool markRewardAsReceivedIfSkipped);
    /// The claim button was pressed.
    void ButtonPressGet();
    /// The reward was handed out.
    void Claim();
    void Reset();
    /// Forgets the timer altogether, with its count of claims.
    void ResetToTimerNone();

    /// Subscribers hear of a click after the timer has presented its reward.
    Observable<Unit> onClickClaim() const;
    void LogAnalyticsEvent(const std::string& name) const;

private:
    void Initialize(InteractableObjectBaseInit& init) override;

    /// Unlike `state`, it is up to date while a change is being delivered.
    ITimerState storedState() const;
    void setState(const ITimerState& state) const;
    void startCountdown(bool markRewardAsReceivedIfSkipped);
    void startTicking();
    bool tick();

    Handle<TimerTemplate> _timerTemplate;
    TimerStyleId _styleId = TimerStyleId::Taxi;

    CommonArgs _commonArgs;
    DisposableTracker _timerDisposable;
    std::string timerDurationsConfig;
    Handle<TimerController> timerController;
    RxVal<ITimerState> _state;
};

} // namespace dv::game
