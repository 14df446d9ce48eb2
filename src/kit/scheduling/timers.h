#pragma once

#include "core/values/percentage.h"
#include "kit/scheduling/time_context.h"

namespace dv::kit {

// Timers whose period is worked out anew each time, and counted from the run before. Disposing one stops it at once,
// also from inside its own action.

/// Runs `action` after `firstDelay`, and again after each delay that it returns, until it returns None.
IRoutine Every(const ITimeContext& tc, Duration firstDelay, std::function<Option<Duration>()> action);
/// Runs `action` until it returns false.
IRoutine Every(const ITimeContext& tc, std::function<Duration()> calculateDelay, std::function<bool()> action);
IRoutine EveryForever(const ITimeContext& tc, std::function<Duration()> calculateDelay, std::function<void()> action);

/// A span of time to walk through as a progress from 0 to 1, reading the clock at each step.
///
///     for (const Percentage progress : RoutineInterval(0.5_s)) {
///         fade(progress.value());
///         co_yield StepWait::nextFrame();
///     }
class RoutineInterval {
public:
    class Iterator;

    /// From now. With `alwaysFinish` the walk has exactly one step at or past the end; without, none past it.
    explicit RoutineInterval(Duration duration, TimeScale timeScale = TimeScale::ScaledGameTime,
                             bool alwaysFinish = true);
    RoutineInterval(Duration duration, const ITimeContext& timeContext, bool alwaysFinish = true);
    RoutineInterval(ITimeContext timeContext, Duration startTime, Duration endTime, bool alwaysFinish);

    Iterator begin() const;
    std::default_sentinel_t end() const { return {}; }

    bool operator==(const RoutineInterval&) const = default;
    std::int32_t GetHashCode() const { return HashFields(_timeContext, _startTime, _endTime, _alwaysFinish); }
    std::string ToString() const;

private:
    ITimeContext _timeContext;
    Duration _startTime;
    Duration _endTime;
    bool _alwaysFinish;
};

class RoutineInterval::Iterator {
public:
    explicit Iterator(RoutineInterval interval) : _interval(std::move(interval)) { ++*this; }

    /// Always 0 for an interval of no length.
    Percentage operator*() const;
    Iterator& operator++();
    bool operator==(std::default_sentinel_t) const { return _over; }

private:
    RoutineInterval _interval;
    Duration _curTime;
    bool _reachedEnd = false;
    bool _over = false;
};

} // namespace dv::kit
