#pragma once

#include "core/reactive/subject.h"
#include "engine/assets/asset.h"
#include "game/location/game_controller.h"
#include "game/objects/tutorial_hooks.h"
#include "services/bootstrap/game_preloader.h"
#include "services/bundles/addresses.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {

class ClothesSettings;
class LoadingScreen;
class LoadingScreenInit;
class RizirizidPreloaderInit;
class RoomEditorSettings;
class SceneSwitcher;
class TimerSettings;
class TutorialId;

/// How the room editor's settings come up, once for all locations. The house registers it at start-up; without it a
/// location has no room editor settings.
struct RoomEditorSettingsLoading {
    std::function<void()> resetStatics;
    /// Each location starts without paint spreading over its surfaces.
    std::function<void()> switchGlobalPaintEffectOff;
    std::function<Owned<RoomEditorSettingsInit>(const IBundleCache&, const BundleAssetRef<RoomEditorSettings>&)> load;
    /// The settings ask for the demonstration catalogue.
    std::function<bool(const RoomEditorSettingsInit&)> useDemoAssets;
};
void RegisterRoomEditorSettingsLoading(RoomEditorSettingsLoading loading);
/// What was registered; empty functions without the house.
const RoomEditorSettingsLoading& RegisteredRoomEditorSettingsLoading();

/// A location opens with a room editor always, never, or only where the settings use the demonstration catalogue.
bool SupportsRoomEditor(RoomEditorSupport support, bool useDemoAssets);

/// The one game component that outlives every location. The services hand over to it, and from then on it alone decides
/// which scene is shown.
class RizirizidPreloader final : public Component, public IGamePreloader {
public:
    using Init = RizirizidPreloaderInit;

    static void describe(TypeBuilder<RizirizidPreloader>& type);

    RizirizidPreloader();
    ~RizirizidPreloader() override;

    void startGame(const GameHandOver& handOver) override;
    /// Throws before the game has started.
    RizirizidPreloaderInit& init() const { return *_init; }

private:
    friend class RizirizidPreloaderInit;

    void onExpire() override;

    Handle<LoadingScreen> _loadingScreenTemplate;
    std::vector<Handle<TutorialId>> _tutorialsThatWillBeResetWhenResettingSaveFile;
    /// What is slow to read, such as a figure's rig, is read once at the start.
    std::vector<BundleAssetRef<Asset>> _dataAssetsToPreload;
    BundleAssetRef<TimerSettings> _timerSettings;
    BundleAssetRef<GameSettings> _gameSettings;
    BundleAssetRef<ClothesSettings> _clothesSettings;
    BundleAssetRef<RoomEditorSettings> _roomEditorSettings;

    Owned<RizirizidPreloaderInit> _init;
};

/// Goes between the menu and the locations, one switch at a time, and owns what they share.
class RizirizidPreloaderInit final : public Object, public TaskOwner {
public:
    /// Starts loading the menu.
    RizirizidPreloaderInit(RizirizidPreloader& backing, GameHandOver handOver);
    ~RizirizidPreloaderInit() override;

    // A request that comes during a switch is logged and ignored.
    const Subject2<GameSceneArgs> loadGameSceneSubj;
    /// The menu waits for the task, which is normally the save of the location that is left.
    const Subject2<Task<>> loadMenuSubj;

    const RxRef<bool> characterEditorIsVisibleRx{false};
    /// The ids of the buttons' operations that are under way.
    const RxRef<std::set<std::string>> anyAsyncOpIsOngoing;
    const RxRef<bool> isLoadingSave{true};

    LoadingScreenInit& loadingScreen() const { return *_loadingScreenInit; }
    /// Made on first use.
    TimerController& timerController(const IBundleCache& cache);

    TaskScope* taskScope() const override;

private:
    void onExpire() override;

    /// False, after a log, when a switch is running.
    bool beginSwitch(const std::string& target);
    Task<> LoadMenuScene(bool enableLoadingScreen, Task<> waitForSaveToComplete, bool forceGoToFloorSelection);
    Task<> LoadGameScene(GameSceneArgs gameSceneArgs);
    Task<> openLocation(GameSceneArgs gameSceneArgs, Handle<IBundleCache> cache);
    void PrepHeavyAssets(const IBundleCache& cache);
    /// Gives the developer console a button for each scene that only developers open.
    void addDeveloperSceneButtons();
    /// Fails when the cache did not start.
    /// Once for all locations and the menu.
    void loadClothesSettings(const IBundleCache& cache);
    Task<Handle<IBundleCache>> cacheFor(std::string sceneName) const;

    Handle<RizirizidPreloader> _backing;
    GameHandOver _services;
    ITracker _mainSingleTracker;
    Future<Handle<IBundleCache>> _bundleCacheFtr;
    Owned<LoadingScreenInit> _loadingScreenInit;
    Owned<SceneSwitcher> _sceneSwitcher;
    Owned<TimerController> _timerController;
    /// Holds an empty handle when the asset did not load.
    Option<Handle<GameSettings>> _gameSettings;
    Owned<ClothesSettingsInit> _clothesSettings;
    /// Built once, when the settings have loaded; empty without them.
    Owned<RoomEditorSettingsInit> _roomEditorSettings;
    /// Empty in a build without tutorials.
    Owned<ITutorialManager> _tutorialManager;

    bool _isSwitching = false;
    /// From its start until a location takes it over.
    Option<PendingSaveLoad> _saveLoad;
};

} // namespace dv::game
