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
/// The slot that a character made in the empty slot `idx` is kept in, or None when no slot can keep one.
using SlotForANewCharacterIn = std::function<Option<int>(int idx)>;

/// The arguments of one opening of the editor's window. The caller sizes the slot list before it opens the window.
struct ShowWindowArgs {
    /// Set inside a location, empty in the menu.
    CommonArgs inGameCommonArgs;
    RxVal<CharactersState> savedCharsRx;
    SetCharacterSlot setSlot;
    /// Unset where every empty slot keeps the character made in it.
    SlotForANewCharacterIn slotForANewCharacter;
    /// The full-screen world canvas of the location or the menu.
    Handle<UiRect> worldCanvasRt;
    Handle<Camera> worldSpaceCamera;
    RxVal<Vector2> worldSpaceCanvasSize;
    /// How many slots there are. The editor itself does not read it.
    RxVal<std::uint32_t> maxCharactersCountNowRx;

    const PostLoadInitCommonArgs* commonArgs() const { return inGameCommonArgs ? &*inGameCommonArgs : nullptr; }
    /// Where a character made in the empty slot `idx` goes: that slot, unless the caller knows better.
    Option<int> SlotForANewCharacter(int idx) const {
        return slotForANewCharacter ? slotForANewCharacter(idx) : Some(idx);
    }
};

} // namespace dv::game
