/*
 * Makes the spawner creatable by type name and ties its save data type to the matching reader.
 */
#include "core/types/type_registry.h"
#include "game/premium/premium_item_spawner.h"

namespace dv::game {

void registerPremiumTypes(TypeRegistry& types) {
    types.add<PremiumItemSpawner>("PremiumItemSpawner");
    SaveDataConverter::add(SaveDataType::PremiumSpawner, PremiumItemSpawnerSaveData::ReadFromJObject);
}

} // namespace dv::game
