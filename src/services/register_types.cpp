/*
 * Fills one type registry for the whole services layer: the kit's types go in first, and then each
 * service area adds its own through a function defined elsewhere.
 */
#include "services/register_types.h"

#include "kit/register_types.h"

namespace dv::services {

// Declared here and not included from headers, so each definition must match in namespace, name
// and parameter. A mismatch shows up only when the program is linked.
void registerAdsTypes(TypeRegistry& types);
void registerConsoleTypes(TypeRegistry& types);
void registerDownloadTypes(TypeRegistry& types);
void registerBundleTypes(TypeRegistry& types);
void registerAppStateTypes(TypeRegistry& types);
void registerBootstrapTypes(TypeRegistry& types);
void registerFirstStartTypes(TypeRegistry& types);
void registerScreenTypes(TypeRegistry& types);
void registerPopupTypes(TypeRegistry& types);
void registerScreenElementTypes(TypeRegistry& types);
void registerBackButtonTypes(TypeRegistry& types);
void registerParentalGateTypes(TypeRegistry& types);
void registerGrownUpsTypes(TypeRegistry& types);
void registerPrivacyTypes(TypeRegistry& types);
void registerReviewTypes(TypeRegistry& types);
void registerLocalizationTypes(TypeRegistry& types);
void registerMoreAppsTypes(TypeRegistry& types);
void registerSoundTypes(TypeRegistry& types);
void registerAnalyticsTypes(TypeRegistry& types);
void registerRemoteConfigTypes(TypeRegistry& types);

// A new area needs a declaration above and a call here. If the call is forgotten, the program
// still builds, but the types of that area are absent from the registry.
void registerTypes(TypeRegistry& types) {
    kit::registerTypes(types);
    registerAdsTypes(types);
    registerConsoleTypes(types);
    registerDownloadTypes(types);
    registerBundleTypes(types);
    registerAppStateTypes(types);
    registerBootstrapTypes(types);
    registerFirstStartTypes(types);
    registerScreenTypes(types);
    registerPopupTypes(types);
    registerScreenElementTypes(types);
    registerBackButtonTypes(types);
    registerParentalGateTypes(types);
    registerGrownUpsTypes(types);
    registerPrivacyTypes(types);
    registerReviewTypes(types);
    registerLocalizationTypes(types);
    registerMoreAppsTypes(types);
    registerSoundTypes(types);
    registerAnalyticsTypes(types);
    registerRemoteConfigTypes(types);
}

} // namespace dv::services
