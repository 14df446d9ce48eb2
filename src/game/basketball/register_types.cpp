/*
 * Adds the basketball game to the type registry under its type name.
 */
#include "core/types/type_registry.h"
#include "game/basketball/basketball_game.h"

namespace dv::game {

void registerBasketballTypes(TypeRegistry& types) {
    types.add<BasketballGame>("BasketballGame");
}

} // namespace dv::game
