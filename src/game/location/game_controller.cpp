/*
 * Carries a location from the start of its save's load to its teardown. The pending load parks
 * what it spawns under helper objects, which the location's constructor moves into its own scene
 * before anything else is built. createInit stores the new init and starts its set-up, which goes
 * on over later frames while callers wait on futures. The open location is published through a
 * promise in the app's local storage, and global switches such as paused updates live there or in
 * statics, so a callback on the main tracker puts them back when the location ends.
 */
#include "game/location/game_controller.h"

#include "core/types/enum_names.h"
#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "game/audio/audio_manager.h"
#include "game/camera/camera_controller.h"
#include "game/culling/object_culling_manager.h"
#include "game/drawer/drawer_settings.h"
#include "game/floors/floor_manager.h"
#include "game/food/burnable.h"
#include "game/food/food_settings.h"
#include "game/food/recipes.h"
#include "game/hud/ui_manager.h"
#include "game/liquids/liquid_fills.h"
#include "game/location/loading_screen.h"
#include "game/location/size_unifier_link.h"
#include "game/particles/particles_pool.h"
#include "game/patients/patients_init.h"
#include "game/polygons/polygon_builder.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/spawning.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/timers/timer_controller.h"
#include "game/touch/interactions_manager.h"
#include "game/transporter/transporter.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/tweening/tween_manager_runner.h"
#include "services/analytics/zone_manager.h"
#include "services/bundles/bundle_cache.h"
#include "services/bundles/game_scene_settings.h"

namespace dv::game {
namespace {

struct CurrentLocation {
    Promise<Handle<GameControllerInit>> instancePromise;
};

std::string nameOr(const Handle<Asset>& asset, const std::string& fallback) {
    return asset ? asset->name() : fallback;
}

} // namespace

// The last argument of the load is false for the player's own save; loadSave calls the same
// function with true when it falls back to the shipped one.
PendingSaveLoad PendingSaveLoad::start(GameSceneSettings& gameSceneSettings, TimerController& timerController,
                                       ILoadingScreen& loadingScreen, IBundleCache& bundleCache) {
    SceneObject& enabled = SceneObject::create("EnabledDuringLoad");
    SceneObject& disabled = SceneObject::create("DisabledDuringLoad");
    // Switched off before the load starts, so that whatever is spawned under it finds its parent
    // already inactive.
    disabled.setActive(false);
    return {GamePlaySaving::LoadSaveFileAndSpawnDynamics(gameSceneSettings, timerController, loadingScreen, bundleCache,
                                                         disabled, false),
            disabled, enabled};
}

// The load is taken by value, so the task and both handles stay alive in the coroutine while it
// waits, even if the location that passed them has gone.
Task<> PendingSaveLoad::discard(PendingSaveLoad load) {
    // The result is read only after a success. Even then it may hold an error instead of spawned
    // objects, and there is nothing to discard in that case.
    if (co_await TaskEnd{load.task} == TaskStatus::Succeeded) {
        const auto results = load.task.result();
        if (const auto* spawned = results.loadAndSpawnSavedObjectsResult.ifRight()) {
            spawned->discard();
        }
    }
    for (const Handle<SceneObject>& object : {load.disabledSceneObjectForLoading, load.enabledSceneObjectForLoading}) {
        if (object) {
            object->destroy();
        }
    }
}

// These are global switches, not counters: one false undoes any number of trues. completeLoading
// lets the updates go on, and the tracker callback in the constructor does so for a location that
// ends before it gets there.
void setUpdatesPausedForLoading(bool paused) {
    TweenManagerRunner::setPauseUpdates(paused);
    PolygonBuilder::setPauseUpdates(paused);
    UIButton::setPauseUpdates(paused);
}

namespace {

struct RoomEditorDataRegistration {
    MakeRoomEditorData make;
};

} // namespace

void RegisterRoomEditorData(MakeRoomEditorData make) {
    app().local<RoomEditorDataRegistration>().make = std::move(make);
}

// The function is empty until one has been registered, so test it before calling it, as
// buildRoomEditorData does.
const MakeRoomEditorData& RegisteredRoomEditorData() {
    return app().local<RoomEditorDataRegistration>().make;
}

// Fields marked notNull are used without a test during the set-up. The others may be absent, so
// new code that reads them needs a check or a substitute.
void GameController::describe(TypeBuilder<GameController>& type) {
    type.base<Component>();
    type.field("_interactionsManager", &GameController::_interactionsManager).notNull();
    type.field("_cameraController", &GameController::_cameraController).notNull();
    type.field("_zoneManager", &GameController::_zoneManager).notNull();
    type.field("_floorManager", &GameController::_floorManager).notNull();
    type.field("_audioManager", &GameController::_audioManager).notNull();
    type.field("_uiManager", &GameController::_uiManager).notNull();
    type.field("_eventSystem", &GameController::_eventSystem).notNull();
    type.field("_particles", &GameController::_particles).notNull();
    type.field("_gameSceneSettings", &GameController::_gameSceneSettings).notNull();
    type.field("_recipes", &GameController::_recipes).notNull();
    type.field("_defaultFoodStainData", &GameController::_defaultFoodStainData).notNull();
    type.field("_burnableSettings", &GameController::_burnableSettings).notNull();
    type.field("_floatersInLiquidTypeSettings", &GameController::_floatersInLiquidTypeSettings).notNull();
    type.field("_defaultFreezeData", &GameController::_defaultFreezeData);
    type.field("_characterSelectionSettings", &GameController::_characterSelectionSettings).notNull();
    type.field("_transporterForwarder", &GameController::_transporterForwarder);
    type.field("_parallaxForAllFloorsTemplate", &GameController::_parallaxForAllFloorsTemplate);
    type.field("_defaultSpriteMaterial", &GameController::_defaultSpriteMaterial);
    type.field("_defaultSpriteRendererShaderWithZBufferWriteOn",
               &GameController::_defaultSpriteRendererShaderWithZBufferWriteOn);
    type.field("_roomEditorPresetsSprite", &GameController::_roomEditorPresetsSprite);
    type.field("_tutorials", &GameController::_tutorials);
}

GameController::GameController() = default;
GameController::~GameController() = default;

// The task can be forgotten because Initialize catches whatever the set-up throws. The reference
// comes back long before the location is usable.
GameControllerInit& GameController::createInit(GameControllerArgs args) {
    _init = makeOwned<GameControllerInit>(*this, std::move(args));
    _init->Initialize().forget();
    return *_init;
}

void GameController::MakeSureThatDefaultSpriteShaderWasReplaced(Material& sharedMaterial, const ITracker& gameTracker,
                                                                Shader& replacement) {
    const Handle<Shader> previous = sharedMaterial.shader();
    // This test also makes repeated calls harmless. If setUp has already changed the default
    // material and replaceShadersOfObjects meets it again on a sprite, its shader now has the
    // replacement's name, so the call returns and no second release is tracked.
    if (previous->name() != Shader::DEFAULT_NAME) {
        return;
    }
    sharedMaterial.setShader(replacement);
    Log::toConsole(LogT::Info, format("Replacing shader `{}` with `{}` for `{}`", previous->name(), replacement.name(),
                                      sharedMaterial.name()));
    // A shared material can outlive the location, so the old shader is put back when the tracker
    // ends. The handles are tested then, since the assets may have gone first.
    gameTracker.Track([material = Handle(sharedMaterial), replacement = Handle(replacement), previous] {
        Log::toConsole(LogT::Info, format("Releasing shader from `{}` to `{}` for `{}`", nameOr(replacement, "???"),
                                          nameOr(previous, "???"), nameOr(material, "NULL")));
        if (material) {
            material->setShader(previous);
        }
    });
}

// Neither touches nor the world are wanted yet. The camera later follows the loading screen, and
// completeLoading enables an event system.
void GameController::onWake() {
    _eventSystem->setEnabled(false);
    _cameraController->gameCamera().setEnabled(false);
}

void GameController::onFocus(bool focused) {
    if (!focused) {
        Log::Info("OnApplicationFocus False");
    }
}

void GameController::onExpire() {
    _init.reset();
}

GameControllerInit::GameControllerInit(GameController& backing, GameControllerArgs args)
    : _backing(backing),
      _args(std::move(args)),
      _mainGameTracker(AsDisposableTracker(backing)),
      _sortingEventHandler(makeOwned<SortingEventHandler>()) {
    // The switch is global, and leaving the previous location turned it off.
    Spawning::setAllowSpawning(true);
    // Whoever waits for this gets the location before its floors, HUD or objects exist, and must
    // go on to wait for commonArgsFtr or loadingIsCompleteFuture.
    app().local<CurrentLocation>().instancePromise.TryComplete(Handle(this));
    // Each save names its reason in the log, and the names are worked out the first time that one is asked for: here,
    // rather than in the frame of the first save.
    enumNames<SaveReason>();

    // At once, so that they go with the location even if it never opens.
    _args.saveLoad.disabledSceneObjectForLoading->moveToScene(scene());
    _args.saveLoad.enabledSceneObjectForLoading->moveToScene(scene());

    _mainGameTracker.Track(commonArgsFtr().Subscribe(SetupUpdatingOfInteractableObjectSortingDataForSizeUnifiers));
    backing.onApplicationPauseEvent.FilterTrue().Subscribe(_mainGameTracker,
                                                           [this] { saveAndWait(SaveReason::Pause); });
    backing.onApplicationQuitEvent.Subscribe(_mainGameTracker, [this] { saveAndWait(SaveReason::Quit); });

    // Captures the shared exit flag and not `this`, because the tracker is tied to the component
    // and may outlast this object. A fresh promise is needed, as a completed one would go on
    // handing out the old location.
    _mainGameTracker.Track([isExiting = _isExiting] {
        app().local<CurrentLocation>() = {};
        setUpdatesPausedForLoading(false);
        isExiting.setValue(true);
    });
    _args.loadingScreen->enabledRx().Subscribe(
        _mainGameTracker,
        [camera = Handle(backing._cameraController->gameCamera())](bool isShown) { camera->setEnabled(!isShown); });
}

GameControllerInit::~GameControllerInit() = default;

Future<Handle<GameControllerInit>> GameControllerInit::initializedFtr() {
    return app().local<CurrentLocation>().instancePromise.future();
}

// The manager is assigned before its objects are created over several frames. The flag hides it
// until then, which also keeps save() from writing a half-built world.
Handle<InteractionsManagerInit> GameControllerInit::interactionManager() const {
    return _areObjectsMade ? _interactionManager.handle() : nullptr;
}

Scene& GameControllerInit::scene() const {
    return *_backing->sceneObject().scene();
}

TaskScope* GameControllerInit::taskScope() const {
    return _backing ? _backing->taskScope() : nullptr;
}

// Exactly the reverse of the order in which the parts are built, so that each goes before those it
// was given. A new part belongs at the place that mirrors its creation.
void GameControllerInit::onExpire() {
    _interactionManager.reset();
    _initParameters.reset();
    _particlesPool.reset();
    _uiManagerInit.reset();
    _templatesCache.reset();
    _spineMaterialsCache.reset();
    _initAudioManager.reset();
    _cullingManager.reset();
    _initCameraController.reset();
    _initFloorManager.reset();
    _sortingEventHandler.reset();
}

} // namespace dv::game
