#pragma once

#include "engine/loop/clocks.h"
#include "kit/scheduling/time_context.h"

// Ready-made steps, to start with `ASync::StartRoutine` or to yield from a routine.

namespace dv::kit {

/// A wait on a clock that the time scale does not touch, checked once a frame. It starts again each time it is used.
class ReusableWait {
public:
    ReusableWait(Clock clock, float time) : _clock(clock), _time(time) {}

    /// Arms the wait if it is not armed. False, and unarmed again, once the time has passed.
    bool advance();

    /// `co_yield wait;`
    operator Routine() const;

private:
    Clock _clock;
    float _time;
    Option<double> _finishTime;
};

inline ReusableWait ReusableRealtimeWait(float time) {
    return {Clock::Real, time};
}

inline ReusableWait ReusableUnscaledWait(float time) {
    return {Clock::Unscaled, time};
}

/// What a repeat waits for between two calls.
using RepeatWait = std::variant<StepWait, ReusableWait>;

namespace ASync {

/// On any context but `playMode`, a delay of zero runs the action in the first step.
Routine WithDelayEnumerator(Duration duration, std::function<void()> action, ITimeContext timeContext);
Routine AfterThis(Routine steps, std::function<void()> action);
/// Runs the action in every step, for ever.
Routine EveryFrameEnumerator(std::function<void()> action);
Routine NextFrameEnumerator(std::function<void()> action);
/// Calls `f` and waits, in turn, until `f` returns false.
Routine EveryWaitEnumerator(RepeatWait wait, std::function<bool()> f);
Routine EveryWaitEnumeratorWithInitialDelay(RepeatWait wait, std::function<bool()> f);

/// Calls `onA(element, index)` for each element, spread over about `n` waits. With fewer elements than that, or no
/// waits asked for, it waits only after the first.
template <std::ranges::sized_range Collection, class F>
Routine OverNWaits(Collection collection, int n, F onA, StepWait wait = {}) {
    const int chunk = n > 0 ? static_cast<int>(std::ranges::size(collection)) / n : 0;
    int index = 0;
    for (auto&& element : collection) {
        onA(element, index);
        if (chunk > 0 ? index % chunk == 0 : index == 0) {
            co_yield wait;
        }
        ++index;
    }
}

} // namespace ASync

} // namespace dv::kit
