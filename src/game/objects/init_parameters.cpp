#include "game/objects/init_parameters.h"

#include "core/reactive/zip.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/room_editor/room_editor_state.h"

namespace dv::game {

RxVal<bool> PostLoadInitCommonArgs::roomEditorIsOpenRx() const {
    const auto& editor = initParameters->roomEditorStateForThisLocation;
    return editor ? editor->isOpen() : _neverOpen;
}

} // namespace dv::game
