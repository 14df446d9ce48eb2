/*
 * Connects the character editor to the rest of the game in one call. It first hands functions to
 * the hooks for opening, launching and recognising its characters, then enters the editor's types
 * in the given registry under text names. It keeps no state of its own.
 */
#include "core/types/type_registry.h"
#include "game/actions/world/character_randomizer.h"
#include "game/character_editor/editor_buttons.h"
#include "game/character_editor/hud_opener.h"
#include "game/character_editor/item_groups.h"
#include "game/character_editor/menu_launch.h"
#include "game/character_editor/openers.h"
#include "game/character_editor/save_file.h"
#include "game/character_editor/screen.h"
#include "game/character_editor/slots.h"
#include "game/character_editor/window.h"
#include "game/saving/save_file.h"

namespace dv::game {

void registerCharacterEditorTypes(TypeRegistry& types) {
    RegisterHudCharacterEditor(CharacterEditorHudOpener::Create);
    // The second argument is a function, so `wasEnteredOnce` is looked up when that function is
    // called, not at registration.
    RegisterMenuCharacterEditorLaunch(LaunchCharacterEditorInMenu,
                                      [] { return RxVal<bool>(CharacterEditorPrefs::wasEnteredOnce().rx()); });
    RegisterCharacterRandomizer(RandomizeSpawnedCharacter);
    RegisterSlotsAsPatientCharacters();
    // The slot check of the drawer's tab moves a slot's character to the drawer when the file says she lies there.
    RegisterSettledWhenLocationIsSetUp(CharacterEditorSaveFile::IsCharacterId);
    // The names are plain text, so renaming a C++ type leaves its string as it was, and the two
    // have to be kept in step by hand.
    types.add<CharacterEditorFormData>("CharacterEditorFormData");
    types.add<CharacterEditorUI>("CharacterEditorUI");
    types.add<CategoryButton>("CategoryButton");
    types.add<CharacterEditorColorButton>("CharacterEditorColorButton");
    types.add<ItemButton>("ItemButton");
    types.add<CharacterEditorSlider>("CharacterEditorSlider");
    types.add<CharacterEntryButton>("CharacterEntryButton");

    // These go in as kinds of `IItemsToShow`, under the nested name alone: `IItemsToShow::Slider`
    // becomes "Slider", distinct from "CharacterEditorSlider" above.
    types.addKind<IItemsToShow, IItemsToShow::SkinPartsGroup>("SkinPartsGroup");
    types.addKind<IItemsToShow, IItemsToShow::ClothingGroup>("ClothingGroup");
    types.addKind<IItemsToShow, IItemsToShow::ClothingMultiSlotGroup>("ClothingMultiSlotGroup");
    types.addKind<IItemsToShow, IItemsToShow::EnumVariable>("EnumVariable");
    types.addKind<IItemsToShow, IItemsToShow::OtherCharacterForm>("OtherCharacterForm");
    types.addKind<IItemsToShow, IItemsToShow::BoolVariable>("BoolVariable");
    types.addKind<IItemsToShow, IItemsToShow::Slider>("Slider");
    types.addKind<IItemsToShow, IItemsToShow::Emotions>("Emotions");

    types.add<ItemPreviewUsingIconData>("ItemPreviewUsingIconData");
    types.add<ItemPreviewUsingIconAndLabelData>("ItemPreviewUsingIconAndLabelData");
    types.add<ItemPreviewUsingSpineRigPannedData>("ItemPreviewUsingSpineRigPannedData");
    types.add<ItemPreviewUsingSpineRigCenteredData>("ItemPreviewUsingSpineRigCenteredData");
}

} // namespace dv::game
