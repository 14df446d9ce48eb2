/*
 * Adds the drawing tool to the caller's registry under its class name.
 */
#include "core/types/type_registry.h"
#include "game/drawing/drawing_tool.h"

namespace dv::game {

void registerDrawingTypes(TypeRegistry& types) {
    types.add<DrawingTool>("DrawingTool");
}

} // namespace dv::game
