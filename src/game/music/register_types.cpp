/*
 * Makes the three music classes known to the type registry by name, and gives the two players that
 * are saved their own readers.
 */
#include "core/types/type_registry.h"
#include "game/music/music_speaker.h"

namespace dv::game {

void registerMusicTypes(TypeRegistry& types) {
    types.add<MusicSpeaker>("MusicSpeaker");
    types.add<MusicStates>("MusicStates");
    types.add<AmbientSound>("AmbientSound");
    SerializedInteractableConverter::add(SerializedPropertyType::MusicSpeaker, MusicStateSaveData::ReadSpeaker);
    SerializedInteractableConverter::add(SerializedPropertyType::MusicStates, MusicStateSaveData::ReadStates);
}

} // namespace dv::game
