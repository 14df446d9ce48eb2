/*
 * Registers the snail race's controller under its name in the type registry.
 */
#include "core/types/type_registry.h"
#include "game/snail_race/snail_race.h"

namespace dv::game {

void registerSnailRaceTypes(TypeRegistry& types) {
    types.add<SnailRaceController>("SnailRaceController");
}

} // namespace dv::game
