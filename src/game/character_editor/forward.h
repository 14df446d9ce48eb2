#pragma once

// The classes of the character editor's model. Start reading at form_data.h for what a form offers, editing_data.h for
// one opening of the editor, and slots.h for the characters that the player has made.

#include "game/characters/forward.h"

namespace dv::game {

class CharacterEditorColorMemory;
class CharacterEditorFormData;
class CharacterEditorFormDataWithCharacterRef;
class CharacterEditorHistory;
class CharacterEditorInstance;
class CharacterEditorItemId;
class CharacterEditorSaveFile;
class CharactersState;
class ClothesCatalogue;
class ICharacterEditorFormItemPreview;
class ICharacterSlotAccordingToCharEditorSaveFile;
class ICharacterSlotAccordingToThisScene;
class ICharacterSlotResult;
class IItemsToShow;
class SpineCharacterForwarder;
class SpineCharacterVoicesAsset;
class TovoSpineAnimationSkinAsset;
class TovoSpineAnimationSkinPartsSubGroup;
class TovoSpineBoolAsset;
class TovoSpineEnumCaseAsset;
class TovoSpineEnumTypeAsset;
class CharacterSaveData;
struct CharacterEditorHistoryEntry;
struct CharacterEditorSaveData;
struct CharacterEditorSaveDataResolved;
struct CharacterEditorSaveEntry;
struct CharacterFormDataResolved;
struct TovoSpineFloat;

// Defined by the editor's screen.
class CharacterEditorPaletteData;
class ItemButtonData;
struct ShowWindowArgs;

} // namespace dv::game
