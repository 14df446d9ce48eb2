/*
 * Carries out the two halves of a scene change and moves the loading screen's goal along with
 * them. The menu goes by name through the engine's scene manager, a location by address through
 * the bundle cache. _activeScene joins the halves: LoadScene records what it loaded, and the next
 * UnloadScene removes it. Callers await UnloadScene before they start LoadScene.
 */
#include "game/location/scene_switcher.h"

#include "engine/assets/free_memory.h"
#include "engine/assets/scene_files.h"
#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "game/location/loading_screen.h"
#include "game/saving/profiler_counters.h"
#include "services/ads/interstitial_trigger.h"
#include "services/bundles/bundle_cache.h"
#include "services/console/dev_console.h"
#include "services/console/overlays.h"
#include "services/screens/splash_screen.h"

namespace dv::game {

SceneSwitcher::SceneSwitcher(LoadingScreenInit& loadingScreen, Future<Handle<IBundleCache>> bundleCacheFtr)
    : _loadingScreen(loadingScreen), _bundleCacheFtr(std::move(bundleCacheFtr)) {
    const DevConsole& console = DevConsole::Instance();
    // These callbacks capture nothing, so they do not depend on how long the switcher lives.
    console.CreateButton("LogBundleMemory", "Performance", [] { LogBundleMemory("DevConsole"); });
    // The pictures that nothing draws any more leave the device soon, as they do after a change of scene.
    console.CreateButton("ReleaseUnusedPictures", "Performance",
                         [] { engine::renderSystem().releaseSoonWhatIsLeft(); });
    console.CreateButton("LogLiveObjects", "Performance", [] {
        Log::Debug(
            format("DevConsole: {} objects alive, {} taking up memory", liveObjectCount(), allocatedObjectCount()));
    });
}

Task<> SceneSwitcher::UnloadScene(Handle<EventSystem> eventSystem) {
    SplashScreen::Instance()->FadeOutSplash();
    eventSystem->setEnabled(false);
    // Before the first load there is nothing to remove: one frame passes, and the goal and the
    // memory are left alone.
    if (!_activeScene) {
        co_await nextFrame();
        co_return;
    }

    _loadingScreen->SetGoalProgress(0.1f);
    {
        const auto phase = ProfilerCounterValues::Auto(ProfilerCounterValues::sceneUnload);
        // If the scene could not be unloaded, the freeing of memory is skipped too and the goal
        // stays at 0.1.
        if (!co_await unload(*_activeScene)) {
            co_return;
        }
    }
    _loadingScreen->SetGoalProgress(0.15f);

    // The old scene's memory is freed before the next one asks for any.
    {
        // Lasts through the freeing and the frame after it, and ends with the block, before the
        // last wait.
        const AdsBinding::LoadingSuspension noAds;
        co_await engine::FreeUpMemory();
        co_await nextFrame();
    }
    co_await nextFrame();
}

// Works on its own copy of the reference, so the name pointer stays valid across the waits
// whatever happens to _activeScene.
Task<bool> SceneSwitcher::unload(SceneRef scene) {
    // After a load that failed, the scene is gone already.
    if (const std::string* name = scene.ifLeft()) {
        Log::Info("Unloading scene left: `" + *name + "`");
        const LogTimeScope timing("UnloadScene " + *name);
        if (Scene* loaded = app().scenes().findScene(*name)) {
            co_await app().scenes().unload(*loaded);
        }
        co_return true;
    }

    const std::string address = scene.ifRight()->value;
    Log::Info("Unloading scene right: `" + address + "`");
    const LogTimeScope timing("UnloadScene " + address);
    const Handle<IBundleCache> cache = co_await _bundleCacheFtr;
    if (!cache) {
        Log::Error("Could not unload scene [" + address + "], because bundle cache loading failed.");
        co_return false;
    }
    // A scene that is not there counts as unloaded, so the result is still true.
    if (app().scenes().findScene(address)) {
        co_await cache->UnloadSceneAsync(address);
    }
    co_return true;
}

Task<> SceneSwitcher::LoadScene(SceneRef scene) {
    const auto phase = ProfilerCounterValues::Auto(ProfilerCounterValues::sceneLoad);
    // The unloading left the goal at 0.15 at most; from here it creeps up from 0.3, as neither way
    // of loading reports how far it is.
    _loadingScreen->StartSceneLoadingProgress(0.3f);
    if (const std::string* name = scene.ifLeft()) {
        Log::Info("Loading scene left: `" + *name + "`");
        const LogTimeScope timing("LoadScene " + *name);
        co_await loadSceneAsync(*name);
    } else {
        const std::string address = scene.ifRight()->value;
        Log::Info("Loading scene right: `" + address + "`");
        const LogTimeScope timing("LoadScene " + address);
        const Handle<IBundleCache> cache = co_await _bundleCacheFtr;
        if (!cache) {
            Log::Error(format("Could not load scene [{}], because bundle cache loading failed.", address));
            co_return;
        }
        co_await cache->LoadSceneAsync(address);
    }
    // Reached after a load that ended without a throw. Otherwise the former scene stays recorded
    // although it is gone, which is why unload looks a scene up before removing it.
    _activeScene = Some(scene);
}

void SceneSwitcher::LogBundleMemory(const std::string& context) {
    constexpr std::size_t MEGABYTE = 1048576;
    const MemoryUse memory = MemoryUse::now();
    Log::Debug(format("{}: {} MB allocated, {} MB reserved, {} MB of the heap in use", context,
                      memory.allocated / MEGABYTE, memory.reserved / MEGABYTE, memory.heap / MEGABYTE));
}

} // namespace dv::game
