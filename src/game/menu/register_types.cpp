/*
 * Enters two menu types into the registry it is given, each under its class name.
 */
#include "core/types/type_registry.h"
#include "game/menu/floor_button.h"
#include "game/menu/menu_controller.h"

namespace dv::game {

void registerMenuTypes(TypeRegistry& types) {
    types.add<FloorButton>("FloorButton");
    types.add<MenuFlooredController>("MenuFlooredController");
}

} // namespace dv::game
