/*
 * Brings up the real services layer for tests, as far as the point where a game would take over.
 * `startServices` builds on `loadServicesWithoutGame`, whose preloader only keeps the hand-over,
 * and then steps the application until the configuration is fetched.
 */
#include "support/services/services_test.h"

#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/scene_files.h"
#include "engine/storage/preferences.h"
#include "engine/ui/event_system.h"
#include "services/register_types.h"
#include "services/remote_config/remote_config.h"
#include "services/screens/splash_screen.h"

namespace dv::test {

using namespace dv::services;

Handle<IdlePreloader> loadServicesWithoutGame() {
    app().local<TypeRegistry>().add<IdlePreloader>("IdlePreloader");
    // The type and this template must both be in place before the scene loads.
    assets().addFile("resources/RizirizidPreloader.template.json", R"({"IdlePreloader": {}})");
    loadScene("boot/boot");
    return app().scenes().component<IdlePreloader>();
}

GameHandOver startServices() {
    // Set before the load, so that the scene starts as on a later launch.
    preferences().SetBool("introPrivacyPopupShown", true);
    const GameHandOver handOver = *loadServicesWithoutGame()->handOver;
    SplashScreen::Instance()->sceneObject().setActive(false);
    handOver.eventSystem->setEnabled(true);

    // Stops early once the configuration is there; running out of frames does not throw.
    constexpr int MOST_FRAMES = 5;
    for (int frame = 0; frame < MOST_FRAMES && !RemoteConfig::instance().initialized().isCompleted(); ++frame) {
        app().step();
    }
    return handOver;
}

std::vector<LocalAnalyticsService::Event> analyticsEvents(std::string_view name) {
    return app().local<LocalAnalyticsService>().eventsNamed(name);
}

void ServicesTest::registerTypes(TypeRegistry& types) {
    services::registerTypes(types);
}

} // namespace dv::test
