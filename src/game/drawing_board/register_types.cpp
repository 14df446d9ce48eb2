/*
 * Registers the board's types and actions, and ties the DrawingBoard kind of save data to the
 * function that reads it from JSON, which loading a saved board depends on.
 */
#include "core/types/type_registry.h"
#include "game/drawing_board/drawing_board.h"

namespace dv::game {

void registerDrawingBoardActions(TypeRegistry& types);

void registerDrawingBoardTypes(TypeRegistry& types) {
    registerDrawingBoardActions(types);
    types.add<DrawingTool>("DrawingTool");
    types.add<DrawingBoardZones>("DrawingBoardZones");
    types.add<DrawingBoard>("DrawingBoard");
    types.add<DrawingBoardForwarder>("DrawingBoardForwarder");
    SaveDataConverter::add(SaveDataType::DrawingBoard, DrawingBoardSaveData::ReadFromJObject);
}

} // namespace dv::game
