/*
 * Instantiates the toggle templates for strings and assets, and runs a state's actions so that a
 * new run cancels the previous one.
 */
#include "game/states/state_toggles.h"

#include "game/objects/init_parameters.h"

namespace dv::game {

template class StateToggleRizirizid<std::string, StateToggleString>;
template class StateToggleRizirizidInit<std::string, StateToggleString>;
template class StateToggleRizirizid<Option<Handle<Asset>>, StateToggleAssetOpt<Asset>>;
template class StateToggleRizirizidInit<Option<Handle<Asset>>, StateToggleAssetOpt<Asset>>;

StateToggleActionRunner::StateToggleActionRunner(const ITracker& tracker) {
    // The shared pointer lets this cancel whichever source `run` stored last.
    tracker.Track([cts = _cts] { CancellationSource(*cts).cancel(); });
}

void StateToggleActionRunner::run(TriggeredActions* actions, const TriggerActionsParams& args, bool isImmediate) const {
    const CancellationSource source;
    // Comes before the null check, so a state without actions still stops the old list. The new
    // source is stored before the old is cancelled.
    std::exchange(*_cts, source).cancel();
    if (!actions) {
        return;
    }
    if (args.commonArgs && !actions->isInitialized()) {
        actions->InitializeWithAudio(args.commonArgs->audioManager());
    }
    actions
        ->InvokeAction(
            args, {.isImmediate = isImmediate, .needToWaitForPreviousRunToRunAgain = false, .token = source.token()})
        .forget();
}

} // namespace dv::game
