#pragma once

#include "core/async/future.h"
#include "engine/loop/routine.h"
#include "engine/scene/component.h"

namespace dv::kit {

enum class RoutineState : std::uint8_t { Running, Stopped, Finished };

/// Told of a routine's end: true when it ran to its end, false when it was stopped.
using RoutineFinishedOrStopped = std::function<void(bool finished)>;

/// The state behind an `IRoutine`. Each kind of routine says in `Dispose` how it is stopped.
class RoutineProgress : public IDisposable, public std::enable_shared_from_this<RoutineProgress> {
public:
    RoutineState state() const { return _state; }
    Subscription addOnFinish(RoutineFinishedOrStopped handler);

    /// Leaves `Running` and calls the handlers.
    void end(bool finished);
    /// For a routine that has gone without ending: its handlers will never be called.
    void dropHandlers();

private:
    std::vector<std::shared_ptr<RoutineFinishedOrStopped>> _onFinish;
    RoutineState _state = RoutineState::Running;
};

/// The handle of a running delay, repeat or step routine. Copies are the same handle, and dropping it stops nothing:
/// keep it to stop the routine, or give it to a tracker.
///
/// A routine that goes with its scene object, or whose step throws, stays `Running` and tells nobody.
class IRoutine {
public:
    /// A routine that has finished already.
    IRoutine() = default;
    explicit IRoutine(std::shared_ptr<RoutineProgress> progress) : _progress(std::move(progress)) {}

    RoutineState state() const { return _progress ? _progress->state() : RoutineState::Finished; }
    bool IsRunning() const { return state() == RoutineState::Running; }
    /// True for a stopped routine too.
    bool IsFinished() const { return !IsRunning(); }

    /// None of its steps runs any more. A step routine becomes `Stopped` only when its present wait is over.
    void Stop() const { Disposable(*this).Dispose(); }
    void Dispose() const { Stop(); }
    operator Disposable() const { return Disposable(_progress); }

    /// Calls `onFinish` when the routine ends, or at once if it has.
    Subscription OnComplete(RoutineFinishedOrStopped onFinish) const;
    /// True when it finishes, false when it is stopped.
    Future<bool> ToFuture() const;

    /// Lets another routine wait for this one: `co_yield handle;`
    operator Routine() const;

private:
    std::shared_ptr<RoutineProgress> _progress;
};

/// Runs `steps` on `behaviour`, the first of them inside this call.
IRoutine StartEngineRoutine(Component& behaviour, Routine steps);

} // namespace dv::kit
