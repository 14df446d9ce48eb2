#pragma once

#include "core/async/future.h"
#include "game/forward.h"
#include "services/bundles/addresses.h"

namespace dv::engine {
class EventSystem;
}

namespace dv::game {

class LoadingScreenInit;

/// Unloads the scene that is shown and loads the next, beside the first scene, which stays.
class SceneSwitcher final : public Object {
public:
    /// The menu is known by its name, a location by its address.
    using SceneRef = Either<std::string, SceneAddress>;

    SceneSwitcher(LoadingScreenInit& loadingScreen, Future<Handle<IBundleCache>> bundleCacheFtr);

    /// Also fades the splash screen, and switches touches off: the next scene does that on again when it is ready.
    Task<> UnloadScene(Handle<EventSystem> eventSystem);
    /// It does not become the engine's active scene.
    Task<> LoadScene(SceneRef scene);

    /// The one that was loaded last, even after it is unloaded.
    const Option<SceneRef>& activeScene() const { return _activeScene; }

    static void LogBundleMemory(const std::string& context);

private:
    /// False when it could not.
    Task<bool> unload(SceneRef scene);

    Handle<LoadingScreenInit> _loadingScreen;
    Future<Handle<IBundleCache>> _bundleCacheFtr;
    Option<SceneRef> _activeScene;
};

} // namespace dv::game
