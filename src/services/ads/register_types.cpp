/*
 * Registers the promotion list, the promotion screen and the video player with the type registry,
 * under their class names.
 */
#include "core/types/type_registry.h"
#include "services/ads/promotion_screen.h"

namespace dv::services {

void registerAdsTypes(TypeRegistry& types) {
    types.add<CrossPromoteAddDataProvider>("CrossPromoteAddDataProvider");
    types.add<CrossPromoteBundleVideo>("CrossPromoteBundleVideo");
    types.add<VideoPlayer>("VideoPlayer");
}

} // namespace dv::services
