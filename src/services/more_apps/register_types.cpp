/*
 * Enters the banner, its variant, the eye blinkers and the concrete tweeners in the type registry
 * under their class names. UITweenerMoreApps is not among them: it has a pure virtual method, so
 * it cannot be created itself.
 */
#include "core/types/type_registry.h"
#include "services/more_apps/banner_tweens.h"
#include "services/more_apps/more_apps_banner.h"

namespace dv::services {

void registerMoreAppsTypes(TypeRegistry& types) {
    types.add<EyesBlinker>("EyesBlinker");
    types.add<EyesBlinker2>("EyesBlinker2");
    types.add<MoreAppsBanner>("MoreAppsBanner");
    types.add<MoreAppsBannerVariant>("MoreAppsBannerVariant");
    types.add<TweenAnchorMoreApps>("TweenAnchorMoreApps");
    types.add<TweenLocalRotationMoreApps>("TweenLocalRotationMoreApps");
    types.add<TweenRotationBaseMoreApps>("TweenRotationBaseMoreApps");
    types.add<TweenRotationMoreApps>("TweenRotationMoreApps");
}

} // namespace dv::services
