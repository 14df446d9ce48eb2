/*
 * Enters the component types of the grown-ups section into the type registry, each under a fixed
 * name.
 */
#include "core/types/type_registry.h"
#include "services/grown_ups/grown_ups.h"
#include "services/grown_ups/social_button.h"

namespace dv::services {

void registerGrownUpsTypes(TypeRegistry& types) {
    types.add<GrownUps>("GrownUps");
    types.add<GrownUpsIcon>("GrownUpsIcon");
    types.add<SocialButton>("SocialButton");
}

} // namespace dv::services
