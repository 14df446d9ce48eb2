/*
 * Decides whether the object under check is a garden bed that stands at one of the listed steps.
 */
#include "game/garden/bed_step_requirement.h"

#include "core/types/type_registry.h"
#include "game/garden/garden_zone.h"
#include "game/garden/gardening_step.h"
#include "game/states/conditions.h"

namespace dv::game {

void GardenBedStepRequirement::describe(TypeBuilder<GardenBedStepRequirement>& type) {
    type.field("_steps", &GardenBedStepRequirement::steps);
}

bool GardenBedStepRequirement::MeetsCondition(RequirementCheck& check) const {
    // The cast gives null for a missing object as well as for another kind, so both fail.
    const auto* bed = dynamic_cast<const GardenZoneInit*>(check.current.interactableObject().get());
    if (!bed) {
        return false;
    }
    // Steps are the same when their names are.
    const auto current = bed->currentStep().backing().name();
    // Null entries are skipped, and an empty list is met by no bed.
    for (const Handle<GardeningStep>& step : steps) {
        if (step && step->name() == current) {
            return true;
        }
    }
    return false;
}

} // namespace dv::game
