/*
 * Finds which pair of requirements applies to a state and passes the choice on to the kind's own
 * `apply`. Evaluation goes from FindCurrentStateAndApplyIt through FindCurrentState to the
 * comparison of each pair, while applying by index or by default skips the comparison.
 */
#include "game/states/object_state.h"

namespace dv::game {

void RequirementDataPairBase::describe(TypeBuilder<RequirementDataPairBase>& type) {
    type.field("_stateRequirements", &RequirementDataPairBase::_stateRequirements).notNull();
    type.field("_useOrLogic", &RequirementDataPairBase::_useOrLogic);
}

std::string RequirementDataPairBase::stateRequirementsLabel() const {
    return format("State Requirements (`{}` logic)", _useOrLogic ? "OR" : "AND");
}

Option<ActionApplyType> RequirementDataPairBase::CompareConditionsAndRequirements(
    IConditions& conditions, const SnapperOverride& tempSnapperOverride, bool isInitialized) const {
    return RequirementsUtils::CompareConditionsAndRequirementsStatic(conditions, _stateRequirements, _useOrLogic,
                                                                     tempSnapperOverride, isInitialized);
}

void IObjectState::describe(TypeBuilder<IObjectState>& type) {
    type.field("_devTitle", &IObjectState::_devTitle);
}

IObjectState::Choice IObjectState::FindCurrentState(IConditions& conditions, const SnapperOverride& tempSnapperOverride,
                                                    bool isInitialized) const {
    // The order of the pairs is their priority: when pairs 1 and 2 both hold, 1 is returned and 2
    // is not compared.
    for (int index = 0; index < pairCount(); ++index) {
        if (const auto applyType =
                pairAt(index).CompareConditionsAndRequirements(conditions, tempSnapperOverride, isInitialized)) {
            return {index, *applyType};
        }
    }
    // No index means the default state, with OverTime as its apply type.
    return {};
}

void IObjectState::FindCurrentStateAndApplyIt(IConditions& conditions, const StateContext& context,
                                              bool isInitialCall) {
    // The first call also compares as if initialized; it differs just in the apply type, so a pair
    // that answers OverTime still takes effect at once.
    const Choice choice = FindCurrentState(conditions, None, true);
    apply({context, choice.index, isInitialCall ? ActionApplyType::ImmediateInitialState : choice.actionApplyType});
}

void IObjectState::ApplyStateAtIdx(int index, const StateContext& context) {
    // The index may come from a save. With 3 pairs, 0 to 2 are applied, while -1 or 3 changes
    // nothing.
    if (index >= 0 && index < pairCount()) {
        apply({context, index, ActionApplyType::Immediate});
    }
}

void IObjectState::ApplyDefaultState(const StateContext& context) {
    apply({context, None, ActionApplyType::ImmediateInitialState});
}

void IObjectState::CallActionOnAllRequirements(
    const std::function<void(IRequirement&, int pair, int index)>& action) const {
    for (int pair = 0; pair < pairCount(); ++pair) {
        int index = 0;
        for (const Owned<IRequirement>& requirement : pairAt(pair).stateRequirements()) {
            if (requirement) {
                action(*requirement, pair, index);
            }
            // Empty entries count too, so the reported index is the position in the list.
            ++index;
        }
    }
}

} // namespace dv::game
