/*
 * Makes the garden's types known to the type registry by name, and its three kinds of save data to
 * the converter that reads them back.
 */
#include "core/types/type_registry.h"
#include "game/garden/bed_step_requirement.h"
#include "game/garden/garden_plant.h"
#include "game/garden/garden_zone.h"
#include "game/garden/gardening_step.h"
#include "game/garden/seed_bag.h"

namespace dv::game {

void registerGardenTypes(TypeRegistry& types) {
    types.add<GardeningStep>("GardeningStep");
    types.add<GardeningStepData>("GardeningStepData");
    types.add<GardeningStepEntry>("GardeningStepEntry");
    types.add<GardenZone>("GardenZone");
    types.add<GardenBedHolder>("GardenBedHolder");
    // The reader must be filed under the same `SaveDataType` that the saved object reports from
    // `GetDataType`, as `GardenSeedBagSaveData` does with `GardenSeedBag` below.
    SaveDataConverter::add(SaveDataType::GardenZone, GardenZoneSaveData::ReadFromJObject);
    types.add<GardenPlantSpawnData>("GardenPlantSpawnData");
    types.add<GardenPlant>("GardenPlant");
    types.add<GardenPlantFruits>("GardenPlantFruits");
    SaveDataConverter::add(SaveDataType::GardenPlant, GardenPlantSaveData::ReadFromJObject);
    types.add<GardenSeedBag>("GardenSeedBag");
    types.addKind<IRequirement, GardenBedStepRequirement>("GardenBedStepRequirement");
    SaveDataConverter::add(SaveDataType::GardenSeedBag, GardenSeedBagSaveData::ReadFromJObject);
}

} // namespace dv::game
