/*
 * Repeats an action with a delay that is chosen anew after each run, and walks a span of time as
 * progress values. A repeat is a chain of single delays: the callback of each runs the action and
 * plans the next, while one handle stands for the whole chain. The handle finishes when the action
 * gives no further delay, and a stop also stops the delay that is pending. The interval's iterator
 * reads its clock at each increment and settles there whether the walk is over.
 */
#include "kit/scheduling/timers.h"

namespace dv::kit {

namespace {

class TimeContextEveryDurationRoutine final : public RoutineProgress {
public:
    void Dispose() override {
        // A stop after the end must change nothing, or `end` would turn `Finished` into `Stopped`.
        if (state() != RoutineState::Running) {
            return;
        }
        current.Stop();
        end(false);
    }

    /// The delay that is pending.
    IRoutine current;
};

/// Only the pending delay holds this, so an action that captures its own handle makes no cycle.
struct Repetition {
    // Runs when the last delay lets go of the repetition. After a regular end the list is empty
    // already; if the delay vanished with its component, this frees handlers that would never be
    // called.
    ~Repetition() { handle->dropHandlers(); }

    ITimeContext tc;
    std::function<Option<Duration>()> action;
    std::shared_ptr<TimeContextEveryDurationRoutine> handle;
};

void plan(const std::shared_ptr<Repetition>& repetition, Duration delay);

void repeat(const std::shared_ptr<Repetition>& repetition) {
    RoutineProgress& handle = *repetition->handle;
    if (handle.state() != RoutineState::Running) {
        return;
    }
    const Option<Duration> nextDelay = repetition->action();
    // The action may have stopped its own handle. Without this second check the stopped chain
    // would plan another delay, or report an end twice.
    if (handle.state() != RoutineState::Running) {
        return;
    }
    if (nextDelay) {
        plan(repetition, *nextDelay);
    } else {
        handle.end(true);
    }
}

void plan(const std::shared_ptr<Repetition>& repetition, Duration delay) {
    // A delay of zero may be over inside the call, and has then planned its own successor.
    if (const IRoutine pending = repetition->tc.After(delay, [repetition] { repeat(repetition); });
        pending.IsRunning()) {
        // With a first delay of zero and an action that returns 2 seconds, the inner `plan` has
        // stored the 2-second delay before `After` returns here with a finished handle. Storing
        // that one would hide the live delay from `Dispose`.
        repetition->handle->current = pending;
    }
}

} // namespace

IRoutine Every(const ITimeContext& tc, Duration firstDelay, std::function<Option<Duration>()> action) {
    const auto handle = std::make_shared<TimeContextEveryDurationRoutine>();
    plan(std::make_shared<Repetition>(tc, std::move(action), handle), firstDelay);
    return IRoutine(handle);
}

IRoutine Every(const ITimeContext& tc, std::function<Duration()> calculateDelay, std::function<bool()> action) {
    // Needs a statement of its own: the order in which arguments are evaluated is unspecified, so
    // inside the call below the function might have been moved from already.
    const Duration firstDelay = calculateDelay();
    return Every(tc, firstDelay, [calculateDelay = std::move(calculateDelay), action = std::move(action)] {
        return action() ? Some(calculateDelay()) : None;
    });
}

IRoutine EveryForever(const ITimeContext& tc, std::function<Duration()> calculateDelay, std::function<void()> action) {
    return Every(tc, std::move(calculateDelay), [action = std::move(action)] {
        action();
        return true;
    });
}

RoutineInterval::RoutineInterval(Duration duration, TimeScale timeScale, bool alwaysFinish)
    : RoutineInterval(duration, AsContext(timeScale), alwaysFinish) {}

RoutineInterval::RoutineInterval(Duration duration, const ITimeContext& timeContext, bool alwaysFinish)
    : _timeContext(timeContext),
      _startTime(timeContext.passedSinceStartup()),
      _endTime(_startTime + duration),
      _alwaysFinish(alwaysFinish) {}

RoutineInterval::RoutineInterval(ITimeContext timeContext, Duration startTime, Duration endTime, bool alwaysFinish)
    : _timeContext(std::move(timeContext)), _startTime(startTime), _endTime(endTime), _alwaysFinish(alwaysFinish) {}

RoutineInterval::Iterator RoutineInterval::begin() const {
    return Iterator(*this);
}

std::string RoutineInterval::ToString() const {
    return format("RoutineInterval(timeContext: {}, startTime: {}, endTime: {}, alwaysFinish: {})", _timeContext,
                  _startTime, _endTime, dv::ToString(_alwaysFinish));
}

Percentage RoutineInterval::Iterator::operator*() const {
    const float start = _interval._startTime.totalSeconds();
    const float end = _interval._endTime.totalSeconds();
    // Equal ends would divide by zero. From 2 to 4 seconds, a reading of 3 gives 0.5, and one of
    // 4.1 is clamped to 1.
    return Percentage(start == end ? 0 : std::clamp((_curTime.totalSeconds() - start) / (end - start), 0.0F, 1.0F));
}

RoutineInterval::Iterator& RoutineInterval::Iterator::operator++() {
    _curTime = _interval._timeContext.passedSinceStartup();
    // Must come before `_reachedEnd` is updated, since it asks whether the previous step had
    // reached the end. For a span from 0 to 1 with readings 0, 0.6, 1.1 and 1.7, `alwaysFinish`
    // yields 0, 0.6 and 1 and ends at 1.7; without it the walk ends at 1.1, after 0.6.
    _over = _interval._alwaysFinish ? _reachedEnd : _curTime > _interval._endTime;
    _reachedEnd = _reachedEnd || _curTime >= _interval._endTime;
    return *this;
}

} // namespace dv::kit
