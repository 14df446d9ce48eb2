/*
 * Enters three localization types in the type registry, each under a string that equals its class
 * name.
 */
#include "core/types/type_registry.h"
#include "services/localization/language_manager.h"
#include "services/localization/localized_components.h"

namespace dv::services {

void registerLocalizationTypes(TypeRegistry& types) {
    types.add<LanguageManager>("LanguageManager");
    types.add<LocalizedSprite>("LocalizedSprite");
    types.add<LocalizedText>("LocalizedText");
}

} // namespace dv::services
