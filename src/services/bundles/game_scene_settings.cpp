/*
 * Ties the serialized names of a location's scene address, room editor support and required
 * bundles to the private members that hold them.
 */
#include "services/bundles/game_scene_settings.h"

#include "core/types/type_builder.h"

namespace dv::services {

void GameSceneSettings::describe(TypeBuilder<GameSceneSettings>& type) {
    type.field("_sceneAddress", &GameSceneSettings::_sceneAddress);
    type.field("_supportsRoomEditor", &GameSceneSettings::_supportsRoomEditor);
    type.field("_bundlesRequired", &GameSceneSettings::_bundlesRequired);
}

} // namespace dv::services
