/*
 * Registers the two fields of a baseboard by name with the type builder, on top of what its
 * component base describes.
 */
#include "game/room_editor/wall_parts.h"

#include "core/types/type_builder.h"
#include "game/room_editor/paintable.h"

namespace dv::game {

void RoomEditorBaseboard::describe(TypeBuilder<RoomEditorBaseboard>& type) {
    type.base<Component>();
    type.field("_paintable", &RoomEditorBaseboard::_paintable);
    type.field("_wallPaintOffsetUvY", &RoomEditorBaseboard::_wallPaintOffsetUvY);
}

} // namespace dv::game
