#pragma once

// What the two places that open the character editor's window share: the location's HUD and the main menu.

#include "game/character_editor/screen.h"

namespace dv::game {

/// How many slots the editor offers where nothing else is configured.
constexpr std::uint32_t DEFAULT_CHARACTER_SLOTS = 3;

/// One entry of the clothes settings' forms, ready for the editor: its template, its form and the look of a new
/// character of it. None, after an error in the log, when the template or the form does not load.
Option<CharacterFormDataResolved> ResolveCharacterForm(const CharacterEditorFormDataWithCharacterRef& entry,
                                                       const ClothesSettingsInit& clothesSettings,
                                                       IBundleCache& bundleCache, ITemplatesCache& templatesCache);
/// Every form that resolves, in the order of the clothes settings.
std::vector<CharacterFormDataResolved> ResolveCharacterForms(const ClothesSettingsInit& clothesSettings,
                                                             IBundleCache& bundleCache,
                                                             ITemplatesCache& templatesCache);

/// Gives a character that an action has just spawned a random look of the form, once the clothing has loaded.
Task<> RandomizeSpawnedCharacter(Handle<SpineCharacter> character, Handle<Asset> formAsset, CommonArgs commonArgs);

/// What the window works with besides its caller's arguments.
CharacterEditorUIInit::Services WindowServices(const ClothesSettingsInit& clothesSettings,
                                               std::shared_ptr<const ClothesCatalogue> catalogue,
                                               IBundleCache& bundleCache, ITemplatesCache& templatesCache);

} // namespace dv::game
