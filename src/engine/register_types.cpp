#include "engine/register_types.h"

namespace dv::engine {

void registerAnimationTypes(TypeRegistry& types);
void registerAssetTypes(TypeRegistry& types);
void registerSceneTypes(TypeRegistry& types);

void registerTypes(TypeRegistry& types) {
    registerAnimationTypes(types);
    registerAssetTypes(types);
    registerSceneTypes(types);
}

} // namespace dv::engine
