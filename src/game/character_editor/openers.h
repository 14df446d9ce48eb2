#pragma once

// What the two places that open the character editor's window share: the location's HUD and the main menu.

#include "game/character_editor/screen.h"

namespace dv::game {

/// How many slots the editor offers where nothing else is configured.
constexpr std::uint32_t DEFAULT_CHARACTER_SLOTS = 3;

/// Gives a character that an action has just spawned a random look of the form, once the clothing has loaded.
Task<> RandomizeSpawnedCharacter(Handle<SpineCharacter> character, Handle<Asset> formAsset, CommonArgs commonArgs);

/// What the window works with besides its caller's arguments. The characters it shows draw with `materials` and speak
/// through `audio`, where there is one.
CharacterEditorUIInit::Services WindowServices(const ClothesSettingsInit& clothesSettings,
                                               std::shared_ptr<const ClothesCatalogue> catalogue,
                                               IBundleCache& bundleCache, ITemplatesCache& templatesCache,
                                               Handle<SpineMaterialsCache> materials, Handle<AudioManagerInit> audio);

} // namespace dv::game
