#pragma once

#include "core/collections/serializable_dictionary.h"
#include "game/actions/triggered_actions.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

template <class A, class StateToggleA>
class StateToggleRizirizidInit;

/// A state toggle with a list of actions for each state: an authored member of a property.
///
///     "look": {"stateToggle": {"variants": ["news", "cartoon"], "elements": [...]}, "actions": {"news": [...]}}
template <class A, class StateToggleA>
class StateToggleRizirizid {
public:
    using Init = StateToggleRizirizidInit<A, StateToggleA>;

    static void describe(TypeBuilder<StateToggleRizirizid>& type) {
        type.field("_stateToggle", &StateToggleRizirizid::_stateToggle);
        type.field("_actions", &StateToggleRizirizid::_actions);
    }

    StateToggleRizirizid() = default;
    explicit StateToggleRizirizid(StateToggleA stateToggle) : _stateToggle(std::move(stateToggle)) {}

    StateToggleA& stateToggle() { return _stateToggle; }
    const StateToggleA& stateToggle() const { return _stateToggle; }
    bool hasStateToggles() const { return !_stateToggle.values().empty(); }

private:
    friend Init;

    StateToggleA _stateToggle;
    SerializableDictionary<A, TriggeredActions> _actions;
};

/// Runs one list at a time: each new run cancels the one before, and so does the end of the tracker.
class StateToggleActionRunner {
public:
    explicit StateToggleActionRunner(const ITracker& tracker);

    /// `actions` may be null. A list is set up before its first run.
    void run(TriggeredActions* actions, const TriggerActionsParams& args, bool isImmediate) const;

private:
    std::shared_ptr<CancellationSource> _cts = std::make_shared<CancellationSource>();
};

/// Every move, also to the same state again, cancels the list started before and starts that of the new state. It
/// refers to its configuration, which must stay where it is.
template <class A, class StateToggleA>
class StateToggleRizirizidInit {
public:
    using Backing = StateToggleRizirizid<A, StateToggleA>;

    StateToggleRizirizidInit(Backing& backing, const ITracker& tracker) : _backing(&backing), _runner(tracker) {}

    Backing& backing() const { return *_backing; }
    StateToggleA& stateToggle() const { return _backing->_stateToggle; }

    void DoTransition(const A& target, const ITracker& tracker, const TriggerActionsParams& args) {
        RunActions(target, args, false);
        stateToggle().DoTransition(target, tracker);
    }
    /// The caller takes the further steps, with `Update`.
    void DoTransitionManualUpdate(const A& target, const TriggerActionsParams& args) {
        RunActions(target, args, false);
        stateToggle().DoTransitionManualUpdate(target);
    }
    void SetInstant(const A& target, const TriggerActionsParams& args, bool force = false) {
        RunActions(target, args, true);
        stateToggle().SetInstant(target, force);
    }
    /// True while the transition goes on.
    bool Update() { return stateToggle().Update(); }

    void RunActions(const A& key, const TriggerActionsParams& args, bool isImmediate) {
        _runner.run(_backing->_actions.find(key), args, isImmediate);
    }

private:
    Backing* _backing;
    StateToggleActionRunner _runner;
};

using StateToggleStringRizirizid = StateToggleRizirizid<std::string, StateToggleString>;
using StateToggleAssetRizirizid = StateToggleRizirizid<Option<Handle<Asset>>, StateToggleAssetOpt<Asset>>;

} // namespace dv::game
