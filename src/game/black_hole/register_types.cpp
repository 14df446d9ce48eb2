/*
 * Adds the black hole and its object spawner to a type registry, by name.
 */
#include "core/types/type_registry.h"
#include "game/black_hole/black_hole.h"

namespace dv::game {

void registerBlackHoleTypes(TypeRegistry& types) {
    types.add<BlackHoleObjectSpawner>("BlackHoleObjectSpawner");
    types.add<BlackHole>("BlackHole");
}

} // namespace dv::game
