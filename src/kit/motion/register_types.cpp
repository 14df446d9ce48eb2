/*
 * Adds three motion components to the type registry it is given, each under a string spelled like
 * its class.
 */
#include "core/types/type_registry.h"
#include "kit/motion/gyro_parallax.h"
#include "kit/motion/physics_center_rect.h"
#include "kit/motion/shear_transform.h"

namespace dv::kit {

void registerMotionTypes(TypeRegistry& types) {
    types.add<GyroParallaxed>("GyroParallaxed");
    types.add<PhysicsCenterRect>("PhysicsCenterRect");
    types.add<ShearTransform>("ShearTransform");
}

} // namespace dv::kit
