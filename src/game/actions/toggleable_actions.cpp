/*
 * Keeps an on/off state in a reactive value and runs one of two action lists when it changes. The
 * constructor puts everything to off, ToggleAction does the flip, and InvokeSpecificAction calls
 * it only when the wanted direction differs from the present one. The lists and the
 * StateToggleBool stay in the backing object, which is reached by pointer and so must outlive the
 * Init and keep its address.
 */
#include "game/actions/toggleable_actions.h"

#include "core/types/type_builder.h"

namespace dv::game {

void TriggeredToggleableActions::describe(TypeBuilder<TriggeredToggleableActions>& type) {
    type.field("_forward", &TriggeredToggleableActions::_forward);
    type.field("_backward", &TriggeredToggleableActions::_backward);
    type.field("_stateToggle", &TriggeredToggleableActions::_stateToggle);
}

TriggeredToggleableActionsInit TriggeredToggleableActions::Initialize(AudioManagerInit& audioManager) {
    return {*this, audioManager};
}

// The first value is marked ImmediateInitialState, which tells it apart from a later flip, marked
// Immediate or OverTime.
TriggeredToggleableActionsInit::TriggeredToggleableActionsInit(TriggeredToggleableActions& backing,
                                                               AudioManagerInit& audioManager)
    : _backing(&backing),
      _maybeIsClicked(Some(IsToggleableEnabledCondition{false, ActionApplyType::ImmediateInitialState})) {
    backing._forward.InitializeWithAudio(audioManager);
    backing._backward.InitializeWithAudio(audioManager);
    backing._stateToggle.SetInstant(false);
}

bool TriggeredToggleableActionsInit::isEnabled() const {
    // An empty option counts as off.
    return _maybeIsClicked.value().Map(&IsToggleableEnabledCondition::enabled).GetOrElse(false);
}

Task<InvocationResult> TriggeredToggleableActionsInit::ToggleAction(const PostLoadInitCommonArgs& commonArgs,
                                                                    bool isImmediate,
                                                                    bool needToWaitForPreviousRunToRunAgain) {
    if (_backing->_forward.isPlaying() || _backing->_backward.isPlaying()) {
        return Task<InvocationResult>::completed(InvocationResult::DidNotStart);
    }
    // The state changes before the list starts, so its actions already run with the switch in the
    // new position. This holds for an empty list too: the switch flips although the result is
    // DidNotStart.
    const bool enabled = !isEnabled();
    _maybeIsClicked.setValue(Some(
        IsToggleableEnabledCondition{enabled, isImmediate ? ActionApplyType::Immediate : ActionApplyType::OverTime}));
    _backing->_stateToggle.SetInstant(enabled);
    TriggeredActions& list = enabled ? _backing->_forward : _backing->_backward;
    return list.InvokeAction(commonArgs, {.isImmediate = isImmediate,
                                          .needToWaitForPreviousRunToRunAgain = needToWaitForPreviousRunToRunAgain});
}

Task<InvocationResult> TriggeredToggleableActionsInit::InvokeSpecificAction(bool isForward,
                                                                            const PostLoadInitCommonArgs& commonArgs,
                                                                            bool isImmediate) {
    // With the switch off, isForward true turns it on and runs _forward, while isForward false
    // returns DidNotStart.
    return isEnabled() == isForward ? Task<InvocationResult>::completed(InvocationResult::DidNotStart)
                                    : ToggleAction(commonArgs, isImmediate, true);
}

} // namespace dv::game
