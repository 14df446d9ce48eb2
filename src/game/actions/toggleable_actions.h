#pragma once

#include "core/reactive/rx_ref.h"
#include "game/actions/triggered_actions.h"
#include "game/states/condition_records.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

class TriggeredToggleableActionsInit;

/// Two lists behind a switch: one runs when it goes on, the other when it goes off.
class TriggeredToggleableActions {
public:
    using Init = TriggeredToggleableActionsInit;

    static void describe(TypeBuilder<TriggeredToggleableActions>& type);

    /// The switch starts off. Keep the result beside this, which it refers to.
    Init Initialize(AudioManagerInit& audioManager);

private:
    friend class TriggeredToggleableActionsInit;

    TriggeredActions _forward;
    TriggeredActions _backward;
    StateToggleBool _stateToggle;
};

class TriggeredToggleableActionsInit {
public:
    TriggeredToggleableActionsInit(TriggeredToggleableActions& backing, AudioManagerInit& audioManager);

    RxVal<Option<IsToggleableEnabledCondition>> maybeIsClicked() const { return _maybeIsClicked; }

    /// Flips the switch and runs that direction's list, unless either list is still playing.
    Task<InvocationResult> ToggleAction(const PostLoadInitCommonArgs& commonArgs, bool isImmediate,
                                        bool needToWaitForPreviousRunToRunAgain);
    /// The same, unless the switch stands that way already.
    Task<InvocationResult> InvokeSpecificAction(bool isForward, const PostLoadInitCommonArgs& commonArgs,
                                                bool isImmediate);

private:
    bool isEnabled() const;

    TriggeredToggleableActions* _backing;
    RxRef<Option<IsToggleableEnabledCondition>> _maybeIsClicked;
};

} // namespace dv::game
