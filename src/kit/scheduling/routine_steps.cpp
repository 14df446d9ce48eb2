/*
 * Builds routines that run a callback after a delay, after other steps, in each frame, or
 * repeatedly with a wait between calls. Waits on an unscaled clock go through a timer that sets
 * its finish time at the first check and clears it when that is reached, so one timer serves every
 * round of a repeat.
 */
#include "kit/scheduling/routine_steps.h"

namespace dv::kit {

namespace {

Routine waitOut(ReusableWait wait) {
    while (wait.advance()) {
        co_yield StepWait::nextFrame();
    }
}

Routine repeat(RepeatWait wait, std::function<bool()> f, bool waitFirst) {
    // With `waitFirst` the first round skips `f` and goes straight to the wait. The exchange
    // clears the flag, so from the second round on `f` is called, and its false ends the loop.
    while (std::exchange(waitFirst, false) || f()) {
        ReusableWait* timed = std::get_if<ReusableWait>(&wait);
        if (!timed) {
            co_yield std::get<StepWait>(wait);
            continue;
        }
        // At least a frame, or a period of zero would never give the frame back.
        bool waiting = timed->advance();
        do {
            co_yield StepWait::nextFrame();
            // Once `advance` has returned false it must not be called again in this round, since
            // that would arm the wait anew. The test of `waiting` sees to that.
            waiting = waiting && timed->advance();
        } while (waiting);
    }
}

} // namespace

bool ReusableWait::advance() {
    if (!_finishTime) {
        // Armed at 10 with a time of 0.5, the wait returns true until the clock reaches 10.5, then
        // false. The call after that counts from its own moment.
        _finishTime = clocks().now(_clock) + _time;
    }
    if (!clocks().hasReached(_clock, *_finishTime)) {
        return true;
    }
    _finishTime.reset();
    return false;
}

ReusableWait::operator Routine() const {
    // The routine counts on its own copy, so this object is not armed by being yielded.
    return waitOut(*this);
}

Routine ASync::WithDelayEnumerator(Duration duration, std::function<void()> action, ITimeContext timeContext) {
    // Contexts are equal only when they share their state, so one that `WithBehaviour` made from
    // `playMode` takes the polling branch, as a custom clock does.
    if (timeContext == TimeContextU::playMode()) {
        co_yield StepWait::seconds(duration.totalSeconds());
    } else {
        const StepWait waiter =
            timeContext == TimeContextU::fixedTime() ? StepWait::fixedStep() : StepWait::nextFrame();
        // Fixed once and not summed up from frame lengths: from 2.0 with a duration of 0.5, the
        // action runs in the first step that reads 2.5 or more.
        const TimeSpan deadline = timeContext.passedSinceStartup() + duration.ToTimeSpan();
        while (deadline > timeContext.passedSinceStartup()) {
            co_yield waiter;
        }
    }
    action();
}

Routine ASync::AfterThis(Routine steps, std::function<void()> action) {
    co_yield std::move(steps);
    action();
}

Routine ASync::EveryFrameEnumerator(std::function<void()> action) {
    for (;;) {
        action();
        co_yield StepWait::nextFrame();
    }
}

Routine ASync::NextFrameEnumerator(std::function<void()> action) {
    co_yield StepWait::nextFrame();
    action();
}

Routine ASync::EveryWaitEnumerator(RepeatWait wait, std::function<bool()> f) {
    return repeat(wait, std::move(f), false);
}

Routine ASync::EveryWaitEnumeratorWithInitialDelay(RepeatWait wait, std::function<bool()> f) {
    return repeat(wait, std::move(f), true);
}

} // namespace dv::kit
