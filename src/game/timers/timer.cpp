/*
 * Runs an object's countdown as a series of states stored in the TimerController under the
 * object's location. A normal round goes from TimerInactive through TimerActive, TimerDone,
 * RewardPresented and RewardReceived back to TimerInactive. Each change is written to the
 * controller's record and comes back through _state, whose subscription in PostLoadInit updates
 * the HUD and starts the ticks. Decisions read storedState instead, and Initialize has to run
 * before anything that touches the controller.
 */
#include "game/timers/timer.h"

#include "core/types/type_builder.h"
#include "engine/loop/clocks.h"
#include "game/hud/ui_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/timers/timer_controller.h"
#include "game/timers/timer_template.h"
#include "game/timers/timer_ui_button.h"
#include "kit/scheduling/async.h"
#include "services/analytics/analytics.h"

namespace dv::game {

void Timer::describe(TypeBuilder<Timer>& type) {
    type.field("_timerTemplate", &Timer::_timerTemplate).notNull();
    type.field("_styleId", &Timer::_styleId);
}

void Timer::Initialize(InteractableObjectBaseInit& init, std::string durationsKey, TimerController& controller) {
    timerDurationsConfig = std::move(durationsKey);
    // Key and controller are set before initializeFor, because the other Initialize fills in both
    // from the style and the init parameters while timerController is still empty.
    timerController = controller;
    initializeFor(init);
}

void Timer::Initialize(InteractableObjectBaseInit& init) {
    if (!timerController) {
        timerDurationsConfig = "Timers_" + enumName(_styleId);
        timerController = init.initParameters().timerController;
    }
    _state = timerController->timers().Map([location = init.objectLocation()](const TimerController::Timers& timers) {
        const TimerSaveData* record = timers.find(location);
        return record ? record->timerState : ITimerState();
    });
    // Ties the ticks to the scene object, so they end with it; the stored record stays in the
    // controller.
    init.sceneObjectTracker().Track(_timerDisposable);
    _timerTemplate->Initialize(init, *this, *timerController);
}

void Timer::PostLoadInit(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    const Handle<TimerUIButtonInit> hudButton = commonArgs.uiManager->timerUIButton();
    const ITracker& tracker = owner().sceneObjectTracker();
    _state.Subscribe(tracker, [this, hudButton](const ITimerState& state) {
        hudButton->AddTimer(*this);
        if (state.status == TimerStatus::TimerActive) {
            startTicking();
        }
    });
    // The HUD button may be gone before this object is, so its handle is checked at clean-up.
    tracker.Track([hudButton, self = Handle(this)] {
        if (hudButton) {
            hudButton->removeTimer(self);
        }
    });
    _timerTemplate->PostLoadInit(commonArgs, *this);
}

std::int64_t Timer::utcNowSeconds() {
    return clocks().unixSeconds();
}

RxVal<TimerStatus> Timer::status() const {
    return _state.Map([](const ITimerState& state) { return state.status; });
}

TimerSaveData Timer::getTimerData() const {
    return timerController->GetOrCreateTimerData(*this);
}

void Timer::UpdateTimerData(const TimerSaveData& record) const {
    timerController->UpdateTimerData(owner().objectLocation(), record);
}

ITimerState Timer::storedState() const {
    const Option<TimerSaveData> record = timerController->TryGetTimer(owner().objectLocation());
    return record ? record->timerState : ITimerState();
}

void Timer::setState(const ITimerState& state) const {
    // Starts from the stored record so that the style, the scene data and the count of claims
    // survive a change of state.
    TimerSaveData record = getTimerData();
    record.timerState = state;
    UpdateTimerData(record);
}

void Timer::StartOrResume(bool markRewardAsReceivedIfSkipped) {
    switch (storedState().status) {
    // An active record keeps its start time and duration, so the time that passed while no ticks
    // ran still counts.
    case TimerStatus::TimerActive:
        startTicking();
        break;
    case TimerStatus::TimerDone:
    case TimerStatus::RewardPresented:
        break;
    case TimerStatus::TimerNone:
    case TimerStatus::TimerInactive:
    case TimerStatus::RewardReceived:
        startCountdown(markRewardAsReceivedIfSkipped);
        break;
    }
}

void Timer::startCountdown(bool markRewardAsReceivedIfSkipped) {
    // The remainder takes the sign of the duration: 90 gives 30 and starts a countdown, -90 gives
    // -30 and skips it, and -120 gives 0 and starts one.
    const int seconds = timerController->GetUnlockDuration(timerDurationsConfig, timesClaimed()).durationSeconds;
    // Whole negative minutes do not skip: they give a countdown that is over at its first tick.
    if (seconds % 60 >= 0) {
        setState({TimerStatus::TimerActive, {utcNowSeconds(), seconds}});
        startTicking();
    } else if (markRewardAsReceivedIfSkipped) {
        // RewardReceived is replaced by TimerInactive within this call. The count of claims stays
        // as it was, so the next start asks for the same entry in the list of durations.
        setState({TimerStatus::RewardReceived});
        Reset();
    } else {
        setState({TimerStatus::RewardPresented});
    }
}

void Timer::startTicking() {
    // startCountdown and the state subscription can both get here for the same start. Dropping the
    // earlier ticks first keeps a single series running.
    _timerDisposable.Dispose();
    _timerDisposable.Track(ASync::EveryXSeconds(TimerController::TIMER_UPDATE_INTERVAL_SECONDS,
                                                [self = Handle(this)] { return self && self->tick(); }));
}

bool Timer::tick() {
    const std::int64_t now = utcNowSeconds();
    // Settling may rewrite this timer's record, so it comes before the state is read.
    timerController->settleStarts(now);
    const ITimerState state = storedState();
    if (state.status != TimerStatus::TimerActive) {
        return false;
    }
    // Writing TimerDone leaves the ticks running once more; the next one finds the timer no longer
    // active and ends them.
    if (state.time.IsDone(now)) {
        setState({TimerStatus::TimerDone, state.time});
        return true;
    }
    _timerTemplate->UpdateWithState(state);
    // Ticks can begin through StartOrResume before PostLoadInit has stored the arguments, and
    // there is no HUD to update until then.
    if (_commonArgs) {
        _commonArgs->uiManager->timerUIButton().UpdateTimer(*this);
    }
    return true;
}

void Timer::ButtonPressGet() {
    if (storedState().status == TimerStatus::TimerDone) {
        setState({TimerStatus::RewardPresented});
    } else {
        Log::Error("Trying to press timer but timer is not done");
    }
}

void Timer::Claim() {
    if (storedState().status != TimerStatus::RewardPresented) {
        Log::Error("Trying to claim timer reward but timer is not in RewardPresented state");
        return;
    }
    // State and count go out in one update, so no subscriber sees the reward received with the old
    // count. The raised count also selects the next duration.
    TimerSaveData record = getTimerData();
    record.timerState = {TimerStatus::RewardReceived};
    ++record.timesClaimed;
    UpdateTimerData(record);
    Reset();
}

void Timer::Reset() {
    // A timer that is already inactive is not written again, which spares subscribers a change
    // that is none.
    if (storedState().status != TimerStatus::TimerInactive) {
        _timerDisposable.Dispose();
        setState({TimerStatus::TimerInactive});
    }
}

void Timer::ResetToTimerNone() {
    setState({TimerStatus::TimerNone});
    timerController->RemoveTimer(owner().objectLocation());
}

Observable<Unit> Timer::onClickClaim() const {
    return _timerTemplate->onClickClaim();
}

void Timer::LogAnalyticsEvent(const std::string& name) const {
    const ITimerState state = storedState();
    if (state.status == TimerStatus::TimerNone) {
        Log::Error("Trying to log timer analytics event but timer state is not available");
        return;
    }
    Analytics::Parameters parameters{{"styleId", enumName(_styleId)},
                                     {"status", enumName(state.status)},
                                     {"timesClaimed", std::int64_t{timesClaimed()}}};
    // Only a running countdown reports its times; in the other states the event carries just
    // style, status and claims.
    if (state.status == TimerStatus::TimerActive) {
        parameters.push_back({"durationSeconds", state.time.durationSeconds});
        parameters.push_back({"remainingSeconds", state.time.RemainingSeconds(utcNowSeconds())});
    }
    Analytics::instance().LogEvent(name, parameters);
}

} // namespace dv::game
