/*
 * Makes `FollowingArm` known to the type registry under its own name.
 */
#include "core/types/type_registry.h"
#include "game/following_arm/following_arm.h"

namespace dv::game {

void registerFollowingArmTypes(TypeRegistry& types) {
    types.add<FollowingArm>("FollowingArm");
}

} // namespace dv::game
