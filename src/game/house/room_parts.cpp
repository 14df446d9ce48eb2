/*
 * Fetches the house's set of part tests from the application's local storage.
 */
#include "game/house/room_parts.h"

#include "engine/loop/application.h"

namespace dv::game {

RoomEditorRoomParts& roomEditorRoomParts() {
    return app().local<RoomEditorRoomParts>();
}

} // namespace dv::game
