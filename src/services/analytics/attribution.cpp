/*
 * Brings up the attribution service from its resource template and forwards advert revenue to it.
 */
#include "services/analytics/attribution.h"

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "services/analytics/attribution_service.h"

namespace dv::services {

AttributionManager::AttributionManager() {
    SceneObject& object = instantiate(*assets().loadResource<SceneObject>("Attribution"));
    _service = object.requireComponent<IAttributionService>();
    // Comes before any revenue can be reported, since the constructor has not returned yet.
    _service->limitDataSharing();
    // The service lives on this object, and _service is only a handle to it, so it has to survive
    // scene changes.
    object.keepAcrossScenes();
}

void AttributionManager::ReportAdRevenue(const std::string& adPlatform, const std::string& adNetwork,
                                         const std::string& currency, double revenue) {
    _service->reportAdRevenue({adPlatform, adNetwork, currency, revenue});
}

} // namespace dv::services
