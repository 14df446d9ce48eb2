#pragma once

// The character editor as the main menu opens it, outside any location.

#include "game/character_editor/slots.h"
#include "game/menu/character_editor_launch.h"

#include <set>

namespace dv::game {

/// Builds the editor's stage and shows the editor; when it closes, writes the slots to the editor's file and gives the
/// menu back. What cannot be loaded is logged, and the menu comes back at once.
void LaunchCharacterEditorInMenu(const MenuCharacterEditorArgs& args);

/// The slot list with slot `idx` replaced, grown with empty slots where it is shorter.
CharactersState WithSlot(const CharactersState& state, int idx, const ICharacterSlotResult& result);
/// Of the first `count` slots that the editor's file did not tell of, those under whose ids somebody stands in one of
/// the saves, of a location, the drawer or the wagon: the title cannot tell who she is, and a character made there
/// would take her ids and have her location destroy her, or give her the new one's look.
std::set<std::size_t> SlotsHeldInTheSaves(const UnknownSlots& unknown, std::size_t count);
/// The slot that a character made in slot `idx` goes into: that one, unless somebody stands under its ids in the saves,
/// and then the first empty slot under whose ids nobody does. None when there is no such slot.
Option<int> SlotForANewCharacter(const CharactersState& state, int idx, const std::set<std::size_t>& heldInTheSaves);
/// The editor's file from the menu's slot list: one entry for each slot, placed in no location. A slot that is empty
/// and `unknown` is written as not known, since the title cannot tell whether somebody stands under its ids.
void WriteMenuSlots(const CharactersState& state, const UnknownSlots& unknown = {});

} // namespace dv::game
