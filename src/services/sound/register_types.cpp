/*
 * Adds the sound controller and the sound manager to the type registry, under their class names.
 */
#include "core/types/type_registry.h"
#include "services/sound/audio_controller.h"
#include "services/sound/sound_manager.h"

namespace dv::services {

void registerSoundTypes(TypeRegistry& types) {
    types.add<AudioController>("AudioController");
    types.add<SoundManager>("SoundManager");
}

} // namespace dv::services
