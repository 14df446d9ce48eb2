/*
 * Adds the types of the privacy pages and the intro's privacy popup to the type registry, each
 * under a text that equals its class name, which must stay unique there.
 */
#include "core/types/type_registry.h"
#include "services/privacy/intro_privacy.h"
#include "services/privacy/privacy_section.h"

namespace dv::services {

void registerPrivacyTypes(TypeRegistry& types) {
    types.add<IntroPrivacyPolicyButton>("IntroPrivacyPolicyButton");
    types.add<IntroPrivacyPopup>("IntroPrivacyPopup");
    types.add<PopupPageBoxGroupSimple>("PopupPageBoxGroupSimple");
    types.add<PrivacyPolicyPage>("PrivacyPolicyPage");
    types.add<PrivoPrivacySection>("PrivoPrivacySection");
    types.add<PrivoSeal>("PrivoSeal");
    types.add<PrivoSectionText>("PrivoSectionText");
}

} // namespace dv::services
