// Bringing a location to life, and keeping it going.

#include "core/collections/sequences.h"
#include "core/reactive/changes.h"
#include "engine/input/input.h"
#include "engine/loop/clocks.h"
#include "engine/loop/waits.h"
#include "game/camera/camera_controller.h"
#include "game/culling/object_culling_manager.h"
#include "game/floors/floor_manager.h"
#include "game/objects/interactable_object.h"
#include "game/objects/log_failure.h"
#include "game/saving/claims_on_load.h"
#include "game/saving/object_resolver_creation.h"
#include "game/saving/profiler_counters.h"
#include "game/snapping/custom_snapper.h"
#include "game/sorting/sorting_manager.h"
#include "game/touch/interactions_manager.h"
#include "game/touch/layer_rules.h"
#include "game/zones/zone_entering.h"
#include "kit/scheduling/async.h"

namespace dv::game {

namespace {

std::shared_ptr<const DraggedObjectsState> stateOf(const PickedUpObjects& objects) {
    DraggedObjectsState state;
    for (const Handle<InteractableObjectBaseInit>& init : objects) {
        if (!init) {
            continue;
        }
        for (const auto& [forwarder, roles] : init->triggerForwarders()) {
            state.flags |= roles;
        }
        if (const auto entering = init->GetProperty<IZoneEntering>()) {
            state.zones.insert(entering->GetZoneTypes().begin(), entering->GetZoneTypes().end());
        }
        if (const auto snapper = init->GetProperty<ICustomSnapper>()) {
            for (const auto& entry : snapper->GetDefaultSnapTypes_RuntimeCached()) {
                state.snapTypes.insert(entry.first);
            }
            for (const auto& entry : snapper->GetCharacterSnapTypes_RuntimeCached()) {
                state.characterSnapTypes.insert(entry.first);
            }
        }
    }
    return std::make_shared<const DraggedObjectsState>(std::move(state));
}

} // namespace

Task<CommonArgs> InteractionsManagerInit::Create(ObjectResolver::CreateArgs registryArgs) {
    collisionWorld().setLayerMatrix(gameLayerMatrix());
    collisionWorld().shareTree(layersMovedBetweenByADrag());
    registryArgs.initParameters = _args.initParameters;
    registryArgs.fillCommonArgs = [self = Handle(this), drawer = registryArgs.drawer,
                                   fillTheRest = registryArgs.fillCommonArgs](PostLoadInitCommonArgs& commonArgs) {
        self->enterSorting(commonArgs, drawer);
        if (fillTheRest) {
            fillTheRest(commonArgs);
        }
    };
    _objectResolver = co_await ObjectResolver::Create(std::move(registryArgs));
    SetupPreObjectDestroy(*_commonArgs->resolver);
    SetupTriggerForwardersUpdate();

    // Frames are given back between the long steps, so that the system does not think the game has hung.
    co_await nextFrame();
    {
        const LogTimeScope scope("ObjectResolver.PostLoad (with breaks)", true);
        const auto phase = ProfilerCounterValues::Auto(ProfilerCounterValues::postLoadInit);
        co_await _commonArgs->resolver->PostLoad();
    }
    co_await nextFrame();
    co_await postLoadLocation();

    listenToFingers();
    _args.isLoadingSave.setValue(false);
    // Only a load's records claim things, and this one's are all read.
    LetGoOfClaimsOfLoadsOver();
    _commonArgs->cullingManager().AfterLoad();
    RunUpdate(_args.backing->lifetime()).forget();
    RunFixedUpdate(_args.backing->lifetime()).forget();
    _interactedObjects->PostLoadInit();
    co_return _commonArgs;
}

void InteractionsManagerInit::enterSorting(PostLoadInitCommonArgs& commonArgs, Handle<IObjectDrawer> drawer) {
    const InteractableObjectInitParameters& parameters = *_args.initParameters;
    _sortingManager = makeOwned<SortingManager>(
        SortingManagerArgs{.floorManager = parameters.floorManager,
                           .objectResolver = commonArgs.resolver,
                           .cameraController = parameters.gameCamera,
                           .sortingEventHandler = _args.sortingEventHandler,
                           .isLoadingSave = _args.isLoadingSave,
                           .pickedUpObjectsRx = _args.pickedUpObjectsRx,
                           .onLateUpdateObs = _args.onLateUpdateObs,
                           .disableSortingWhenDropped = _args.disableSortingWhenDropped,
                           .tracker = _tracker,
                           .sortCharacterSelectionObjects = _args.sortCharacterSelectionObjects,
                           .gameSettings = parameters.gameSettings,
                           .drawer = drawer,
                           .roomEditorDataOpt = parameters.roomEditorStateForThisLocation});
    commonArgs.sortingManager = _sortingManager.handle();
    commonArgs.sortingEventHandler = _args.sortingEventHandler;
    commonArgs.disableSortingWhenDropped = _args.disableSortingWhenDropped;
    commonArgs.interactedObjects = _interactedObjects.handle();
    _commonArgs = commonArgs;
}

Task<> InteractionsManagerInit::postLoadLocation() {
    const LogTimeScope scope("PostLoad: others", true);
    const CommonArgs args = _commonArgs;
    const auto run = [&](const InteractionsManagerArgs::PostLoadStep& step) {
        if (step) {
            step(*args);
        }
    };
    run(_args.postLoadDrawer);
    args->floorManager->PostLoad(*args, _tracker);
    args->sortingManager->PostLoad(*args, _tracker);
    run(_args.postLoadCharacterTab);
    co_await nextFrame();

    args->floorManager->EnableOnlyCurrentFloor();
    args->floorManager->onFloorChange().Subscribe(_tracker, [args](const Handle<FloorInit>& floor) {
        args->sortingManager->HandleObjectsInGivenFloorAndRegisterSorting(*floor, false, true);
    });
    args->sortingManager->HandleObjectsInGivenFloorAndRegisterSorting(args->floorManager->currentFloor(), true, false);
    co_await nextFrame();

    run(_args.postLoadHud);
    args->cullingManager().PostLoadInit();
}

void InteractionsManagerInit::listenToFingers() {
    CameraControllerInit& camera = _commonArgs->cameraController();
    _inputManager = makeOwned<InputManager>(camera.MainCamera(), camera.roomEditorRightSideExpandedAndActive,
                                            camera.roomEditorTrashCanActive);
    // A subscriber that throws is dropped, and one bad object must not leave the game deaf to fingers.
    _inputManager->touchDown().Subscribe(_tracker, [this](const FingerEvent& event) {
        logFailureOf([&] { OnTouchDown(event.fingerId, event.positions); });
    });
    _inputManager->touchUp().Subscribe(_tracker, [this](const FingerEvent& event) {
        logFailureOf([&] { OnTouchUp(event.fingerId, event.positions); });
    });
    _inputManager->touchHeld().Subscribe(_tracker, [this](const FingerEvent& event) {
        logFailureOf([&] { OnTouchHeld(event.fingerId, event.positions.ray); });
    });
}

void InteractionsManagerInit::SetupTriggerForwardersUpdate() {
    // The list is sampled every frame and counts as new each time. An unchanged state is handed on as the very one
    // that the objects have, which they know at a glance; one that spawned meanwhile still hears it. Once all have
    // heard that nothing is dragged, so does every object that comes after.
    const auto told = std::make_shared<std::shared_ptr<const DraggedObjectsState>>();
    const auto tell = [this, told](const PickedUpObjects& objects, const ITracker& untilNextChange) {
        if (objects.empty()) {
            untilNextChange.Track(ASync::NextFrame([this, told] {
                if (*told) {
                    broadcast(nullptr);
                    told->reset();
                }
            }));
            return;
        }
        std::shared_ptr<const DraggedObjectsState> state = stateOf(objects);
        if (*told && **told == *state) {
            state = *told;
        }
        *told = state;
        broadcast(state);
        // The layers that the new state gave colliders count from the next ray cast on.
        collisionWorld().syncTransforms();
    };
    OncePerTickVal(_args.pickedUpObjectsRx.AsVal(), ASync::onLateUpdate(), _tracker)
        .SubscribeWithSubTracker(_tracker, tell);
    ASync::onUpdate().Subscribe(_tracker, UpdateDirtyInitsWithCollidersStateChange);
    _tracker.Track([] { InteractableObjectBaseInit::dirtyInitsWithCollidersStateChange().clear(); });
}

void InteractionsManagerInit::broadcast(const std::shared_ptr<const DraggedObjectsState>& state) {
    // While a finger carries something the same state comes every frame, and every object that has heard it already
    // holds it; only when it changes, or an object has come since, is there anyone to tell.
    const std::uint64_t entries = _objectResolver->entries();
    if (_broadcast && _broadcast->state == state && _broadcast->entries == entries) {
        return;
    }
    _broadcast = Broadcast{state, entries};
    // Only the objects that a drag may move colliders of hear it; the others take it as they join them. A copy, since a
    // change of layer ends contacts, whose handlers may spawn and destroy, and moves objects in and out of the list.
    DragListeners& listeners = _objectResolver->dragListeners();
    const std::shared_ptr<const DraggedObjectsState> before = listeners.state();
    listeners.setState(state);
    for (const auto& init : listeners.listeners(before.get(), state.get())) {
        if (init) {
            logFailureOf([&] { init->SomethingIsDraggedStateChange(state); });
        }
    }
}

void InteractionsManagerInit::UpdateDirtyInitsWithCollidersStateChange() {
    for (const auto& init : std::exchange(InteractableObjectBaseInit::dirtyInitsWithCollidersStateChange(), {})) {
        if (init) {
            logFailureOf([&] { init->CollidersStateChange(); });
        }
    }
}

Task<> InteractionsManagerInit::RunUpdate(CancellationToken token) {
    while (isAlive()) {
        logFailureOf([this] { Update(); });
        co_await nextFrame(token);
    }
}

Task<> InteractionsManagerInit::RunFixedUpdate(CancellationToken token) {
    for (co_await nextFixedStep(token); isAlive(); co_await nextFixedStep(token)) {
        logFailureOf([this] { _commonArgs->resolver->FixedUpdate(); });
    }
}

void InteractionsManagerInit::Update() {
    // Somebody is lifted by the finger that comes down on her, so that a tap on her near a side would scroll the view
    // for the frames that it lasts: what a finger holds scrolls the view only once the finger has gone further than a
    // tap goes. The held fingers are reported kept away from the sides, so that is told from where they really are.
    for (const Touch& touch : input().touches()) {
        if (const auto down = _fingersWhereTheyCameDown.find(touch.fingerId);
            down != _fingersWhereTheyCameDown.end() && distance(down->second, touch.position) > TAP_DISTANCE) {
            _fingersWhereTheyCameDown.erase(down);
        }
    }
    std::vector<Vector3> draggingFingers;
    for (const auto& [fingerId, positions] : _inputManager->touchDictionary()) {
        if (_draggedObjects.Contains(fingerId) && !_fingersWhereTheyCameDown.contains(fingerId)) {
            draggingFingers.push_back(positions.worldPosition);
        }
    }
    _commonArgs->cameraController().UpdateCameraWithTouchesOfDraggedObjects(draggingFingers);
    _inputManager->Update();

    // True in the first frame after the clock has passed a multiple of the period.
    const float period = _draggedObjects.count() > 0 ? REEVALUATE_SECONDS_DRAGGED : REEVALUATE_SECONDS;
    if (std::fmod(clocks().now(Clock::Game), period) < clocks().deltaTime()) {
        _interactedObjects->ReevaluateInteractions(_draggedObjects, *_commonArgs);
    }
    _commonArgs->resolver->Update();
}

} // namespace dv::game
