/*
 * Runs each change between the menu scene and a location scene as a coroutine. Requests come in
 * through two subjects, and one flag, _isSwitching, lets a single change run at a time. An
 * admitted change unloads the old scene, loads the next through the scene switcher, and then hands
 * the long-lived shared objects to the new scene's controller by createInit. The order matters:
 * settings, timers and the pending save load must exist before that hand-over. A location that
 * fails to open is logged and given up for the menu.
 */
#include "game/location/preloader.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/instantiate.h"
#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/ray_caster.h"
#include "game/clothing/clothes_settings.h"
#include "game/location/loading_screen.h"
#include "game/location/scene_switcher.h"
#include "game/menu/menu_controller.h"
#include "game/objects/game_settings.h"
#include "game/objects/type_assets.h"
#include "game/saving/object_resolver.h"
#include "game/timers/timer_controller.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/bundles/bundle_cache.h"
#include "services/bundles/game_scene_settings.h"
#include "services/console/dev_console.h"

namespace dv::game {
namespace {

// A local static is built on the first call, so registering and reading work in either order, even
// while other static objects are still being set up.
RoomEditorSettingsLoading& roomEditorSettingsLoading() {
    static RoomEditorSettingsLoading loading;
    return loading;
}

} // namespace

// Replaces the whole record, so a second registration leaves nothing of the first. The
// resetStatics function is read once, in the constructor of RizirizidPreloaderInit, and has to be
// registered before that; load and useDemoAssets are looked up again whenever a location opens.
void RegisterRoomEditorSettingsLoading(RoomEditorSettingsLoading loading) {
    roomEditorSettingsLoading() = std::move(loading);
}

const RoomEditorSettingsLoading& RegisteredRoomEditorSettingsLoading() {
    return roomEditorSettingsLoading();
}

// The switch has no default, so a compiler that checks enum switches can point out a new
// enumerator. The throw is reached by a value that matches no case.
bool SupportsRoomEditor(RoomEditorSupport support, bool useDemoAssets) {
    switch (support) {
    case RoomEditorSupport::NotSupported:
        return false;
    case RoomEditorSupport::SupportedForUserAndEditor:
        return true;
    case RoomEditorSupport::SupportedOnlyForEditor:
        return useDemoAssets;
    }
    throw UnmatchedCase(support);
}

namespace {

constexpr auto MENU_TAG = "LoadMenuScene";

/// Throws when the scene is not loaded, or has no such component.
template <class T>
T& controllerOf(const std::string& sceneName) {
    // A missing scene and a missing component both end as a null controller, and so share one
    // message.
    const Scene* scene = app().scenes().findScene(sceneName);
    T* controller = scene ? scene->component<T>() : nullptr;
    if (!controller) {
        throw std::runtime_error(format("The scene [{}] has no {}.", sceneName, shortTypeName(typeid(T))));
    }
    return *controller;
}

} // namespace

void RizirizidPreloader::describe(TypeBuilder<RizirizidPreloader>& type) {
    type.base<Component>();
    // The constructor of RizirizidPreloaderInit dereferences this template without a test, so it
    // relies on the field being set.
    type.field("_loadingScreenTemplate", &RizirizidPreloader::_loadingScreenTemplate).notNull();
    type.field("_tutorialsThatWillBeResetWhenResettingSaveFile",
               &RizirizidPreloader::_tutorialsThatWillBeResetWhenResettingSaveFile)
        .notNull();
    type.field("_dataAssetsToPreload", &RizirizidPreloader::_dataAssetsToPreload);
    type.field("_timerSettings", &RizirizidPreloader::_timerSettings);
    type.field("_gameSettings", &RizirizidPreloader::_gameSettings);
    type.field("_clothesSettings", &RizirizidPreloader::_clothesSettings);
    type.field("_roomEditorSettings", &RizirizidPreloader::_roomEditorSettings);
}

RizirizidPreloader::RizirizidPreloader() = default;
RizirizidPreloader::~RizirizidPreloader() = default;

// The init's constructor does the whole start, the first menu load included. On the first start
// _init is still empty while that constructor runs, so init() cannot be used from inside it.
void RizirizidPreloader::startGame(const GameHandOver& handOver) {
    _init = makeOwned<RizirizidPreloaderInit>(*this, handOver);
}

void RizirizidPreloader::onExpire() {
    _init.reset();
}

RizirizidPreloaderInit::RizirizidPreloaderInit(RizirizidPreloader& backing, GameHandOver handOver)
    : _backing(backing),
      _services(std::move(handOver)),
      _mainSingleTracker(AsDisposableTracker(backing)),
      _bundleCacheFtr(BundleCache::bundleCacheFtr()) {
    // Comes before anything else is built. The test is needed because calling an empty
    // std::function throws.
    if (const auto& reset = roomEditorSettingsLoading().resetStatics) {
        reset();
    }
    const Handle<LoadingScreen> screen =
        instantiate(*backing._loadingScreenTemplate, {.parent = &_services.guiParent->sceneObject()});
    _loadingScreenInit = makeOwned<LoadingScreenInit>(*screen);
    // Put off by one frame, so that siblings added during the starting frame are there already
    // when the cover asks for the last place among them. The tracker ties the wait to the backing
    // component.
    _mainSingleTracker.Track(ASync::NextFrame([this, screen] {
        MenuFlooredControllerInit::ShowGUIButtons(false, characterEditorIsVisibleRx);
        screen->sceneObject().setSiblingIndex(std::numeric_limits<int>::max());
    }));
    _services.mainScreenVisibleRx.setValue(false);

    // The future yields an empty handle when the cache did not start, and then nothing is
    // preloaded. The results of Load are dropped here; the call is made for the loading alone.
    _mainSingleTracker.Track(_bundleCacheFtr.Subscribe([this](const Handle<IBundleCache>& cache) {
        if (cache) {
            for (const BundleAssetRef<Asset>& asset : _backing->_dataAssetsToPreload) {
                cache->Load(asset);
            }
        }
    }));

    _tutorialManager = MakeTutorialManager();
    SetRunningTutorialManager(_tutorialManager.handle());

    // The switcher takes a reference to the loading screen, so the screen has to be made first.
    _sceneSwitcher = makeOwned<SceneSwitcher>(*_loadingScreenInit, _bundleCacheFtr);
    // The flag is set before the task starts, so a second request pushed in the same frame is
    // already refused.
    loadGameSceneSubj.Subscribe(_mainSingleTracker, [this](const GameSceneArgs& args) {
        if (beginSwitch(args.gameSceneSettings.ToString())) {
            LoadGameScene(args).forget();
        }
    });
    addDeveloperSceneButtons();
    loadMenuSubj.Subscribe(_mainSingleTracker, [this](const Task<>& save) {
        if (beginSwitch(_services.menuSceneName)) {
            LoadMenuScene(true, save, true).forget();
        }
    });

    // Set directly, since no change can be running yet. Requests that arrive during this first
    // load are refused like any other. The cover is not switched on here, and there is no save to
    // wait for.
    _isSwitching = true;
    LoadMenuScene(false, {}, false).forget();
}

RizirizidPreloaderInit::~RizirizidPreloaderInit() = default;

// The cache matters to the call that creates the controller; later calls return the same one and
// ignore their argument. The menu and the locations thus share one set of timers.
TimerController& RizirizidPreloaderInit::timerController(const IBundleCache& cache) {
    if (!_timerController) {
        _timerController = makeOwned<TimerController>(cache.Load(_backing->_timerSettings));
    }
    return *_timerController;
}

// Claims the right to change scenes. LoadMenuScene gives it back when it ends, openLocation just
// before it starts the location's controller.
bool RizirizidPreloaderInit::beginSwitch(const std::string& target) {
    if (_isSwitching) {
        Log::Warning("Ignoring the request for [" + target + "], because another scene is being loaded.");
        return false;
    }
    _isSwitching = true;
    return true;
}

// The name is taken by value, so it lives in the coroutine's own frame while the cache is awaited,
// whatever becomes of the caller's string.
Task<Handle<IBundleCache>> RizirizidPreloaderInit::cacheFor(std::string sceneName) const {
    const Handle<IBundleCache> cache = co_await _bundleCacheFtr;
    if (!cache) {
        throw std::runtime_error("Could not initialize game controller for scene [" + sceneName +
                                 "], because addressable cache loading failed.");
    }
    co_return cache;
}

Task<> RizirizidPreloaderInit::LoadMenuScene(bool enableLoadingScreen, Task<> waitForSaveToComplete,
                                             bool forceGoToFloorSelection) {
    // Clears the flag on every way out, a throw included. That happens after createInit has
    // returned, so a location requested from inside createInit is still refused.
    const Finally ended([this] { _isSwitching = false; });
    if (enableLoadingScreen) {
        // Progress falls by a reset alone; without it the cover would come up showing where the
        // last change ended.
        _loadingScreenInit->Reset();
        _loadingScreenInit->SetEnabled(true, MENU_TAG);
    }
    co_await nextFrame();
    try {
        // A save that fails is logged and does not keep the player from the menu. The scene that
        // is left stays loaded until the save has ended, one way or the other.
        co_await waitForSaveToComplete;
    } catch (...) {
        Log::Exception(std::current_exception());
    }

    co_await _sceneSwitcher->UnloadScene(_services.eventSystem);
    co_await _sceneSwitcher->LoadScene(SceneSwitcher::SceneRef::Left(_services.menuSceneName));
    // On the way back from a location the cover goes already here, before the cache is awaited,
    // and the hide further down merely repeats this one. On the first start the flag is false and
    // the later hide is the one that runs.
    if (forceGoToFloorSelection) {
        _loadingScreenInit->SetEnabled(false, MENU_TAG);
    }

    const Handle<IBundleCache> cache = co_await cacheFor(_services.menuSceneName);
    TimerController& timers = timerController(*cache);
    // Must precede createInit, which is given _clothesSettings as it stands at that moment.
    loadClothesSettings(*cache);
    _loadingScreenInit->SetEnabled(false, MENU_TAG);
    controllerOf<MenuFlooredController>(_services.menuSceneName)
        .createInit({.loadGame = loadGameSceneSubj,
                     .forceGoToFloorSelection = forceGoToFloorSelection,
                     .mainScreenVisibleRx = _services.mainScreenVisibleRx,
                     .characterEditorIsVisibleRx = characterEditorIsVisibleRx,
                     .eventSystem = _services.eventSystem,
                     .timerController = timers,
                     .tutorialsToReset = _backing->_tutorialsThatWillBeResetWhenResettingSaveFile,
                     .tutorialManager = _tutorialManager.handle(),
                     .uiCamera = _services.uiCamera,
                     .uiParent = _services.guiParent,
                     .clothesSettings = _clothesSettings,
                     .bundleCache = cache,
                     .loadingScreen = _loadingScreenInit});
}

// Opens a location, or returns to the menu if openLocation throws. The arguments are taken by
// value because the coroutine outlives the push that started it.
Task<> RizirizidPreloaderInit::LoadGameScene(GameSceneArgs gameSceneArgs) {
    _loadingScreenInit->SetEnabled(true, "preloader");
    _loadingScreenInit->Reset();
    const Handle<IBundleCache> cache = co_await cacheFor(gameSceneArgs.gameSceneSettings->sceneAddress().value);
    try {
        co_await openLocation(gameSceneArgs, cache);
        co_return;
    } catch (...) {
        Log::Exception(std::current_exception());
    }

    // The way back stands after the handler because C++ allows no co_await inside a catch block.
    // Updates are resumed first: a throw after openLocation paused them would otherwise leave them
    // paused on the way to the menu.
    setUpdatesPausedForLoading(false);
    // Empty when the failure came before the save load was started, and then the menu has no task
    // to wait for. Otherwise the menu waits until the load has been discarded.
    const Option<PendingSaveLoad> abandoned = std::exchange(_saveLoad, None);
    // openLocation may have cleared the flag before it failed, or may not have. beginSwitch would
    // refuse in the second case, so the flag is simply set; LoadMenuScene clears it.
    _isSwitching = true;
    co_await LoadMenuScene(true, abandoned ? PendingSaveLoad::discard(*abandoned) : Task<>(), true);
}

// Leaves every failure to LoadGameScene, which undoes the pause and discards the save load.
// Whatever has to be undone is therefore kept in members and not in locals.
Task<> RizirizidPreloaderInit::openLocation(GameSceneArgs gameSceneArgs, Handle<IBundleCache> cache) {
    const SceneAddress address = gameSceneArgs.gameSceneSettings->sceneAddress();
    co_await nextFrame();
    {
        const LogTimeScope timing("UnloadScene");
        co_await _sceneSwitcher->UnloadScene(_services.eventSystem);
    }

    isLoadingSave.setValue(true);
    // Started ahead of the scene load, so that reading the save need not wait for the scene. It
    // also creates the timer controller if the menu has not done so.
    _saveLoad.emplace(
        PendingSaveLoad::start(*gameSceneArgs.gameSceneSettings, timerController(*cache), *_loadingScreenInit, *cache));
    // Runs to its end before LoadScene begins. Missing game settings throw here, before the
    // updates are paused and a scene is loaded for nothing.
    PrepHeavyAssets(*cache);
    setUpdatesPausedForLoading(true);
    {
        const LogTimeScope timing("LoadScene");
        co_await _sceneSwitcher->LoadScene(SceneSwitcher::SceneRef::Right(address));
    }
    co_await ObjectResolver::CommonAwaitForHelpingAnrs();

    GameController& controller = controllerOf<GameController>(address.value);
    // LoadScene does not make the scene the active one, so it is done here, ahead of the
    // controller's start.
    app().scenes().setActive(*controller.sceneObject().scene());
    const auto& useDemoAssets = roomEditorSettingsLoading().useDemoAssets;
    // The tests run from left to right, so the settings are dereferenced only if they exist and
    // the function only if it was registered. Without settings the second argument is false:
    // SupportedOnlyForEditor then gives false, while SupportedForUserAndEditor still gives true.
    const bool supportsRoomEditor =
        SupportsRoomEditor(gameSceneArgs.gameSceneSettings->supportsRoomEditor(),
                           _roomEditorSettings && useDemoAssets && useDemoAssets(*_roomEditorSettings));
    // Before the controller starts, since one that fails at once asks for the menu.
    _isSwitching = false;
    controller.createInit({.initialFloor = gameSceneArgs.floor,
                           .floorPosition = gameSceneArgs.floorPosition,
                           .openEmotionMenuAndSetCategory = gameSceneArgs.openEmotionMenuAndSetCategory,
                           .saveLoad = *_saveLoad,
                           .loadMenu = loadMenuSubj,
                           .loadOtherGameScene = loadGameSceneSubj,
                           .uiCamera = _services.uiCamera,
                           .loadingScreen = _loadingScreenInit,
                           .bundleCache = cache,
                           .gameSettings = *_gameSettings,
                           .timerController = _timerController,
                           .isLoadingSave = isLoadingSave,
                           .characterEditorIsVisibleRx = characterEditorIsVisibleRx,
                           .anyAsyncOpIsOngoing = anyAsyncOpIsOngoing,
                           .servicesUiOverlayRaycaster = _services.guiParent->sceneObject().component<RayCaster>(),
                           .kidlock = _services.kidLock,
                           .eventSystem = _services.eventSystem,
                           .clothesSettings = _clothesSettings,
                           .roomEditorSettings = _roomEditorSettings,
                           .thisLocationSupportsRoomEditor = supportsRoomEditor,
                           .showEditorTools = false,
                           .tutorialManager = _tutorialManager.handle()});
    // Cleared after createInit has returned. If createInit throws, the load is still here for
    // LoadGameScene to discard.
    _saveLoad = None;
}

// An empty address means that there are no clothes settings. A load that fails leaves the member
// empty, so the next change of scene tries again.
void RizirizidPreloaderInit::loadClothesSettings(const IBundleCache& cache) {
    if (!_clothesSettings && !_backing->_clothesSettings.addressStr().empty()) {
        if (const Handle<ClothesSettings> settings = cache.Load(_backing->_clothesSettings)) {
            _clothesSettings = makeOwned<ClothesSettingsInit>(*settings, cache);
        }
    }
}

void RizirizidPreloaderInit::PrepHeavyAssets(const IBundleCache& cache) {
    const LogTimeScope timing("LoadGameScene.PrepHeavyAssets (parallel with LoadScene)");
    loadClothesSettings(cache);
    const auto& loadRoomEditorSettings = roomEditorSettingsLoading().load;
    if (!_roomEditorSettings && !_backing->_roomEditorSettings.addressStr().empty() && loadRoomEditorSettings) {
        _roomEditorSettings = loadRoomEditorSettings(cache, _backing->_roomEditorSettings);
    }
    // Unlike the clothes settings, a failed load is remembered: the option then holds an empty
    // handle, and later locations throw below without another attempt.
    if (!_gameSettings) {
        _gameSettings = Some(cache.Load(_backing->_gameSettings));
    }
    // The star opens the option, which is filled by now; the negation tests the handle inside it.
    if (!*_gameSettings) {
        throw std::runtime_error("No location can open without the game settings.");
    }
}

// Tasks run in the scope of the backing component, and there is none once that component is gone.
TaskScope* RizirizidPreloaderInit::taskScope() const {
    return _backing ? _backing->taskScope() : nullptr;
}

// The switcher goes before the loading screen that it drives.
void RizirizidPreloaderInit::onExpire() {
    _timerController.reset();
    _sceneSwitcher.reset();
    _loadingScreenInit.reset();
}

void RizirizidPreloaderInit::addDeveloperSceneButtons() {
    // The developer scenes are on no map: the console is their only door.
    constexpr std::pair<const char*, const char*> scenes[] = {
        {"Animation test scene", "location/settings/test_scene"},
        {"Effects demo", "location/settings/effects_demo"},
    };
    // Both strings are literals, so the pointer that the callback copies stays valid after this
    // array is gone.
    for (const auto& [title, settings] : scenes) {
        // The console is a singleton that can keep the button longer than this object lives, so
        // the callback holds a handle and tests it when pressed.
        services::DevConsole::Instance().CreateButton(title, "Developer scenes", [self = Handle(this), settings] {
            const Handle<GameSceneSettings> scene = assets().load<GameSceneSettings>(settings);
            if (!self || !scene) {
                Log::Error(format("The developer scene {} cannot be opened now", settings));
                return;
            }
            // The console opens over the title too, whose buttons a map's door would have hidden first.
            if (!self->_isSwitching) {
                MenuFlooredControllerInit::ShowGUIButtons(false, self->characterEditorIsVisibleRx);
                self->_services.mainScreenVisibleRx.setValue(false);
            }
            // Pushed even during a change, so that beginSwitch logs the refusal.
            self->loadGameSceneSubj.Push(GameSceneArgs{.gameSceneSettings = scene});
        });
    }
}

} // namespace dv::game
