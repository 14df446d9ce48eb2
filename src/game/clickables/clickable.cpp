/*
 * Turns a tap into a run of actions. InvokeAction refuses while a run is going on; otherwise it
 * announces the tap and hands over to runActions or, when a key blocks it, runs the blocked list
 * and still answers false. runActions goes through the pinned actions in order and keeps
 * _isPlaying, which the next tap looks at through AreTriggerActionsRunning.
 */
#include "game/clickables/clickable.h"

#include "core/types/type_builder.h"
#include "game/actions/action_steps.h"
#include "game/actions/giving.h"
#include "game/objects/interactable_object.h"

namespace dv::game {

void Clickable::describe(TypeBuilder<Clickable>& type) {
    type.field("actions", &Clickable::_actions).notNull();
    type.field("_maybeBlockedActions", &Clickable::_maybeBlockedActions);
    type.field("_allowClickingThroughWhenDragging", &Clickable::_allowClickingThroughWhenDragging);
}

void Clickable::Initialize(InteractableObjectBaseInit& init) {
    InitializeWithAudio(init.audio());
}

void Clickable::InitializeWithAudio(AudioManagerInit& audio) {
    InitializeActions(_actions, audio);
    _isInitialized = true;
    if (_maybeBlockedActions) {
        _maybeBlockedActions->InitializeWithAudio(audio);
    }
}

void Clickable::InitializeActions(const Actions& actions, AudioManagerInit& audio) {
    std::vector<Pin<ITriggeredActionCommon>> pins;
    for (const Owned<TriggeredAction>& action : actions) {
        pins.emplace_back(action.handle());
    }
    initializeActions(pins, audio);
}

std::vector<Pin<TriggeredAction>> Clickable::pinned(const Actions& actions) {
    std::vector<Pin<TriggeredAction>> pins;
    for (const Owned<TriggeredAction>& action : actions) {
        if (action) {
            pins.emplace_back(action.handle());
        }
    }
    return pins;
}

// Blockers are a set of keys, so blocking twice under one key needs one release, while with keys A
// and B held, releasing A still leaves the clickable blocked by B.
void Clickable::SetBlockedState(const std::string& objectId, bool blocked) {
    blocked ? Disable(objectId) : Enable(objectId);
}

bool Clickable::AreTriggerActionsRunning() const {
    return _isPlaying || (_maybeBlockedActions && _maybeBlockedActions->isPlaying());
}

Task<bool> Clickable::InvokeAction(TriggerActionsParams args, ClickOptions options) {
    if (AreTriggerActionsRunning()) {
        co_return false;
    }
    if (canBeClicked() || options.force) {
        _onClick.Push();
        co_return co_await runActions(args, options, {});
    }
    if (_maybeBlockedActions) {
        co_await _maybeBlockedActions->InvokeAction(args, {.isImmediate = options.isImmediate});
    }
    co_return false;
}

Task<bool> Clickable::runActions(TriggerActionsParams args, ClickOptions options, AnyHandle maybeContextForLogging) {
    const bool waits = options.needToWaitForPreviousRunToRunAgain;
    if (_actions.empty() || (waits && _isPlaying)) {
        co_return false;
    }
    if (waits) {
        _isPlaying = !options.isImmediate;
    }
    // A run that waits clears the flag however it ends. One that doesn't wait leaves the flag as
    // it was, so it can't end the busy state of another run that is still going.
    const Finally done([&] { _isPlaying = _isPlaying && !waits; });

    // Null entries are dropped here, so index counts the actions that exist: a list of action,
    // null, action gives 0 and 1.
    const auto actions = pinned(_actions);
    for (std::size_t index = 0; index < actions.size() && !options.cancellationToken.isCancelled(); ++index) {
        const ActionRun run{.args = args, .isImmediate = options.isImmediate};
        tellOfGiving(actions, index, run);
        try {
            const Task<> action = actions[index]->OnTrigger(run);
            if (!options.isImmediate) {
                co_await action;
            }
        } catch (...) {
            reportActionFailure(*actions[index], index, maybeContextForLogging);
        }
    }
    co_return true;
}

} // namespace dv::game
