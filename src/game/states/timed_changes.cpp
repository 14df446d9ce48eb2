/*
 * Runs the action lists that accompany a change over time, and holds the shared mark that tells
 * whether such a change is over. The lists are prepared with the audio manager in Init, which has
 * to come before they are run. Running a list starts it without waiting for its end. Copies of a
 * RunningChange share one state, so ending it through one copy also stops the timers and frame
 * steps that were tracked through another.
 */
#include "game/states/timed_changes.h"

#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

void prepare(TriggeredActionsWithTarget& actions, AudioManagerInit& audioManager) {
    if (actions.hasActions()) {
        actions.InitializeWithAudio(audioManager);
    }
}

void start(TriggeredActionsWithTarget& actions, const StateContext& context, bool isImmediate) {
    if (actions.hasActions()) {
        actions.InvokeAction(ActionTarget::Right(context.transform), context.args, {.isImmediate = isImmediate})
            .forget();
    }
}

} // namespace

void TimedChange::describe(TypeBuilder<TimedChange>& type) {
    type.field("_speed", &TimedChange::speed);
    type.field("_delayBeforeStart", &TimedChange::delayBeforeStart);
    type.field("_actionsOnFinish", &TimedChange::actionsOnFinish);
    type.field("_actionsOnStart", &TimedChange::actionsOnStart);
    type.field("_actionsOnCancel", &TimedChange::actionsOnCancel);
}

void TimedChange::Init(AudioManagerInit& audioManager) {
    for (TriggeredActionsWithTarget* actions : {&actionsOnCancel, &actionsOnFinish, &actionsOnStart}) {
        prepare(*actions, audioManager);
    }
}

void TimedChange::runStart(const StateContext& context, bool isImmediate) {
    start(actionsOnStart, context, isImmediate);
}

void TimedChange::runCancel(const StateContext& context, bool isImmediate) {
    start(actionsOnCancel, context, isImmediate);
}

// Arriving runs the cancel list too, so that list suits whatever must happen however the change
// ends. The finish list is started second, but doesn't wait for the first to complete.
void TimedChange::runArrival(const StateContext& context, bool isImmediate) {
    runCancel(context, isImmediate);
    start(actionsOnFinish, context, isImmediate);
}

void TimeSpentActions::describe(TypeBuilder<TimeSpentActions>& type) {
    type.field("_timeSpent", &TimeSpentActions::timeSpent);
    type.field("_actions", &TimeSpentActions::actions);
}

void TimedChangeWithTimers::describe(TypeBuilder<TimedChangeWithTimers>& type) {
    type.base<TimedChange>();
    type.field("_timeSpentActions", &TimedChangeWithTimers::timeSpentActions);
}

void TimedChangeWithTimers::Init(AudioManagerInit& audioManager) {
    TimedChange::Init(audioManager);
    for (TimeSpentActions& timer : timeSpentActions) {
        prepare(timer.actions, audioManager);
    }
}

void TimedChangeWithTimers::startTimers(const StateContext& context, const RunningChange& change) {
    for (TimeSpentActions& timer : timeSpentActions) {
        if (timer.actions.hasActions() && !change.isOver()) {
            // The callback keeps a reference into timeSpentActions, so the vector must not be
            // resized while timers are pending. The context is copied, as it may be gone by then.
            // The change's tracker holds the timer, so ending the change drops it.
            ASync::WithDelayTracked(
                timer.timeSpent, [&timer, context] { start(timer.actions, context, false); }, change.tracker());
        }
    }
}

// Ends the earlier run and makes a new state instead of resetting the old one. Copies held by the
// earlier run therefore still see it as over.
RunningChange RunningChange::restart() {
    end();
    _state = std::make_shared<State>();
    return *this;
}

void RunningChange::end() const {
    // The local pointer keeps the state alive while its tracker is disposed of. The mark is set
    // before that, so a nested or repeated call does nothing, as does a call with no state.
    if (const std::shared_ptr<State> state = _state; state && !std::exchange(state->isOver, true)) {
        state->tracker.Dispose();
    }
}

void RunningChange::everyFrame(std::function<bool()> step, SceneObject* on) const {
    // The step holds its own copy of the change, so it stays bound to this run even if the
    // original is restarted. The mark is tested before the step, which isn't called once the
    // change is over.
    const auto stepUntilOver = [self = *this, step = std::move(step)] { return !self.isOver() && step(); };
    tracker().Track(on ? ASync::EveryFrame(*on, stepUntilOver) : ASync::EveryFrame(stepUntilOver));
}

} // namespace dv::game
