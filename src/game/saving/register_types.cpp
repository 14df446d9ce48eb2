/*
 * Enters PackedObjectsJson in the given type registry under its own name.
 */
#include "core/types/type_registry.h"
#include "game/saving/packed_objects_json.h"

namespace dv::game {

void registerSavingTypes(TypeRegistry& types) {
    types.add<PackedObjectsJson>("PackedObjectsJson");
}

} // namespace dv::game
