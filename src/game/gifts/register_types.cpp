/*
 * Registers the gift spawner as a type, under its class name.
 */
#include "core/types/type_registry.h"
#include "game/gifts/gift_spawner.h"

namespace dv::game {

void registerGiftTypes(TypeRegistry& types) {
    types.add<ChristmasGiftSpawner>("ChristmasGiftSpawner");
}

} // namespace dv::game
