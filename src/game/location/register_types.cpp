/*
 * Adds the location components to the type registry under string names, which do not follow when a
 * class is renamed.
 */
#include "core/types/type_registry.h"
#include "game/location/floor_fixer.h"
#include "game/location/game_controller.h"
#include "game/location/loading_screen.h"
#include "game/location/preloader.h"

namespace dv::game {

void registerLocationTypes(TypeRegistry& types) {
    types.add<FloorFixer>("FloorFixer");
    types.add<GameController>("GameController");
    types.add<LoadingScreen>("LoadingScreen");
    types.add<RizirizidPreloader>("RizirizidPreloader");
}

} // namespace dv::game
