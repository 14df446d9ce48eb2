/*
 * Adds the start-up component and the holder of the services' data to the type registry.
 */
#include "core/types/type_registry.h"
#include "services/bootstrap/services_bootstrap.h"
#include "services/bootstrap/services_data.h"

namespace dv::services {

void registerBootstrapTypes(TypeRegistry& types) {
    types.add<Services>("Services");
    types.add<ServicesData>("ServicesData");
}

} // namespace dv::services
