/*
 * Registers the configuration, marker and toggle of the first-start effect with the type registry,
 * each under its own class name.
 */
#include "core/types/type_registry.h"
#include "services/first_start/first_start_screen_effect.h"

namespace dv::services {

void registerFirstStartTypes(TypeRegistry& types) {
    types.add<FirstStartScreenEffectConfig>("FirstStartScreenEffectConfig");
    types.add<FirstStartScreenEffectMarker>("FirstStartScreenEffectMarker");
    types.add<FirstStartScreenEffectToggle>("FirstStartScreenEffectToggle");
}

} // namespace dv::services
