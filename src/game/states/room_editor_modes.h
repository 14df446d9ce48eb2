#pragma once

#include "game/room_editor/room_editor_state.h"
#include "game/states/condition_records.h"

namespace dv::game {

// Both throw for a value that is no mode.

/// Never `None`.
RoomEditorModeWithOpt ToOptEnum(RoomEditorMode mode);
/// What may be dragged while the editor is in that mode.
ObjectEnableDragFlags ToDragEnum(RoomEditorMode mode);

} // namespace dv::game
