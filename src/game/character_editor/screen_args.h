#pragma once

// What a caller hands the character editor's window when it opens it.

#include "core/math/vector.h"
#include "core/reactive/rx_ref.h"
#include "game/character_editor/slots.h"

namespace dv::engine {
class UiRect;
}

namespace dv::game {

/// Replaces the state of one slot. The editor calls it when it saves or deletes a slot's character.
using SetCharacterSlot = std::function<void(int idx, const ICharacterSlotResult& result)>;

/// The arguments of one opening of the editor's window. The caller sizes the slot list before it opens the window.
struct ShowWindowArgs {
    /// Set inside a location, empty in the menu.
    CommonArgs inGameCommonArgs;
    RxVal<CharactersState> savedCharsRx;
    SetCharacterSlot setSlot;
    /// The full-screen world canvas of the location or the menu.
    Handle<UiRect> worldCanvasRt;
    Handle<Camera> worldSpaceCamera;
    RxVal<Vector2> worldSpaceCanvasSize;
    /// How many slots there are. The editor itself does not read it.
    RxVal<std::uint32_t> maxCharactersCountNowRx;

    const PostLoadInitCommonArgs* commonArgs() const { return inGameCommonArgs ? &*inGameCommonArgs : nullptr; }
};

} // namespace dv::game
