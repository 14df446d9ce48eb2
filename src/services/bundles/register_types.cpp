/*
 * Makes the scene settings asset known to the type registry by name.
 */
#include "core/types/type_registry.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::services {

void registerBundleTypes(TypeRegistry& types) {
    types.add<GameSceneSettings>("GameSceneSettings");
}

} // namespace dv::services
