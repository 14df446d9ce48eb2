/*
 * Adds the keeper components to the type registry, each under its own class name.
 */
#include "core/types/type_registry.h"
#include "kit/transforms/keepers.h"

namespace dv::kit {

void registerTransformTypes(TypeRegistry& types) {
    types.add<KeepRotationAsIdentity>("KeepRotationAsIdentity");
    types.add<KeepScaleIdentity>("KeepScaleIdentity");
    types.add<KeepScalePositive>("KeepScalePositive");
}

} // namespace dv::kit
