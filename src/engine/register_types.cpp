#include "engine/register_types.h"

namespace dv::engine {

void registerAnimationTypes(TypeRegistry& types);
void registerAssetTypes(TypeRegistry& types);
void registerRenderTypes(TypeRegistry& types);
void registerSceneTypes(TypeRegistry& types);
void registerTextTypes(TypeRegistry& types);

void registerTypes(TypeRegistry& types) {
    registerAnimationTypes(types);
    registerAssetTypes(types);
    registerRenderTypes(types);
    registerSceneTypes(types);
    registerTextTypes(types);
}

} // namespace dv::engine
