/*
 * Translates a room editor mode into the two other enums that depend on it, and throws for a value
 * that is no mode.
 */
#include "game/states/room_editor_modes.h"

#include "core/types/enum_values.h"
#include "core/values/unmatched_case.h"

namespace dv::game {

RoomEditorModeWithOpt ToOptEnum(RoomEditorMode mode) {
    // The cast below would accept any number, so unknown modes are stopped first.
    if (std::ranges::count(enumValues<RoomEditorMode>(), mode) == 0) {
        throw UnmatchedCase(mode);
    }
    // Mode 0 becomes 1, mode 1 becomes 2. Both enums must therefore keep the same order.
    return static_cast<RoomEditorModeWithOpt>(static_cast<int>(mode) + 1);
}

ObjectEnableDragFlags ToDragEnum(RoomEditorMode mode) {
    switch (mode) {
    case RoomEditorMode::Regular:
    case RoomEditorMode::PaintMode:
        return ObjectEnableDragFlags::RoomEditor;
    case RoomEditorMode::HiddenMenu:
    case RoomEditorMode::TransporterMode:
        return ObjectEnableDragFlags::RoomEditorHiddenCategory;
    case RoomEditorMode::EditorAllItemsMode:
        return ObjectEnableDragFlags::NonRoomEditor;
    case RoomEditorMode::WallEdit:
    case RoomEditorMode::AnalyticsZoneEdit:
    case RoomEditorMode::BackgroundEdit:
        return ObjectEnableDragFlags::None;
    }
    throw UnmatchedCase(mode);
}

} // namespace dv::game
