#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace dv::engine {

/// What a step of a routine waits for before the next one runs.
struct StepWait {
    enum class Kind { NextFrame, Seconds, FixedStep, EndOfFrame };

    static StepWait nextFrame() { return {}; }
    /// Of game time, and at least until the next frame.
    static StepWait seconds(float duration) { return {Kind::Seconds, duration}; }
    static StepWait fixedStep() { return {Kind::FixedStep}; }
    static StepWait endOfFrame() { return {Kind::EndOfFrame}; }

    Kind kind = Kind::NextFrame;
    float duration = 0;
};

/// A step routine: work that a component runs a step at a time (`Component::startRoutine`), and that simply stops when
/// the component is destroyed or its object deactivated. Prefer a `Task` where the work has a result.
///
///     Routine Lamp::blink() {
///         for (;;) {
///             toggle();
///             co_yield StepWait::seconds(0.5f);
///         }
///     }
///
/// Nothing runs before the first `advance`. Yielding another routine runs that to its end, starting in the same step.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(StepWait next);
        std::suspend_always yield_value(Routine inner);
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
        /// A routine yields; only tasks await.
        void await_transform() = delete;

        StepWait wait;
        std::unique_ptr<Routine> nested;
        std::exception_ptr failure;
    };

    /// A routine without steps.
    Routine() = default;
    Routine(Routine&& other) noexcept : _coroutine(std::exchange(other._coroutine, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Runs one step. False when the routine is over. What a step throws ends the routine and is passed on.
    /// It is also over if `*stopRequested` is true wherever it passes into or out of an inner routine.
    bool advance(const bool* stopRequested = nullptr);
    /// What the latest step yielded.
    StepWait current() const;

private:
    explicit Routine(std::coroutine_handle<promise_type> coroutine) : _coroutine(coroutine) {}

    std::coroutine_handle<promise_type> _coroutine;
};

} // namespace dv::engine
