/*
 * Makes `ObjectsDisplay` known to the type registry under its own name.
 */
#include "core/types/type_registry.h"
#include "game/objects_display/objects_display.h"

namespace dv::game {

void registerObjectsDisplayTypes(TypeRegistry& types) {
    types.add<ObjectsDisplay>("ObjectsDisplay");
}

} // namespace dv::game
