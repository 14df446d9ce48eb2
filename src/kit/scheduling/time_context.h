#pragma once

#include "core/values/duration.h"
#include "kit/scheduling/routine_handle.h"

namespace dv::kit {

using TimeSpan = std::chrono::duration<double>;

/// A clock, and a way to run something after a span of its time. Copies are the same context.
class ComponentTimeContext {
public:
    explicit ComponentTimeContext(std::function<TimeSpan()> passedSinceStartup, Handle<Component> behaviour = {});

    /// A new context with the same clock, whose delays end with `behaviour`.
    ComponentTimeContext WithBehaviour(Handle<Component> behaviour) const;

    TimeSpan passedSinceStartup() const { return _state->passedSinceStartup(); }

    /// The delay runs on the context's component if that is alive, and otherwise on the scheduler's helper.
    IRoutine After(Duration duration, std::function<void()> act) const;

    /// Is it the very same context?
    bool operator==(const ComponentTimeContext&) const = default;
    std::int32_t GetHashCode() const { return HashOf(_state); }
    std::string ToString() const { return "ComponentTimeContext"; }

private:
    struct State {
        std::function<TimeSpan()> passedSinceStartup;
        Handle<Component> maybeBehaviour;
    };

    std::shared_ptr<const State> _state;
};

using ITimeContext = ComponentTimeContext;

/// The contexts of the engine's four clocks.
namespace TimeContextU {

/// Scaled game time, which is the usual one.
const ITimeContext& playMode();
const ITimeContext& unscaledTime();
const ITimeContext& fixedTime();
const ITimeContext& realTime();
/// The context to take when nothing says otherwise: `playMode` itself.
const ITimeContext& default_();

} // namespace TimeContextU

enum class TimeScale { Realtime, ScaledGameTime, FixedTime, UnscaledTime };

/// Seconds since the start.
float Now(TimeScale ts);
/// The length of the last frame, or of a fixed step. For `Realtime` it is the unscaled one.
float Delta(TimeScale ts);
const ITimeContext& AsContext(TimeScale ts);

} // namespace dv::kit
