/*
 * Adds XRay and its nested spawn data to the type registry by name.
 */
#include "core/types/type_registry.h"
#include "game/x_ray/x_ray.h"

namespace dv::game {

void registerXRayTypes(TypeRegistry& types) {
    types.add<XRay::SpawnSkeletonData>("XRaySpawnSkeletonData");
    types.add<XRay>("XRay");
}

} // namespace dv::game
