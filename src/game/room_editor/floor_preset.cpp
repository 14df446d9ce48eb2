/*
 * Registers the preset's JSON text under the name "_json", the one field declared to the type
 * system here.
 */
#include "game/room_editor/floor_preset.h"

#include "core/types/type_builder.h"

namespace dv::game {

void RoomEditorFloorPreset::describe(TypeBuilder<RoomEditorFloorPreset>& type) {
    type.field("_json", &RoomEditorFloorPreset::_json);
}

} // namespace dv::game
