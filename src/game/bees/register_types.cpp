/*
 * Adds the hive, the bee controller and the single bee to the type registry.
 */
#include "core/types/type_registry.h"
#include "game/bees/bees.h"

namespace dv::game {

void registerBeeTypes(TypeRegistry& types) {
    types.add<BeeHiveBuilding>("BeeHiveBuilding");
    types.add<BeeMovementController>("BeeMovementController");
    types.add<SingleBee>("SingleBee");
}

} // namespace dv::game
