#include "services/register_types.h"

#include "kit/register_types.h"

namespace dv::services {

void registerBundleTypes(TypeRegistry& types);
void registerAppStateTypes(TypeRegistry& types);
void registerBootstrapTypes(TypeRegistry& types);
void registerFirstStartTypes(TypeRegistry& types);
void registerScreenTypes(TypeRegistry& types);
void registerSoundTypes(TypeRegistry& types);
void registerAnalyticsTypes(TypeRegistry& types);
void registerRemoteConfigTypes(TypeRegistry& types);

void registerTypes(TypeRegistry& types) {
    kit::registerTypes(types);
    registerBundleTypes(types);
    registerAppStateTypes(types);
    registerBootstrapTypes(types);
    registerFirstStartTypes(types);
    registerScreenTypes(types);
    registerSoundTypes(types);
    registerAnalyticsTypes(types);
    registerRemoteConfigTypes(types);
}

} // namespace dv::services
