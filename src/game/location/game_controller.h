#pragma once

#include "core/reactive/ref.h"
#include "engine/scene/component.h"
#include "game/drawer/drawer_state.h"
#include "game/location/game_scene_args.h"
#include "game/objects/init_parameters.h"
#include "game/objects/tutorial_hooks.h"
#include "game/saving/save_loader.h"

namespace dv::engine {
class EventSystem;
class Material;
class RayCaster;
class Scene;
class Shader;
class Sprite;
} // namespace dv::engine

namespace dv::services {
class IKidLock;
}

namespace dv::game {

class AudioManager;
class CameraController;
class FloorManager;
class GameControllerInit;
class HudEmotionsMenu;
class InteractionsManager;
class InteractionsManagerInit;
class ParticlesPool;
class UIManager;

/// The load of a location's save, which runs beside the load of its scene.
struct PendingSaveLoad {
    /// Sets out to read the player's save and to spawn its objects.
    static PendingSaveLoad start(GameSceneSettings& gameSceneSettings, TimerController& timerController,
                                 ILoadingScreen& loadingScreen, IBundleCache& bundleCache);

    Task<SaveLoader::LoadAndSpawnDynamicSavedObjectsResults> task;
    /// The spawned objects wait under the first.
    Handle<SceneObject> disabledSceneObjectForLoading;
    Handle<SceneObject> enabledSceneObjectForLoading;

    /// For a location that will not open: waits for the load to end, and destroys what it made.
    static Task<> discard(PendingSaveLoad load);
};

/// Stops, or lets go on, the per-frame work that would only slow a load: tweens, polygons and buttons.
void setUpdatesPausedForLoading(bool paused);

/// What a location is handed by the preloader.
struct GameControllerArgs {
    int initialFloor = 0;
    FloorPosition floorPosition;
    Option<OpenEmotionMenuAndSetCategory> openEmotionMenuAndSetCategory;
    PendingSaveLoad saveLoad;

    /// Pushing a task goes back to the menu once that task has ended.
    Subject2<Task<>> loadMenu;
    Subject2<GameSceneArgs> loadOtherGameScene;

    Handle<Camera> uiCamera;
    /// The location hides it when it is ready.
    Handle<ILoadingScreen> loadingScreen;
    Handle<IBundleCache> bundleCache;
    Handle<GameSettings> gameSettings;
    Handle<TimerController> timerController;
    RxRef<bool> isLoadingSave{true};
    RxRef<bool> characterEditorIsVisibleRx;
    RxRef<std::set<std::string>> anyAsyncOpIsOngoing;

    // These may be empty.
    Handle<RayCaster> servicesUiOverlayRaycaster;
    Handle<IKidLock> kidlock;
    /// Without one, the location enables its own.
    Handle<EventSystem> eventSystem;
    /// A location without characters can do without.
    Handle<ClothesSettingsInit> clothesSettings;
    /// Empty when the game has no room editor settings.
    Handle<RoomEditorSettingsInit> roomEditorSettings;

    bool thisLocationSupportsRoomEditor = false;
    /// The HUD offers the authoring tools.
    bool showEditorTools = false;

    /// Empty in a build without tutorials.
    Handle<ITutorialManager> tutorialManager;
};

/// What a location's room editor is made from.
struct RoomEditorDataArgs {
    /// Completes once the location has loaded.
    Future<CommonArgs> commonArgsFtr;
    /// The game camera's; the data lives as long as it.
    Transform& cameraTransform;
    RoomEditorSettingsInit& settings;
    IBundleCache& bundleCache;
    Handle<Camera> uiCamera;
    /// The picture of a furnished floor; presets are offered only with one.
    Handle<Sprite> roomEditorPresetsSprite;
};
/// How a location builds its room editor's data. The editor registers it at start-up; without it no location has one.
using MakeRoomEditorData = std::function<Owned<RoomEditorDataForCurrentScene>(const RoomEditorDataArgs&)>;
void RegisterRoomEditorData(MakeRoomEditorData make);
const MakeRoomEditorData& RegisteredRoomEditorData();

/// The one component that makes a scene a location. content/location/location.template.json has it with all its parts.
class GameController final : public Component {
public:
    using Init = GameControllerInit;
    using FloorPosition = game::FloorPosition;

    /// It only names the occasion in the log.
    enum class SaveReason { LeaveGame = 0, RecurringSave = 1, Pause = 2, Quit = 3 };

    static void describe(TypeBuilder<GameController>& type);

    GameController();
    ~GameController() override;

    GameSceneSettings& gameSceneSettings() const { return *_gameSceneSettings; }

    /// Starts building the location, which takes some frames: see `loadingIsCompleteFuture`.
    GameControllerInit& createInit(GameControllerArgs args);

    const Subject2<Unit> onLateUpdateSubject;
    /// True on pausing, false on resuming.
    const Subject2<bool> onApplicationPauseEvent;
    const Subject2<Unit> onApplicationQuitEvent;

    /// Gives a material that has the engine's own sprite shader the replacement, until `gameTracker` is disposed.
    static void MakeSureThatDefaultSpriteShaderWasReplaced(Material& sharedMaterial, const ITracker& gameTracker,
                                                           Shader& replacement);

private:
    friend class GameControllerInit;

    void onWake() override;
    void onAfterUpdate() override { onLateUpdateSubject.Push(); }
    void onFocus(bool focused) override;
    void onPause(bool paused) override { onApplicationPauseEvent.Push(paused); }
    void onQuit() override { onApplicationQuitEvent.Push(); }
    void onExpire() override;

    Handle<InteractionsManager> _interactionsManager;
    Handle<CameraController> _cameraController;
    Handle<ZoneManager> _zoneManager;
    Handle<FloorManager> _floorManager;
    Handle<AudioManager> _audioManager;
    Handle<UIManager> _uiManager;
    Handle<EventSystem> _eventSystem;
    Handle<ParticlesPool> _particles;
    Handle<GameSceneSettings> _gameSceneSettings;
    /// By default, the engine's.
    Handle<Material> _defaultSpriteMaterial;
    /// Without one, sprites keep the engine's shader.
    Handle<Shader> _defaultSpriteRendererShaderWithZBufferWriteOn;
    Handle<RecipesSO> _recipes;
    Handle<FoodSettings> _defaultFoodStainData;
    Handle<BurnableSettings> _burnableSettings;
    Handle<FloatersInLiquidTypeSettings> _floatersInLiquidTypeSettings;
    Handle<CharacterSelectionSettings> _characterSelectionSettings;
    /// Without one, the transporter's file stays as it is.
    Handle<TransporterForwarder> _transporterForwarder;
    /// A template with a backdrop that spans all floors, spread behind them once the objects are made.
    Option<BundleAssetRef<InteractableObjectHolder>> _parallaxForAllFloorsTemplate;
    /// Without one, nothing freezes.
    Handle<IDefaultFreezeData> _defaultFreezeData;
    /// Its tutorials, which the manager runs once the location has loaded.
    std::vector<Handle<Component>> _tutorials;
    Handle<Sprite> _roomEditorPresetsSprite;

    Owned<GameControllerInit> _init;
};

/// One visit of a location. It builds the floors, the camera, the HUD and the objects over several frames, owns them,
/// and keeps the world saved: every 100 seconds, on pausing, on quitting and on leaving.
///
/// A save that cannot be used gives way to the shipped one. Any other failure of the set-up leads back to the menu.
class GameControllerInit final : public Object, public TaskOwner {
public:
    using SaveReason = GameController::SaveReason;

    static constexpr float RECURRING_SAVE_SECONDS = 100;

    /// For `GameController::createInit`.
    GameControllerInit(GameController& backing, GameControllerArgs args);
    ~GameControllerInit() override;

    /// That of the location that is open, or else of the next one.
    static Future<Handle<GameControllerInit>> initializedFtr();

    /// Completes once every object exists.
    Future<CommonArgs> commonArgsFtr() const { return _commonArgsPromise.future(); }
    /// Completes when the location is ready to be played, a frame before the loading screen goes.
    Future<CommonArgs> loadingIsCompleteFuture() const { return _loadingIsCompletePromise.future(); }

    GameController& backing() const { return *_backing; }
    /// Ends with the location.
    const ITracker& mainGameTracker() const { return _mainGameTracker; }
    const Subject2<GameSceneArgs>& loadOtherGameScene() const { return _args.loadOtherGameScene; }
    /// Empty until the objects have been made.
    Handle<InteractionsManagerInit> interactionManager() const;
    Handle<UIManagerInit> uiManagerInit() const { return _uiManagerInit.handle(); }

    // Saving and leaving

    bool allowRecurringSave = true;

    /// Drops what fingers hold and saves. Does nothing while a save is under way.
    Task<> TrySave(SaveReason reason);
    /// Saves, after any save that is under way, and asks for the menu.
    void leave();
    void BeforeExit() const { _isExiting.setValue(true); }
    IVal<bool> isExiting() const { return _isExiting; }

    TaskScope* taskScope() const override;

private:
    friend class GameController;

    using LoadedSave = Either<std::string, SaveLoader::LoadStaticsAndDynamicObjectsResult>;

    void onExpire() override;
    Scene& scene() const;

    // game_controller_setup.cpp
    Task<> Initialize();
    Task<> setUp();
    void giveUp();
    void buildRoomEditorData();
    void buildFloorsAndCamera();
    void buildHud();
    Task<Option<SaveLoader::LoadStaticsAndDynamicObjectsResult>> loadSave();
    Task<LoadedSave> pairWithScene(Task<SaveLoader::LoadAndSpawnDynamicSavedObjectsResults> load);
    const std::vector<Handle<InteractableObjectHolder>>& InitialHolders();
    void fillInitParameters();
    /// The parts of the interface that take a touch before the world does.
    std::vector<Handle<RayCaster>> graphicRaycasters() const;
    Task<> createObjects(SaveLoader::LoadStaticsAndDynamicObjectsResult save);
    /// The backdrop of all floors, found among the spawned objects or spawned, sized to span every floor and put
    /// behind them. Empty when the location has none.
    Handle<InteractableObjectBaseInit> SpawnParallax(const PostLoadInitCommonArgs& commonArgs) const;
    Task<> completeLoading();
    /// Has the pages of what comes into the open location read for where they hide what is behind them.
    void prepareHidingOfArrivals();
    void replaceShadersOfObjects() const;
    /// Opens the menu on the character and emotion set that the location was opened for, if they are there.
    void openEmotionsMenu(HudEmotionsMenu& emotionsMenu, const OpenEmotionMenuAndSetCategory& request,
                          const PostLoadInitCommonArgs& commonArgs) const;

    // game_controller_saving.cpp
    void SaveOtherSaveFiles(const PostLoadInitCommonArgs& commonArgs) const;
    Task<> save(SaveReason reason);
    Task<> saveForLeaving();
    void saveIfDue();
    void saveAndWait(SaveReason reason);

    Handle<GameController> _backing;
    GameControllerArgs _args;
    ITracker _mainGameTracker;
    Promise<CommonArgs> _commonArgsPromise;
    Promise<CommonArgs> _loadingIsCompletePromise;
    Ref<bool> _isExiting{false};

    Owned<SortingEventHandler> _sortingEventHandler;
    Owned<FloorManagerInit> _initFloorManager;
    Owned<CameraControllerInit> _initCameraController;
    Owned<ObjectCullingManager> _cullingManager;
    Owned<AudioManagerInit> _initAudioManager;
    Owned<SpineMaterialsCache> _spineMaterialsCache;
    Owned<ITemplatesCache> _templatesCache;
    Owned<UIManagerInit> _uiManagerInit;
    Owned<ParticlesPoolInit> _particlesPool;
    Owned<InteractableObjectInitParameters> _initParameters;
    Owned<InteractionsManagerInit> _interactionManager;
    /// Made for every location; handed out only where it supports the editor.
    Owned<RoomEditorDataForCurrentScene> _roomEditorData;
    /// Made with the common arguments, before any object is restored.
    Owned<PatientsInit> _patients;
    Handle<RoomEditorDataForCurrentScene> _roomEditorDataOpt;
    bool _areObjectsMade = false;

    RxRef<PickedUpObjects> _pickedUpObjectsRx;
    RxRef<bool> _floorChangeEnabledRx{true};
    DrawerState _drawer;
    Subject2<Unit> _dropAllDraggedObjects;
    Option<std::vector<Handle<InteractableObjectHolder>>> _initialHolders;

    Task<> _runningSave;
    bool _isSaving = false;
    float _lastSaveAt = -9999;
    float _lastRecurringSaveAt = 0;
};

} // namespace dv::game
