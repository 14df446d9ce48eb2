/*
 * Registers three support types from the pose headers in the type registry, each under its own
 * class name.
 */
#include "core/types/type_registry.h"
#include "game/poses/hand_support.h"
#include "game/poses/mouth_supports.h"

namespace dv::game {

void registerPoseTypes(TypeRegistry& types) {
    types.add<HandHeldSupport>("HandHeldSupport");
    types.add<EatingSupport>("EatingSupport");
    types.add<DrinkingSupport>("DrinkingSupport");
}

} // namespace dv::game
