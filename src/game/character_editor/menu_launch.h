#pragma once

// The character editor as the main menu opens it, outside any location.

#include "game/character_editor/slots.h"
#include "game/menu/character_editor_launch.h"

namespace dv::game {

/// Builds the editor's stage and shows the editor; when it closes, writes the slots to the editor's file and gives the
/// menu back. What cannot be loaded is logged, and the menu comes back at once.
void LaunchCharacterEditorInMenu(const MenuCharacterEditorArgs& args);

/// The slot list with slot `idx` replaced, grown with empty slots where it is shorter.
CharactersState WithSlot(const CharactersState& state, int idx, const ICharacterSlotResult& result);
/// The editor's file from the menu's slot list: one entry for each slot, placed in no location. A slot that is empty
/// and `unknown` is written as not known, since the title cannot tell whether somebody stands under its ids.
void WriteMenuSlots(const CharactersState& state, const UnknownSlots& unknown = {});

} // namespace dv::game
