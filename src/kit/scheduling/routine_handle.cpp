/*
 * Ties a step routine that runs on a component to a shared state object, through which handles
 * watch and stop it. A wrapper routine drives the steps and, once they are over, reports the end
 * to the state, which calls the registered handlers. A stop only sets a flag that the wrapper
 * hands to the steps, so the state changes when the wrapper next goes on and not inside the stop
 * itself.
 */
#include "kit/scheduling/routine_handle.h"

namespace dv::kit {

namespace {

class EngineRoutine final : public RoutineProgress {
public:
    void Dispose() override { shouldStop = true; }

    bool shouldStop = false;
};

Routine runAndReport(std::shared_ptr<EngineRoutine> progress, Routine steps) {
    // A handler often holds the handle, which would keep both for ever.
    const Finally release([&] { progress->dropHandlers(); });
    while (steps.advance(&progress->shouldStop)) {
        co_yield steps.current();
    }
    progress->end(!progress->shouldStop);
}

Routine waitFor(IRoutine routine) {
    while (routine.IsRunning()) {
        co_yield StepWait::nextFrame();
    }
}

} // namespace

Subscription RoutineProgress::addOnFinish(RoutineFinishedOrStopped handler) {
    _onFinish.push_back(std::make_shared<RoutineFinishedOrStopped>(std::move(handler)));
    // State and entry are both held weakly, so a subscription that is kept for long keeps no
    // handler alive. Once the entry is gone, erasing finds no match.
    return Subscription([weak = weak_from_this(), entry = std::weak_ptr(_onFinish.back())] {
        if (const auto self = weak.lock()) {
            std::erase(self->_onFinish, entry.lock());
        }
    });
}

void RoutineProgress::end(bool finished) {
    _state = finished ? RoutineState::Finished : RoutineState::Stopped;
    // The state is set and the list emptied before the first call, so a handler may call
    // `OnComplete` again: it is answered at once and does not disturb this loop.
    for (const auto& handler : std::exchange(_onFinish, {})) {
        (*handler)(finished);
    }
}

void RoutineProgress::dropHandlers() {
    const auto released = std::exchange(_onFinish, {});
}

Subscription IRoutine::OnComplete(RoutineFinishedOrStopped onFinish) const {
    if (IsRunning()) {
        return _progress->addOnFinish(std::move(onFinish));
    }
    // A default handle has no state object and counts as finished, so its handler gets true.
    onFinish(state() == RoutineState::Finished);
    return Subscription::Empty();
}

Future<bool> IRoutine::ToFuture() const {
    const Promise<bool> promise;
    OnComplete([promise](bool finished) { promise.Complete(finished); });
    return promise.future();
}

IRoutine::operator Routine() const {
    return waitFor(*this);
}

IRoutine StartEngineRoutine(Component& behaviour, Routine steps) {
    const auto progress = std::make_shared<EngineRoutine>();
    behaviour.startRoutine(runAndReport(progress, std::move(steps)));
    return IRoutine(progress);
}

} // namespace dv::kit
