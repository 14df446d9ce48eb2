/*
 * Adds the house map's visual switch and the component that runs the configuration fetch to the
 * registry under their class names.
 */
#include "core/types/type_registry.h"
#include "services/remote_config/house_map_visuals_ab_test.h"
#include "services/remote_config/init_remote_config.h"

namespace dv::services {

void registerRemoteConfigTypes(TypeRegistry& types) {
    types.add<HouseMapVisualsABTest>("HouseMapVisualsABTest");
    types.add<InitRemoteConfig>("InitRemoteConfig");
}

} // namespace dv::services
