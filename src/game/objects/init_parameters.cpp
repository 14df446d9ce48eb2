#include "game/objects/init_parameters.h"

#include "core/reactive/zip.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/house/whole_floor.h"
#include "game/room_editor/room_editor_state.h"

namespace dv::game {

RxVal<bool> PostLoadInitCommonArgs::roomEditorIsOpenRx() const {
    const auto& editor = initParameters->roomEditorStateForThisLocation;
    return editor ? editor->isOpen() : _neverOpen;
}

RxVal<Handle<RoomEditorWholeFloor>> PostLoadInitCommonArgs::currentWholeFloorRx() const {
    const Handle<FloorManagerInit> floors = floorManager;
    if (!floors) {
        return RxValStatic(Handle<RoomEditorWholeFloor>());
    }
    return Zip(floors->currentFloorIndex(), initParameters->wholeFloorsRx,
               [floors](int index, const std::vector<Handle<RoomEditorWholeFloor>>& wholeFloors) {
                   Handle<RoomEditorWholeFloor> shown;
                   if (floors && index >= 0 && index < static_cast<int>(floors->floors().size())) {
                       const Floor& floor = floors->floors()[index]->backing();
                       for (const Handle<RoomEditorWholeFloor>& whole : wholeFloors) {
                           if (whole && &whole->floor() == &floor) {
                               shown = whole;
                           }
                       }
                   }
                   return shown;
               });
}

} // namespace dv::game
