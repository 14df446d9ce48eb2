/*
 * Fills a type registry by passing it to each area's own registration function in turn.
 */
#include "engine/register_types.h"

namespace dv::engine {

// These are declared here rather than through headers, so a signature that differs from its
// definition shows up only when linking. A new area needs a declaration here and a call below.
void registerAnimationTypes(TypeRegistry& types);
void registerAssetTypes(TypeRegistry& types);
void registerAudioTypes(TypeRegistry& types);
void registerCollisionTypes(TypeRegistry& types);
void registerParticleTypes(TypeRegistry& types);
void registerRenderTypes(TypeRegistry& types);
void registerSceneTypes(TypeRegistry& types);
void registerSkeletonTypes(TypeRegistry& types);
void registerTextTypes(TypeRegistry& types);
void registerTweenTypes(TypeRegistry& types);
void registerUiTypes(TypeRegistry& types);

void registerTypes(TypeRegistry& types) {
    registerAnimationTypes(types);
    registerAssetTypes(types);
    registerAudioTypes(types);
    registerCollisionTypes(types);
    registerParticleTypes(types);
    registerRenderTypes(types);
    registerSceneTypes(types);
    registerSkeletonTypes(types);
    registerTextTypes(types);
    registerTweenTypes(types);
    registerUiTypes(types);
}

} // namespace dv::engine
