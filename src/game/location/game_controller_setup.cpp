// Building a location, a few steps to a frame, so that the system never thinks the game has hung.

#include "core/collections/ordered_set.h"
#include "core/reactive/to_rx_val.h"
#include "core/reactive/zip.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ray_caster.h"
#include "game/audio/audio_manager.h"
#include "game/camera/camera_controller.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/characters/character.h"
#include "game/culling/object_culling_manager.h"
#include "game/drawer/character_selection.h"
#include "game/figures/materials_cache.h"
#include "game/figures/skin_templates.h"
#include "game/floors/elevator.h"
#include "game/floors/floor_manager.h"
#include "game/food/burnable.h"
#include "game/food/food_settings.h"
#include "game/food/recipes.h"
#include "game/hud/character_editor_hooks.h"
#include "game/hud/emotions_menu_hooks.h"
#include "game/hud/ui_manager.h"
#include "game/location/all_floors_backdrop.h"
#include "game/location/game_controller.h"
#include "game/location/loading_screen.h"
#include "game/location/preloader.h"
#include "game/objects/forwarders.h"
#include "game/particles/particles_pool.h"
#include "game/patients/patients_init.h"
#include "game/room_editor/room_editor_state.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/object_resolver_creation.h"
#include "game/saving/profiler_counters.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/snap_references.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/sorting/sorting_manager.h"
#include "game/touch/interactions_manager.h"
#include "game/transporter/transporter.h"
#include "kit/scheduling/async.h"
#include "services/ads/interstitial_trigger.h"
#include "services/console/dev_console.h"
#include "services/review/rate_and_review.h"

namespace dv::game {

// Nobody awaits this task, so an exception from any stage has to end here. Losing both saves is
// not an exception: setUp then gives up by itself and returns normally.
Task<> GameControllerInit::Initialize() {
    try {
        co_await setUp();
    } catch (...) {
        Log::Exception(std::current_exception());
        giveUp();
    }
}

// The exit flag is raised first, so that whatever checks it, such as the recurring save, already
// sees a location on its way out. No save is made, because a world that was not fully built must
// not replace the stored one.
void GameControllerInit::giveUp() {
    BeforeExit();
    // Once the interaction manager has been made, createObjects has taken over the spawned
    // objects. Before that they still belong to the pending load, which may not even have ended.
    if (!_interactionManager) {
        // Runs among the app's tasks and not the location's own, since the wait for the load may
        // last longer than the scene, whose tasks are dropped when it is unloaded.
        app().tasks().run([this] { return PendingSaveLoad::discard(_args.saveLoad); }).forget();
    }
    // An empty task has nothing to wait for, so the way to the menu is free at once, whereas
    // leave() pushes the task of its last save.
    _args.loadMenu.Push({});
}

// The stages depend on each other in this order: the camera takes the current floor, the audio
// takes the camera, the HUD takes all of these, and the objects take the HUD. The awaits between
// them give the frame back, so state that other code can change must not be assumed to be the same
// after one.
Task<> GameControllerInit::setUp() {
    LogTimeScope timing("GameController.Init.Initialize() async", true);
    // A set-up that gives up, or fails, ends its phase all the same.
    auto phase = ProfilerCounterValues::Auto(ProfilerCounterValues::gameControllerInit);
    app().scenes().setActive(scene());
    // Done before anything is built, so that sprites sharing the default material use the
    // replacement from the start. Objects with materials of their own are dealt with in
    // completeLoading, once they exist.
    if (const Handle<Shader> replacement = _backing->_defaultSpriteRendererShaderWithZBufferWriteOn) {
        const Handle<Material> material = _backing->_defaultSpriteMaterial;
        GameController::MakeSureThatDefaultSpriteShaderWasReplaced(
            material ? *material : renderSystem().defaultMaterial(), _mainGameTracker, *replacement);
    }
    if (const auto& switchOff = RegisteredRoomEditorSettingsLoading().switchGlobalPaintEffectOff) {
        switchOff();
    }
    // Has to come before the camera and the HUD are built, because both copy the room editor's
    // handle then. If it were set later, they would keep an empty one.
    buildRoomEditorData();
    // The HUD is given the drawer state in buildHud, and fillInitParameters reads the settings
    // back from it, so they are filled in before either runs.
    _drawer.settings = _backing->_characterSelectionSettings;
    co_await ObjectResolver::CommonAwaitForHelpingAnrs();

    buildFloorsAndCamera();
    co_await ObjectResolver::CommonAwaitForHelpingAnrs();

    _initAudioManager = makeOwned<AudioManagerInit>(
        *_backing->_audioManager, *_args.bundleCache, *_initCameraController, _mainGameTracker,
        _initCameraController->fullScreenWorldCanvasInit().rt(), _args.characterEditorIsVisibleRx);
    _spineMaterialsCache = makeOwned<SpineMaterialsCache>(_mainGameTracker);
    _templatesCache = makeOwned<TemplatesCache>();
    co_await ObjectResolver::CommonAwaitForHelpingAnrs();

    buildHud();
    co_await ObjectResolver::CommonAwaitForHelpingAnrs();

    // These settings need the audio of this location, so they are initialized after it has been
    // made and before any saved object is restored. The freeze data is the optional one among
    // them.
    _backing->_recipes->Init(*_initAudioManager);
    _backing->_defaultFoodStainData->Init(*_initAudioManager);
    _backing->_burnableSettings->Init(*_initAudioManager);
    if (const Handle<IDefaultFreezeData> ice = _backing->_defaultFreezeData) {
        ice->Init(*_initAudioManager);
    }
    // None means that both the player's save and the shipped one have failed. The reasons are
    // already in the log, so nothing is thrown.
    const Option<SaveLoader::LoadStaticsAndDynamicObjectsResult> save = co_await loadSave();
    if (!save) {
        giveUp();
        co_return;
    }
    co_await ObjectResolver::CommonAwaitForHelpingAnrs();

    co_await createObjects(*save);
    {
        // The value can be taken without a test: createObjects hands the promise to the
        // interaction manager's creation and returns once that has ended.
        const CommonArgs commonArgs = *commonArgsFtr().value();
        if (const Handle<InteractableObjectBaseInit> backdrop = SpawnParallax(*commonArgs)) {
            commonArgs->sortingManager->setParallax(backdrop);
        }
    }
    // The HUD has held this subject since buildHud, but its requests can be served only now that
    // the interaction manager exists.
    _dropAllDraggedObjects.Subscribe(_mainGameTracker, [this] { _interactionManager->DropAllDraggedObjects(true); });
    Log::Info("Setup is done.");
    // Set before the subscription below, so that the interval counts from here. If the set-up ends
    // at 250 seconds of game time, the first recurring save is due after 350; with the initial 0,
    // the test 250 > 0 + 100 would already hold on the first frame.
    _lastRecurringSaveAt = clocks().gameTime();
    _backing->onLateUpdateSubject.Subscribe(_mainGameTracker, [this] { saveIfDue(); });
    // Both measurements end here by hand, since otherwise they would also count the frames waited
    // below and an interstitial shown while the loading is completed.
    phase.Dispose();
    timing.Dispose();

    co_await delayFrames(3);
    co_await completeLoading();
}

// Works in four steps: it joins the rectangles of the floors, finds the backdrop among the
// restored objects or spawns it, gives it a footprint derived from the floors and the view, and
// puts it at the far end of the camera's range.
Handle<InteractableObjectBaseInit> GameControllerInit::SpawnParallax(const PostLoadInitCommonArgs& commonArgs) const {
    const Option<BundleAssetRef<InteractableObjectHolder>>& reference = _backing->_parallaxForAllFloorsTemplate;
    if (!reference) {
        return {};
    }
    const Camera& camera = commonArgs.cameraController().MainCamera();
    // The orthographic size is half the height of the view. With a size of 5 and an aspect of 2,
    // the view is 10 high and 20 wide.
    const float viewHeight = 2 * camera.orthographicSize();
    const float viewWidth = viewHeight * camera.aspect();

    // What all floors span together.
    Vector2 low(0);
    Vector2 high(0);
    for (const Owned<FloorInit>& floor : commonArgs.floorManager->floors()) {
        const FloorBorders& borders = floor->floorBorders();
        // A floor that lacks one of its four markers has no usable rectangle and does not count
        // towards the span.
        if (!borders.leftEnd || !borders.rightEnd || !borders.floorBottomPt || !borders.floorTopPt) {
            continue;
        }
        const Vector2 a(borders.leftEnd->position().x, borders.floorBottomPt->position().y);
        const Vector2 b(borders.rightEnd->position().x, borders.floorTopPt->position().y);
        const Vector2 size = high - low;
        // As long as the span is still empty, the floor replaces it and is not joined to it;
        // otherwise the origin would always be part of the result. A single floor from (10, 5) to
        // (30, 15) gives exactly that rectangle, where a join with the initial zeros would start
        // at (0, 0). The limit is compared with a squared length.
        if (glm::dot(size, size) < 9.9999994e-11f) {
            // Taking the minimum and maximum of the two corners makes the result independent of
            // which marker lies further left or lower.
            low = glm::min(a, b);
            high = glm::max(a, b);
        } else {
            low = glm::min(low, glm::min(a, b));
            high = glm::max(high, glm::max(a, b));
        }
    }

    const Vector3 cameraPosition = camera.transform().position();
    const TemplateAddress& address = reference->address();
    Handle<InteractableObjectBaseInit> backdrop;
    const auto& spawned = commonArgs.resolver->spawnedInits();
    // A backdrop that came back with the save is used again, so that visits do not pile up copies.
    // It has to be the only object of its template and to have the layers; in any other case a new
    // one is spawned at the camera.
    if (const auto* found = spawned.find(address);
        found && found->size() == 1 && (*found->begin())->HasProperty<IAllFloorsBackdrop>()) {
        backdrop = *found->begin();
    } else {
        backdrop = spawnInPlace(address, cameraPosition, commonArgs);
    }
    const Handle<IAllFloorsBackdrop> layers =
        backdrop ? backdrop->GetProperty<IAllFloorsBackdrop>() : Handle<IAllFloorsBackdrop>();
    // No backdrop at all ends quietly here. One that exists but has no layers points to a wrong
    // template, so its address is logged.
    if (!layers) {
        if (backdrop) {
            Log::Error(format("GameController: `{}` has no parallax.", address.v), backdrop);
        }
        return {};
    }

    // The sorting data of the backdrop's current tag is preferred, and its default data stands in
    // when that tag has none.
    SortingData* tagged = backdrop->GetSortingDataByTag(backdrop->sortingDataTagRx().value());
    SortingData& footprint = tagged ? *tagged : backdrop->backing().sortingDataDefault();
    // The footprint is the span of the floors less two views each way. Floors spanning 100 by 30
    // with a view of 20 by 10 give 60 by 10.
    footprint.setCollisionSize2D(high - low - Vector2(2 * viewWidth, 2 * viewHeight));
    // The backdrop is about to be placed at the camera's x and y, so the centre of the floors is
    // expressed relative to that point. With floors from (10, 5) to (30, 15) and the camera at
    // (18, 10), the centre (20, 10) becomes the offset (2, 0).
    footprint.setLocalCollisionCenterOffset2D((low + high) / 2.f - Vector2(cameraPosition));
    // Just inside the far plane, since anything beyond it would be clipped. A camera at z = -10
    // with a far plane at 100 puts the backdrop at 89.99.
    const Vector3 behindAll(cameraPosition.x, cameraPosition.y, cameraPosition.z + camera.farClip() - 0.01f);
    backdrop->getTransform().SetPosition3D(behindAll);
    layers->SetupPositions(false);
    backdrop->getTransform().SetParentAdvanced(&commonArgs.floorManager->backing().transform());
    return backdrop;
}

// Without a registered editor or without its settings, the handle stays empty, and the camera and
// HUD are built as for a location that has no editor. The data gets a future for the common
// arguments because no object has been made yet.
void GameControllerInit::buildRoomEditorData() {
    const MakeRoomEditorData& make = RegisteredRoomEditorData();
    if (!make || !_args.roomEditorSettings) {
        return;
    }
    _roomEditorData = make(RoomEditorDataArgs{.commonArgsFtr = commonArgsFtr(),
                                              .cameraTransform = _backing->_cameraController->gameCamera().transform(),
                                              .settings = *_args.roomEditorSettings,
                                              .bundleCache = *_args.bundleCache,
                                              .uiCamera = _args.uiCamera,
                                              .roomEditorPresetsSprite = _backing->_roomEditorPresetsSprite});
    if (_args.thisLocationSupportsRoomEditor) {
        _roomEditorDataOpt = _roomEditorData.handle();
    }
}

// The floors come first because the camera takes their current floor, and the culling comes last
// because it needs the size of the canvas that the camera controller sets up.
void GameControllerInit::buildFloorsAndCamera() {
    CameraController& camera = *_backing->_cameraController;
    // The position is sampled from the world-space canvas at the end of each frame's updates,
    // after things have moved. This mode keeps the value current even while nobody subscribes, so
    // a plain read is not stale.
    const RxVal<Vector3> positionRx =
        ToRxVal(_backing->onLateUpdateSubject, RxObservableToIRxValMode::UpdatedWithoutSubscribers(_mainGameTracker),
                [canvas = Handle(camera.WorldSpaceCanvas())] { return canvas->transform().position(); });

    _initFloorManager = makeOwned<FloorManagerInit>(
        FloorManagerInit::Args{.backing = *_backing->_floorManager,
                               .initialFloor = _args.initialFloor,
                               .mainGameCamera = camera.gameCamera(),
                               .sortScene = _sortingEventHandler->onSort,
                               .characterEditorIsVisibleRx = _args.characterEditorIsVisibleRx,
                               .showInterstitial = InterstitialTrigger::ShowInterstitial,
                               .onSpecificPlayerActions = [] { RateAndReview::instance().OnSpecificPlayerActions(); }});

    // Both conditions are needed: a closed drawer does not count even when its area is hovered,
    // nor does an open one with the pointer elsewhere.
    const RxVal<bool> isOverOpenDrawer =
        Zip(_drawer.characterSelectionActiveRx, _drawer.characterSelectionHoveredRx,
            [](DrawerState::OpenState state, bool isHovered) { return DrawerState::ToBool(state) && isHovered; });
    const Handle<RoomEditorDataForCurrentScene> roomEditor = _roomEditorDataOpt;
    // These values are computed from the editor's state whenever they are read. Without a room
    // editor they give false or zero, so the camera needs no special case for such a location.
    const IVal<bool> roomEditorTrashCanActive([roomEditor] { return roomEditor && roomEditor->trashCanIsActive(); });
    const IVal<bool> roomEditorRightSideExpandedAndActive(
        [roomEditor] { return roomEditor && roomEditor->catalogueIsExpanded(); });
    const IVal<Vector2> roomEditorCoveredSides(
        [roomEditor] { return roomEditor ? roomEditor->coveredSides() : Vector2(0); });
    _initCameraController = makeOwned<CameraControllerInit>(
        CameraControllerInit::Args{.backing = camera,
                                   .currentFloor = _initFloorManager->currentFloor(),
                                   .floorPosition = _args.floorPosition,
                                   .tracker = _mainGameTracker,
                                   .isLoadingSave = _args.isLoadingSave,
                                   .positionRx = positionRx,
                                   .characterSelectionActiveAndHoveredRx = isOverOpenDrawer,
                                   .roomEditorTrashCanActive = roomEditorTrashCanActive,
                                   .roomEditorRightSideExpandedAndActive = roomEditorRightSideExpandedAndActive,
                                   .roomEditorCoveredSides = roomEditorCoveredSides});

    _cullingManager = makeOwned<ObjectCullingManager>(
        ObjectCullingManager::Args{.onUpdate = _backing->onLateUpdateSubject,
                                   .cameraPosRx = positionRx,
                                   .rectSizeRx = _initCameraController->fullScreenWorldCanvasInit().rectSizeRx(),
                                   .tracker = _mainGameTracker,
                                   .isLoadingSave = _args.isLoadingSave,
                                   .pickedUpObjectsRx = _pickedUpObjectsRx});
}

void GameControllerInit::buildHud() {
    // The HUD gets this subject in place of the one from the preloader, so that a request for the
    // menu passes through leave() and the world is saved first. The subscription and the HUD's
    // copy share its state, which is why it can be a local.
    const Subject2<Unit> leaveRequests;
    leaveRequests.Subscribe(_mainGameTracker, [this] { leave(); });
    _uiManagerInit =
        makeOwned<UIManagerInit>(UIManagerInit::Args{.backing = _backing->_uiManager,
                                                     .tracker = _mainGameTracker,
                                                     .floorManager = _initFloorManager,
                                                     .cameraController = _initCameraController,
                                                     .uiCamera = _args.uiCamera,
                                                     .gameSceneSettings = _backing->_gameSceneSettings,
                                                     .loadingScreen = _args.loadingScreen,
                                                     .timerController = _args.timerController,
                                                     .commonArgsFtr = commonArgsFtr(),
                                                     .loadMenu = leaveRequests,
                                                     .dropAllDraggedObjects = _dropAllDraggedObjects,
                                                     .pickedUpObjectsRx = _pickedUpObjectsRx,
                                                     .floorChangeEnabledRx = _floorChangeEnabledRx,
                                                     .characterEditorIsVisibleRx = _args.characterEditorIsVisibleRx,
                                                     .isExiting = _isExiting,
                                                     .drawer = _drawer,
                                                     .sortingEventHandler = _sortingEventHandler,
                                                     .roomEditorArgsForThisLocationOpt = _roomEditorDataOpt,
                                                     .bundleCache = _args.bundleCache,
                                                     .clothesSettings = _args.clothesSettings,
                                                     .spineMaterialsCache = _spineMaterialsCache,
                                                     .audio = _initAudioManager,
                                                     .templatesCache = _templatesCache});
}

// Makes at most two attempts. pairWithScene turns the failures it knows into a text, and that text
// decides whether the shipped save is tried; other exceptions pass through to Initialize.
Task<Option<SaveLoader::LoadStaticsAndDynamicObjectsResult>> GameControllerInit::loadSave() {
    const LoadedSave regular = co_await pairWithScene(_args.saveLoad.task);
    if (const auto* save = regular.ifRight()) {
        co_return Some(*save);
    }
    Log::Error("Failed loading save file: " + *regular.ifLeft());

    // The new task replaces the failed one in the arguments, because giveUp discards whatever load
    // is stored there. The same inactive parent serves again: if the first attempt had spawned
    // objects, pairWithScene has already discarded them.
    _args.saveLoad.task = GamePlaySaving::LoadSaveFileAndSpawnDynamics(
        _backing->_gameSceneSettings, _args.timerController, _args.loadingScreen, _args.bundleCache,
        _args.saveLoad.disabledSceneObjectForLoading, true);
    const LoadedSave shipped = co_await pairWithScene(_args.saveLoad.task);
    if (const auto* save = shipped.ifRight()) {
        co_return Some(*save);
    }
    Log::Error("Failed loading default save file3: " + *shipped.ifLeft());
    co_return None;
}

/// An error is that of the spawned objects, a space, and that of the scene's; one of the two is empty.
Task<GameControllerInit::LoadedSave>
GameControllerInit::pairWithScene(Task<SaveLoader::LoadAndSpawnDynamicSavedObjectsResults> load) {
    // Declared outside the try block so that only the load itself is guarded. An exception from
    // the later steps is not taken for an unreadable save, and ends the set-up.
    Option<SaveLoader::LoadAndSpawnDynamicSavedObjectsResults> loaded;
    try {
        loaded.emplace(co_await load);
    } catch (...) {
        co_return LoadedSave::Left(messageOf(std::current_exception()) + " ");
    }
    if (const std::string* error = loaded->loadAndSpawnSavedObjectsResult.ifLeft()) {
        co_return LoadedSave::Left(*error + " ");
    }
    const SaveLoader::LoadAndSpawnDynamicSavedObjectsResult& dynamics =
        *loaded->loadAndSpawnSavedObjectsResult.ifRight();
    // Those that had to wake before this scene was there are roots of another.
    for (const auto& [holder, record] : dynamics.spawnedObjects) {
        // Only roots need moving, since a child follows its parent, and those below the inactive
        // parent came along when the constructor moved it. A holder may also have been destroyed
        // in the meantime.
        if (holder && !holder->sceneObject().parent()) {
            holder->sceneObject().moveToScene(scene());
        }
    }

    // The other half of the save: its records are matched with the holders that the scene itself
    // contains. This has to wait until the scene is there, whereas the spawning could run beside
    // its load.
    const auto statics = co_await SaveLoader::FilterSceneObjectsSaveDatas(
        {loaded->saveFiles, loaded->partitionedSaveFiles, _args.loadingScreen}, InitialHolders());
    if (const std::string* error = statics.ifLeft()) {
        // The spawned half succeeded but is of no use alone. It is removed before the caller tries
        // the shipped save, whose objects would otherwise stand next to these.
        dynamics.discard();
        co_return LoadedSave::Left(" " + *error);
    }
    co_return LoadedSave::Right({*statics.ifRight(), dynamics, loaded->saveFiles});
}

// The search runs once and its result is kept. Both attempts at a save and the later creation of
// the objects must work from the same list, and a new search could also find saved objects that
// have been placed below the floors since.
const std::vector<Handle<InteractableObjectHolder>>& GameControllerInit::InitialHolders() {
    if (_initialHolders) {
        return *_initialHolders;
    }
    const LogTimeScope timing("FindObjectsOfType<InteractableObjectHolder>");
    // Keeps the order of first insertion and ignores repeats. If a floor's groups give x and y,
    // and the search below the whole manager then gives z, x and y, the list is x, y, z.
    OrderedSet<Handle<InteractableObjectHolder>> holders;
    const auto collectBelow = [&](const Component& root) {
        // Inactive holders count too: an object that is switched off still has its record in the
        // save.
        for (auto* holder : root.sceneObject().componentsInChildren<InteractableObjectHolder>(Inactive::Include)) {
            holders.insert(holder);
        }
    };
    // The groups of the floors come first, in floor order, and the search below the manager then
    // adds what lies outside them.
    for (const Handle<Floor>& floor : _backing->_floorManager->floors()) {
        for (const Handle<ObjectGroupForwarder>& group : floor->rootObjectGroups()) {
            collectBelow(*group);
        }
    }
    collectBelow(*_backing->_floorManager);
    return _initialHolders.emplace(holders.begin(), holders.end());
}

// Gathers what the objects need from the location in one place. It mostly refers to parts owned
// elsewhere in this class, so the other parts must have been built before, and on expiry it is
// released ahead of them. A part left out here is missing for the objects, with no error at this
// point.
void GameControllerInit::fillInitParameters() {
    _particlesPool = makeOwned<ParticlesPoolInit>(*_backing->_particles);
    _initParameters = makeOwned<InteractableObjectInitParameters>();
    InteractableObjectInitParameters& parameters = *_initParameters;
    parameters.mainGameTracker = _mainGameTracker;
    parameters.gameSceneSettings = _backing->_gameSceneSettings;
    parameters.cache = _args.bundleCache;
    parameters.audio = _initAudioManager;
    parameters.particlesPool = _particlesPool;
    parameters.objectCullingManager = _cullingManager;
    parameters.gameCamera = _initCameraController;
    parameters.floorManager = _initFloorManager;
    parameters.zoneManager = _backing->_zoneManager;
    parameters.timerController = _args.timerController;
    parameters.tutorialManager = _args.tutorialManager;
    // Objects are given futures because the common arguments are completed only while they are
    // being created, and the loading ends later still.
    parameters.commonArgsFtr = commonArgsFtr();
    parameters.loadingIsCompleteFuture = loadingIsCompleteFuture();
    parameters.anyAsyncOpIsOngoing = _args.anyAsyncOpIsOngoing;
    parameters.gameSettings = _args.gameSettings;
    parameters.characterEditorIsVisibleRx = _args.characterEditorIsVisibleRx;
    parameters.clothesSettings = _args.clothesSettings;
    parameters.spineMaterialsCache = _spineMaterialsCache;
    parameters.templatesCache = _templatesCache;
    parameters.foodSettings = _backing->_defaultFoodStainData;
    parameters.burnableSettings = _backing->_burnableSettings;
    parameters.floatersInLiquidTypeSettings = _backing->_floatersInLiquidTypeSettings;
    parameters.defaultFreezeData = _backing->_defaultFreezeData;
    parameters.characterSelectionSettings = _drawer.settings;
    parameters.roomEditorSettings = _args.roomEditorSettings;
    parameters.roomEditorStateForThisLocation = _roomEditorDataOpt;
}

// The list is put together once, when the interaction manager is made. A raycaster created after
// that is not in it, and touches on it would not be held back from the world through this list.
std::vector<Handle<RayCaster>> GameControllerInit::graphicRaycasters() const {
    std::vector<Handle<RayCaster>> all;
    const auto append = [&](const auto& some) { all.insert(all.end(), some.begin(), some.end()); };
    // Inactive ones are included, since a panel that is closed now may be opened during play.
    append(_backing->_uiManager->uiOverlayRaycaster().sceneObject().componentsInChildren<RayCaster>(Inactive::Include));
    append(_backing->_cameraController->WorldSpaceCanvas().graphicRaycasters());
    append(DevConsole::Instance().rayCasters());
    for (const Owned<FloorInit>& floor : _initFloorManager->floors()) {
        append(floor->graphicRaycasters());
    }
    if (_args.tutorialManager) {
        for (const Handle<Component>& tutorial : _backing->_tutorials) {
            append(_args.tutorialManager->raycastersOf(tutorial));
        }
    }
    if (_args.servicesUiOverlayRaycaster) {
        all.push_back(_args.servicesUiOverlayRaycaster);
    }
    return all;
}

// The save is taken by value because it is changed here, by dropping a record of the lift, and
// then moved on into the creation. The caller's copy stays as it was loaded.
Task<> GameControllerInit::createObjects(SaveLoader::LoadStaticsAndDynamicObjectsResult save) {
    fillInitParameters();
    // The location's own lift cannot be done away with, and the floors would keep it on as their lift: a save that
    // says it was gone, as one written before the room editor's lift picker left it alone could, gets it back.
    if (const Handle<Elevator> lift = _backing->_floorManager->ownElevator()) {
        SaveLoader::HolderRecords& statics = save.staticObjects.staticObjects;
        const Handle<InteractableObjectHolder> cabin(&lift->holder());
        // Only a record of destruction is dropped. A lift with any other record keeps it and is
        // restored like the rest.
        if (const SaveDataPtr* record = statics.find(cabin);
            record && (*record)->GetDataType() == SaveDataType::DestroyedSceneObject) {
            statics.erase(cabin);
        }
    }
    const Handle<UIManagerInit> hud = _uiManagerInit;
    // From this assignment on, giveUp leaves the spawned objects alone. The callbacks below hold a
    // handle to the HUD and not this object, and they run later, when the creation reaches the
    // step each is named for.
    _interactionManager = makeOwned<InteractionsManagerInit>(InteractionsManagerArgs{
        .backing = _backing->_interactionsManager,
        .initParameters = _initParameters,
        .sortingEventHandler = _sortingEventHandler,
        .graphicRaycasters = graphicRaycasters(),
        .pickedUpObjectsRx = _pickedUpObjectsRx,
        .isLoadingSave = _args.isLoadingSave,
        .onLateUpdateObs = _backing->onLateUpdateSubject,
        .postLoadDrawer =
            [hud](const PostLoadInitCommonArgs& commonArgs) { hud->characterSelection().PostLoad(commonArgs); },
        .postLoadCharacterTab =
            [](const PostLoadInitCommonArgs& commonArgs) {
                if (commonArgs.patientsInit) {
                    commonArgs.patientsInit->ApplyToLocation();
                }
            },
        .postLoadHud =
            [hud](const PostLoadInitCommonArgs& commonArgs) {
                hud->PostLoad(commonArgs, commonArgs.initParameters->mainGameTracker);
            },
        .sortCharacterSelectionObjects = [hud](int, float z) { return hud->characterSelection().SortItself(z); }});

    // The patients' file is copied into the closure here, because the save itself is moved away in
    // the call to Create below.
    const auto fillCommonArgs = [this, hud, backing = _backing,
                                 patientsFile = save.saveFiles.patients](PostLoadInitCommonArgs& commonArgs) {
        commonArgs.uiManager = hud;
        commonArgs.recipes = backing->_recipes;
        // Without a forwarder the transporter stays unset in the common arguments, so code that
        // uses it has to allow for that.
        if (const auto& station = backing->_transporterForwarder) {
            commonArgs.transporter = station->GetInteractableObject();
        }
        // This object keeps the ownership, and the common arguments get a handle only.
        _patients = makeOwned<PatientsInit>(
            PatientsInit::InitArgs{.characterSelectionChanged = _drawer.characterSelectionChanged,
                                   .mainTracker = _mainGameTracker,
                                   .initialSaveFile = patientsFile},
            commonArgs);
        commonArgs.patientsInit = _patients.handle();
    };
    // Takes several frames. The common arguments' promise goes along so that it can be completed
    // from inside, which releases everything waiting on commonArgsFtr, including the subscription
    // made in the constructor.
    co_await _interactionManager->Create({.spawnResults = std::move(save),
                                          .sceneHolders = InitialHolders(),
                                          .initParameters = _initParameters,
                                          .fillCommonArgs = fillCommonArgs,
                                          .postLoadCommonArgsPromise = _commonArgsPromise,
                                          .drawer = Handle(hud->characterSelection())});
    // Reached only when the creation has succeeded. After an exception the flag stays false,
    // interactionManager() stays empty, and a save on pausing or quitting cannot write a partial
    // world.
    _areObjectsMade = true;
}

namespace {

/// Rides on a thing that has come into the open location until the pages of its pictures are read. Most of what comes
/// lies switched off, out of view, in a drawer or in a car that is away, often for as long as the location is open, so
/// it is the thing's own switching on that brings it to the frame's notice: the frames look only at what is on now.
class ArrivalWatch final : public Component {
public:
    /// What is on among the arrivals, from the frame it was first seen on, in the order it came on.
    using Shown = std::vector<Handle<ArrivalWatch>>;

    ArrivalWatch(Handle<InteractableObjectBaseInit> thing, std::shared_ptr<Shown> shown)
        : _thing(std::move(thing)), _shown(std::move(shown)) {}

    /// Whether the frame is done with it: it has gone, or has been shown since an earlier frame and is read now.
    bool isDoneAt(int frame) {
        // The thing went before it was ever read, so the watch removes itself and leaves the list.
        if (!_thing || _thing->wasDestroyed()) {
            finish();
            return true;
        }
        if (!_thing->sceneObject().isActiveInHierarchy()) {
            // Switched off again before a frame saw it for a whole frame: it is looked at again once it comes on.
            _shownSince = None;
            _isListed = false;
            return true;
        }
        if (!_shownSince) {
            _shownSince = frame;
        }
        // Asks for one full frame between first sight and reading. A thing first seen on in frame
        // 100 is kept, as 100 >= 100; in frame 101 the test fails and its pages are read.
        if (*_shownSince >= frame) {
            return false;
        }
        renderSystem().prepareHiding(_thing->sceneObject());
        finish();
        return true;
    }

protected:
    // Being switched off and on again between two looks must not list the watch twice, which the
    // exchange prevents. The watch stays on its thing while that is off, so this call is what
    // brings it back to the list.
    void onEnable() override {
        if (!_isDone && !std::exchange(_isListed, true)) {
            _shown->push_back(Handle(this));
        }
    }

private:
    // The watch is of no use after one reading. The done flag keeps it off the list should it be
    // enabled once more.
    void finish() {
        _isDone = true;
        _isListed = false;
        destroy();
    }

    Handle<InteractableObjectBaseInit> _thing;
    // Shared with the subscriptions in prepareHidingOfArrivals, so the list still exists for a
    // watch that is enabled after the location's tracker has let go of it.
    std::shared_ptr<Shown> _shown;
    // The frame in which it was first seen on, or None while it is off or has not been looked at
    // since it came on.
    Option<int> _shownSince;
    bool _isListed = false;
    bool _isDone = false;
};

} // namespace

// Two subscriptions work on one list. The first puts a watch on each new object, and the watch
// lists itself when it is switched on; the second goes through the list every frame and drops the
// ones that are done. The work per frame therefore depends on what has just been shown and not on
// how many things lie waiting. The objects of the save are not watched, since they were added
// before this call.
void GameControllerInit::prepareHidingOfArrivals() {
    // What comes once the location is open, from the catalogue, a delivery or a car that brings somebody, has the pages
    // of its pictures read on a worker too, as what was there at the opening had, so that the first finger on it, or on
    // somebody behind it, need not wait for them. That is done once it has been shown for a frame, and so posed: a
    // visitor comes into the car while it is away, and a delivery's goods are made out of sight, both switched off
    // until the view comes near.
    const auto shown = std::make_shared<ArrivalWatch::Shown>();
    (*commonArgsFtr().value())
        ->resolver->objectWasAdded()
        .Subscribe(_mainGameTracker, [shown](const Handle<InteractableObjectBaseInit>& thing) {
            if (thing && !thing->wasDestroyed()) {
                thing->sceneObject().addComponent<ArrivalWatch>(thing, shown);
            }
        });
    ASync::onUpdate().Subscribe(_mainGameTracker, [shown] {
        const int frame = clocks().frame();
        // A watch that was destroyed together with its thing leaves an empty handle, which is
        // dropped without being asked.
        std::erase_if(*shown, [frame](const Handle<ArrivalWatch>& watch) { return !watch || watch->isDoneAt(frame); });
    });
}

// The order matters: shaders are replaced while the loading screen still covers the sprites, the
// interstitial comes next, and only if the location has not been left by then is it opened for
// play.
Task<> GameControllerInit::completeLoading() {
    replaceShadersOfObjects();
    // An interstitial that fails is logged and no more, so that it cannot keep the player out of a
    // finished location. The player may leave during this wait, hence the check after it.
    try {
        co_await InterstitialTrigger::ShowInterstitial();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    // The loading screen now belongs to the way back to the menu.
    if (_isExiting.value()) {
        co_return;
    }

    // Hiding the screen waits for the next frame, so that those waiting for the ready promise, the
    // tutorials and the menus opened below can act while it still covers the world. It is tracked,
    // so a location that ends in between does not touch the screen. The change also switches the
    // game camera on, through the subscription in the constructor.
    _mainGameTracker.Track(
        ASync::NextFrame([loadingScreen = _args.loadingScreen] { loadingScreen->SetEnabled(false, "preloader"); }));
    setUpdatesPausedForLoading(false);
    // A finger on somebody asks what is drawn in front of her whether it hides her there, which reads the pages of its
    // pictures: they are read on a worker now, a frame on, once everything has been posed, rather than on that finger.
    _mainGameTracker.Track(ASync::NextFrame([] { renderSystem().prepareHiding(); }));
    prepareHidingOfArrivals();
    // From here on, pausing and quitting save the world; saveAndWait skips the save as long as
    // this promise is open.
    _loadingIsCompletePromise.TryComplete(*commonArgsFtr().value());
    (_args.eventSystem ? _args.eventSystem : _backing->_eventSystem)->setEnabled(true);
    if (const Handle<ITutorialManager> tutorials = _args.tutorialManager) {
        const CommonArgs commonArgs = *commonArgsFtr().value();
        // The manager is told of the location, with its arguments and tracker, before the first
        // tutorial is added to it.
        tutorials->EnteredGame({.commonArgs = commonArgs,
                                .audio = _initAudioManager.handle(),
                                .objectCullingManager = _cullingManager.handle(),
                                .pickedUpItemsRx = _pickedUpObjectsRx,
                                .characterSelectionActiveRx = _drawer.characterSelectionActiveRx,
                                .characterSelectionButtonEnabledRx = _drawer.characterSelectionButtonEnabledRx,
                                .floorChangeEnabledRx = _floorChangeEnabledRx},
                               _mainGameTracker);
        for (const Handle<Component>& tutorial : _backing->_tutorials) {
            tutorials->Add(tutorial);
        }
    }
    if (HudCharacterEditor* characterEditor = _uiManagerInit->characterSelectionData()) {
        characterEditor->OpenCharacterEditorTabIfNeeded();
    }
    // Comes last because it needs the finished objects and the HUD. A request is dropped quietly
    // when the HUD has no emotions menu.
    if (const auto& request = _args.openEmotionMenuAndSetCategory) {
        if (HudEmotionsMenu* emotionsMenu = _uiManagerInit->maybeEmotionsMenu()) {
            openEmotionsMenu(*emotionsMenu, *request, **commonArgsFtr().value());
        }
    }
}

namespace {

/// The object of a full address, placed in the scene or else spawned from a template.
Handle<InteractableObjectBaseInit> findUsingFullAddress(const ObjectResolver& resolver, const std::string& address) {
    // An address does not say which kind it is, so the objects placed in the scene are tried
    // first. The second kind has to be parsed, and text that does not fit it gives None and not an
    // exception.
    if (auto init = resolver.TryGetObjectById(SceneObjectId{address})) {
        return init;
    }
    if (const Option<SpawnableObjectId> spawnable = SpawnableObjectId::CreateSafe(address)) {
        if (auto init = resolver.TryGetObjectById(*spawnable)) {
            return init;
        }
    }
    Log::Error("Failed to find object `" + address + "`");
    return {};
}

} // namespace

// The request was made before this location was loaded, so what it names may be missing or
// changed. Each condition that fails returns without opening the menu, and the player simply
// starts in the location.
void GameControllerInit::openEmotionsMenu(HudEmotionsMenu& emotionsMenu, const OpenEmotionMenuAndSetCategory& request,
                                          const PostLoadInitCommonArgs& commonArgs) const {
    const ObjectResolver& resolver = *commonArgs.resolver;
    const Handle<InteractableObjectBaseInit> object = findUsingFullAddress(resolver, request.characterId);
    const Handle<SpineCharacter> character = object ? object->GetProperty<SpineCharacter>() : nullptr;
    if (!character) {
        return;
    }
    // The character must still be attached to the very holder that the request names. If it asks
    // for a certain seat and the save has the character standing free or in another seat, the menu
    // stays closed.
    if (request.needsTobeSnappedTo) {
        const Handle<InteractableObjectBaseInit> holder = findUsingFullAddress(resolver, *request.needsTobeSnappedTo);
        const Option<SnapperData> snapped = character->snapData().value();
        if (!holder || !snapped || snapped->holderObject() != holder) {
            return;
        }
    }
    emotionsMenu.TryOpeningMenu(character, Some(request.emotionSetGuid));
}

// Covers the materials that setUp could not reach, as their objects did not exist then. Failures
// are logged and go no further: the sprites concerned keep their shader and the loading goes on.
void GameControllerInit::replaceShadersOfObjects() const {
    const Handle<Shader> replacement = _backing->_defaultSpriteRendererShaderWithZBufferWriteOn;
    if (!replacement) {
        return;
    }
    const LogTimeScope timing("MakeSureThatDefaultSpriteShaderWasReplaced loop", true);
    try {
        // Many sprites share a material, so the materials are collected first and each is handled
        // once. Three hundred sprites on two materials lead to two calls.
        OrderedSet<Handle<Material>> materials;
        for (const auto& [configuration, holder] : (*commonArgsFtr().value())->resolver->monoToHolder()) {
            if (holder) {
                for (const auto* renderer : holder->backing().sceneObject().componentsInChildren<SpriteRenderer>()) {
                    materials.insert(renderer->sharedMaterial());
                }
            }
        }
        for (const Handle<Material>& material : materials) {
            // Guarded one by one, so that a material that cannot be changed does not keep the ones
            // after it from being replaced. The outer block catches what goes wrong while they are
            // collected.
            try {
                GameController::MakeSureThatDefaultSpriteShaderWasReplaced(*material, _mainGameTracker, *replacement);
            } catch (...) {
                Log::Error("Error during MakeSureThatDefaultSpriteShaderWasReplaced iteration: " + material.ToString(),
                           material);
                Log::Exception(std::current_exception());
            }
        }
    } catch (...) {
        Log::Error("Error during MakeSureThatDefaultSpriteShaderWasReplaced loop");
        Log::Exception(std::current_exception());
    }
}

} // namespace dv::game
