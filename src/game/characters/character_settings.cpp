/*
 * Registers the settings' fields under their authored names and prepares both action lists for the
 * audio of the current location. The stored audio handle is what tells a repeated call from a new
 * location.
 */
#include "game/characters/character_settings.h"

#include "core/types/type_builder.h"
#include "game/audio/audio_manager.h"
#include "game/zones/zone_type.h"

namespace dv::game {

void SpineCharacterSettings::describe(TypeBuilder<SpineCharacterSettings>& type) {
    using Settings = SpineCharacterSettings;
    type.field("_isWetBoolAsset", &Settings::_isWetBoolAsset);
    type.field("_towelZoneType", &Settings::_towelZoneType);
    type.field("_onIsWetActions", &Settings::_onIsWetActions);
    type.field("_onTowelStartActions", &Settings::_onTowelStartActions);
    type.field("_secondsUntilAutomaticallyDry", &Settings::_secondsUntilAutomaticallyDry);
}

void SpineCharacterSettings::InitIfNeeded(AudioManagerInit& audio) {
    // The exchange stores the new audio and compares the old one, so a second character with the
    // same audio changes nothing.
    if (std::exchange(_initializedWith, audio) != &audio) {
        _onIsWetActions.InitializeWithAudio(audio);
        _onTowelStartActions.InitializeWithAudio(audio);
    }
}

} // namespace dv::game
