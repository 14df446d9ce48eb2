#pragma once

#include "game/states/requirement.h"

namespace dv::game {

class GardeningStep;

/// Holds for a garden bed that stands at one of the listed steps, so that a guide or a state can tell a bare mound
/// from one that has a seed in it and waits for water. Any other object does not meet it.
struct GardenBedStepRequirement final : IRequirement {
    static void describe(TypeBuilder<GardenBedStepRequirement>& type);

    bool MeetsCondition(RequirementCheck& check) const override;

    std::vector<Handle<GardeningStep>> steps;
};

} // namespace dv::game
