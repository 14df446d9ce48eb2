/*
 * Registers the fader, the loader and the splash screen under literal names, which do not follow a
 * renamed class.
 */
#include "core/types/type_registry.h"
#include "services/screens/fader.h"
#include "services/screens/loader.h"
#include "services/screens/splash_screen.h"

namespace dv::services {

void registerScreenTypes(TypeRegistry& types) {
    types.add<Fader>("Fader");
    types.add<Loader>("Loader");
    types.add<SplashScreen>("SplashScreen");
}

} // namespace dv::services
