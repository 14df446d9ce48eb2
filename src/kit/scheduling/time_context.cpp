/*
 * Presents the engine's clocks as context objects and maps each `TimeScale` to one of them. A
 * context points to a constant, shared pair of a clock function and an optional component, and
 * equality compares that pointer and not the contents. The engine's contexts therefore exist once
 * each and are handed out by reference, so that other code can recognise them by comparison.
 */
#include "kit/scheduling/time_context.h"

#include "engine/loop/clocks.h"
#include "kit/scheduling/async.h"

namespace dv::kit {

namespace {

/// These hold no state of their own, so one of each serves every application of the process.
template <Clock Which>
const ITimeContext& contextOf() {
    // There is one static per clock, built at first use. `clocks()` is called at every reading and
    // its result is not kept, so the context is not bound to the clocks that were there when it
    // was built.
    static const ITimeContext context([] { return TimeSpan(clocks().now(Which)); });
    return context;
}

[[noreturn]] void throwOutOfRange(TimeScale ts) {
    throw std::out_of_range(format("The argument ts is out of range: {}", static_cast<int>(ts)));
}

} // namespace

ComponentTimeContext::ComponentTimeContext(std::function<TimeSpan()> passedSinceStartup, Handle<Component> behaviour)
    : _state(std::make_shared<State>(std::move(passedSinceStartup), behaviour)) {}

ComponentTimeContext ComponentTimeContext::WithBehaviour(Handle<Component> behaviour) const {
    // The clock function is copied into a new state, so the result is unequal to this context even
    // when `behaviour` is the same.
    return ComponentTimeContext(_state->passedSinceStartup, behaviour);
}

IRoutine ComponentTimeContext::After(Duration duration, std::function<void()> act) const {
    return ASync::WithDelay(duration, std::move(act), *this, _state->maybeBehaviour);
}

const ITimeContext& TimeContextU::playMode() {
    return contextOf<Clock::Game>();
}

const ITimeContext& TimeContextU::unscaledTime() {
    return contextOf<Clock::Unscaled>();
}

const ITimeContext& TimeContextU::fixedTime() {
    return contextOf<Clock::Fixed>();
}

const ITimeContext& TimeContextU::realTime() {
    return contextOf<Clock::Real>();
}

const ITimeContext& TimeContextU::default_() {
    return playMode();
}

float Now(TimeScale ts) {
    // The context counts in double and the cast drops digits: from 16384 seconds on, neighbouring
    // floats lie about 0.002 seconds apart. For fine differences late in a run, subtract the
    // context's own readings.
    return static_cast<float>(AsContext(ts).passedSinceStartup().count());
}

float Delta(TimeScale ts) {
    switch (ts) {
    case TimeScale::Realtime:
    case TimeScale::UnscaledTime:
        return clocks().unscaledDeltaTime();
    case TimeScale::ScaledGameTime:
        return clocks().deltaTime();
    case TimeScale::FixedTime:
        return clocks().fixedDeltaTime();
    }
    // Reached only with a value that is no enumerator, such as one cast from an integer.
    throwOutOfRange(ts);
}

const ITimeContext& AsContext(TimeScale ts) {
    switch (ts) {
    case TimeScale::Realtime:
        return TimeContextU::realTime();
    case TimeScale::ScaledGameTime:
        return TimeContextU::playMode();
    case TimeScale::FixedTime:
        return TimeContextU::fixedTime();
    case TimeScale::UnscaledTime:
        return TimeContextU::unscaledTime();
    }
    throwOutOfRange(ts);
}

} // namespace dv::kit
