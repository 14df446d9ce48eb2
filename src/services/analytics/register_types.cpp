/*
 * Enters the analytics components in the type registry under their class names.
 * LocalAttributionService is included because, unlike the other local services, it is a component.
 */
#include "core/types/type_registry.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/attribution_service.h"
#include "services/analytics/zone_manager.h"

namespace dv::services {

void registerAnalyticsTypes(TypeRegistry& types) {
    types.add<AnalyticsManager>("AnalyticsManager");
    types.add<AnalyticsZoneReporter>("AnalyticsZoneReporter");
    types.add<LocalAttributionService>("LocalAttributionService");
    types.add<Zone>("Zone");
    types.add<ZoneManager>("ZoneManager");
}

} // namespace dv::services
