#include "kit/register_types.h"

#include "engine/register_types.h"

namespace dv::kit {

void registerActionTypes(TypeRegistry& types);
void registerComponentTypes(TypeRegistry& types);
void registerMotionTypes(TypeRegistry& types);
void registerTransformTypes(TypeRegistry& types);
void registerTweeningTypes(TypeRegistry& types);

void registerTypes(TypeRegistry& types) {
    engine::registerTypes(types);
    registerActionTypes(types);
    registerComponentTypes(types);
    registerMotionTypes(types);
    registerTransformTypes(types);
    registerTweeningTypes(types);
}

} // namespace dv::kit
