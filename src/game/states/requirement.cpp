/*
 * Evaluates a list of requirements on one object, passing the same check through them so that the
 * apply types they read add up to one answer.
 */
#include "game/states/requirement.h"

#include "core/types/described.h"
#include "core/values/unmatched_case.h"

namespace dv::game {

Owned<IRequirement> IRequirement::DeepCopy() const {
    return deepCopyObject(*this);
}

Option<ActionApplyType>
RequirementsUtils::CompareConditionsAndRequirementsStatic(IConditions& current, Requirements stateRequirements,
                                                          bool useOrLogic, const SnapperOverride& tempSnapperOverride,
                                                          bool isInitialized) {
    RequirementCheck check{current, tempSnapperOverride, isInitialized};
    const auto isMet = [&](const Owned<IRequirement>& requirement) {
        if (!requirement) {
            throw UnmatchedCase("null");
        }
        return requirement->MeetsCondition(check);
    };
    const bool holds =
        useOrLogic ? std::ranges::any_of(stateRequirements, isMet) : std::ranges::all_of(stateRequirements, isMet);
    // Under `useOrLogic`, if the first requirement reads an immediate record but fails and the
    // second holds, the change is still immediate.
    return holds ? Some(check.actionApplyType) : None;
}

} // namespace dv::game
