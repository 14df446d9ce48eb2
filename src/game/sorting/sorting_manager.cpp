// The draw order of the whole scene, and the settling of floors.

#include "game/sorting/sorting_manager.h"

#include "core/async/task.h"
#include "core/collections/pooled.h"
#include "core/reactive/changes.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/elevator.h"
#include "game/floors/floor_manager.h"
#include "game/objects/log_failure.h"
#include "game/saving/arrival_anchor.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/object_group.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/visit.h"
#include "game/sorting/room_layers.h"
#include "game/surfaces/surface.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;
using SortingHelpers::SetWorldPosForSorting;

constexpr float TRASH_CAN_DEPTH = 0.01f;
/// How near its floor's stop the lift is found there after a load, as the saved figures round its place.
constexpr float AT_THE_STOP = 0.01f;

Handle<IHasRoomLayers> wholeFloorOf(const FloorInit& floor) {
    for (const Handle<ObjectGroup>& group : floor.rootObjectGroups) {
        if (const auto found = group->GetAllObjectsWithProperty<IHasRoomLayers>(false); !found.empty()) {
            return found.front();
        }
    }
    return {};
}

/// A thing on its way to its place, or waiting where it was brought, as a print in its printer's slot, is placed by
/// what brought it.
bool standsAtItsArrival(const InteractableObjectBaseInit& init) {
    const SceneObject* parent = init.sceneObject().parent();
    return parent && ArrivalAnchor::isOn(*parent);
}

/// Someone else chooses the depth of such a thing.
bool isSortedWhereItIs(const InteractableObjectBaseInit& init) {
    const auto draggable = init.GetProperty<IDraggable>();
    return init.objectGroupData() || (draggable && (draggable->maybeIsTouchingGroundWhenDraggedSurfaceValue().value() ||
                                                    draggable->maybeIsBeingSnappedToSnapperHolder().value()));
}

/// What lies on nothing and is free to land by itself as its floor settles.
bool isLoose(const InitHandle& init) {
    return init && !init->wasDestroyed() && !init->AreInteractionsBlockedBy(Spawning::DISABLE_TAG) &&
           HasAbilityToSnapToSurfaces(*init) && !IsSnappedToSomething(*init) && !standsAtItsArrival(*init);
}

} // namespace

SortingManager::SortingManager(SortingManagerArgs args) : _args(std::move(args)) {
    _args.tracker.Track(_tracker);
    const SortingEventHandler& events = *_args.sortingEventHandler;
    // A subscriber that throws is dropped, and one bad object must not end all sorting or all drops.
    OncePerTick<Unit>(events.onSort, ASync::onLateUpdate()).Subscribe(_tracker, [this] {
        if (!_args.isLoadingSave.value()) {
            logFailureOf([this] { SortGroupsV2(); });
        }
    });
    // Noted at once, for a landing later in the frame; the sort itself still follows the frame.
    events.onSort.Subscribe(_tracker, [this] {
        if (!_args.isLoadingSave.value()) {
            _sortAskedFor = true;
            _orderUnknown = _orderUnknown || !_askingAfterLanding;
        }
    });
    events.onEndInteraction.Subscribe(_tracker,
                                      [this](const EndInteractionData& data) { logFailureOf([&] { Drop(data); }); });
    events.onPickUp.Subscribe(
        _tracker, [this](const SortingEventHandler::PickUp& pickUp) { logFailureOf([&] { PickUp(*pickUp.first); }); });
    _args.onLateUpdateObs.Subscribe(_tracker, [this] { logFailureOf([this] { sortHeldObjects(); }); });
}

void SortingManager::onExpire() {
    _tracker.Dispose();
}

void SortingManager::PostLoad(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker) {
    _culling = commonArgs.initParameters->objectCullingManager;
    _args.pickedUpObjectsRx.SubscribeWithSubTracker(
        tracker, [args = CommonArgs(commonArgs)](const PickedUpObjects& objects, const ITracker& untilNextChange) {
            for (const InitHandle& init : objects) {
                if (const auto draggable = init ? init->GetProperty<IDraggable>() : nullptr) {
                    logFailureOf([&] { draggable->SetupSortingOnNearestSurface(untilNextChange, *args); });
                }
            }
        });
}

void SortingManager::PickUp(InteractableObjectBaseInit& init) {
    if (init.doNotSort()) {
        return;
    }
    if (const auto surface = init.GetProperty<ISurface>()) {
        surface->CompleteFalls();
    }
    // A piece of furniture carries the surfaces of its parts too, as the clothes rail its rail: what still falls onto
    // them lands at once as well, and is carried lying in its place rather than falling after the furniture.
    if (const auto group = init.GetProperty<ObjectGroup>()) {
        for (const Handle<Surface>& part : group->GetAllObjectsWithProperty<Surface>(false)) {
            if (part) {
                part->CompleteFalls();
            }
        }
    }
}

void SortingManager::SortIfAskedFor() {
    if (_sortAskedFor && !_args.isLoadingSave.value()) {
        SortGroupsV2();
    }
}

bool SortingManager::SortBeforeComparing(std::span<const InteractableObjectBaseInit* const> compared) const {
    if (!_landing || !_sortAskedFor || _settling || _args.isLoadingSave.value()) {
        return false;
    }
    if (!_orderUnknown && std::ranges::none_of(compared, [this](const InteractableObjectBaseInit* object) {
            return object && _landedSinceSort.contains(object);
        })) {
        return false;
    }
    const_cast<SortingManager*>(this)->SortGroupsV2();
    return true;
}

void SortingManager::askForASortAfterLanding(InteractableObjectBaseInit& landed) {
    // What lies on it, sits in it or is held by it comes down with it.
    RunActionOnThisAndAllSnappedObjectsRecursive(landed, [this](InteractableObjectBaseInit& moved) {
        _landedSinceSort.insert(&moved);
        return VisitResult::Continue;
    });
    const Finally asked([this, was = std::exchange(_askingAfterLanding, true)] { _askingAfterLanding = was; });
    _args.sortingEventHandler->Sort();
}

void SortingManager::KeepingTheOrderWhile(const std::function<void()>& falls) {
    const Finally settled([this, was = std::exchange(_settling, true)] { _settling = was; });
    falls();
}

void SortingManager::SortGroupsV2() {
    _sortAskedFor = false;
    _orderUnknown = false;
    _landedSinceSort.clear();
    const FloorManagerInit& floors = *_args.floorManager;
    const Camera& camera = _args.cameraController->MainCamera();
    float z = camera.transform().position().z + camera.farClip() - SortingHelpers::DEPTH_PADDING;
    const float parallaxFrom = z;
    if (_parallax) {
        z = _parallax->SortItself(0, z);
    }

    // The layers behind the floors: the objects before them, then the rooms' backgrounds and the lift. Each is
    // remembered with the depth at which it began.
    Pooled<std::vector<std::pair<ObjectInFront, float>>> before;
    Pooled<std::vector<std::pair<InitHandle, float>>> backgrounds;
    for (const ObjectInFront& entry : floors.objectsBefore()) {
        before->emplace_back(entry, z);
        z = entry.SortItself(_args.objectResolver, z);
    }
    for (const InitHandle& layer : roomBackgroundsAndElevator()) {
        if (layer) {
            backgrounds->emplace_back(layer, z);
            z = layer->SortItself(0, z);
        }
    }
    // The cabin that stands in an opening is drawn again by the opening as its floor lays it out.
    const Handle<Elevator> elevator = floors.elevatorOptRx.value();
    if (elevator) {
        elevator->setDrawnInItsOpening(false);
    }
    for (const Owned<FloorInit>& floor : floors.floors()) {
        if (floor->backing().sceneObject().isActiveInHierarchy()) {
            for (const Handle<ObjectGroup>& group : floor->rootObjectGroups) {
                z = group->SortItself(0, z);
            }
        }
    }
    // A floor's groups may have reached some of them too. Each goes back to the depth at which it began, whatever
    // depth the floors have given it since.
    for (const auto& [entry, from] : *before) {
        entry.SortItself(_args.objectResolver, from);
    }
    const bool liftIsInItsOpening = elevator && elevator->isDrawnInItsOpening();
    for (const auto& [layer, from] : *backgrounds) {
        if (layer && !(liftIsInItsOpening && layer == elevator->holder().interactableObject().init())) {
            layer->SortItself(0, from);
        }
    }
    if (_parallax) {
        _parallax->SortItself(0, parallaxFrom);
    }
    logFailureOf([this] { alignElevatorSurface(); });

    for (const ObjectInFront& entry : floors.objectsInFront()) {
        z = entry.SortItself(_args.objectResolver, z);
    }
    z = SetWorldPosForSorting(_args.cameraController->fullScreenWorldCanvasInit().rt().transform(), z, 0, 0);
    if (_args.sortCharacterSelectionObjects) {
        z = _args.sortCharacterSelectionObjects(0, z);
    }
    if (_args.roomEditorDataOpt) {
        z = SetWorldPosForSorting(_args.roomEditorDataOpt->trashCanTr(), z, TRASH_CAN_DEPTH, 0);
    }
    _lastZAfterSortingEverything = z;
}

std::vector<InitHandle> SortingManager::roomBackgroundsAndElevator() const {
    std::vector<InitHandle> layers;
    for (const Owned<FloorInit>& floor : _args.floorManager->floors()) {
        const Handle<IHasRoomLayers> wholeFloor = wholeFloorOf(*floor);
        if (const Option<RoomLayers> room = wholeFloor ? wholeFloor->roomLayers() : None) {
            layers.push_back(room->bgOpt);
        } else if (wholeFloor) {
            Log::Error(format("RoomEditorWholeFloor at floor `{}` has null `dataForSorting`!",
                              floor->backing().sceneObject().name()),
                       &floor->backing());
        }
    }
    if (const Handle<Elevator> elevator = _args.floorManager->elevatorOptRx.value()) {
        layers.push_back(_args.objectResolver->TryGetObjectInit(elevator->holder().interactableObject(), true));
    }
    return layers;
}

void SortingManager::alignElevatorSurface() const {
    const Handle<Elevator> elevator = _args.floorManager->elevatorOptRx.value();
    // On its way it stays behind every floor, where their walls and the shut doors of its openings hide it. Standing,
    // it is drawn at the floor where it stands, which is the shown one but for the moments of a ride that it is still
    // shut at the floor it leaves: drawn at the next floor's opening, it showed over the doors that shut on it. The
    // opening of a floor that is drawn has drawn it already, behind its doors; it comes to the opening's depth here
    // only while the opening is not laid out, as while a finger carries it.
    if (!elevator || elevator->isTravelling() || elevator->isDrawnInItsOpening()) {
        return;
    }
    const auto& floors = _args.floorManager->floors();
    const int standsAt = elevator->floorStoodAt();
    const FloorInit& floor = standsAt >= 0 && standsAt < static_cast<int>(floors.size())
                                 ? *floors[standsAt]
                                 : _args.floorManager->currentFloor();
    const Handle<IHasRoomLayers> wholeFloor = wholeFloorOf(floor);
    const Option<RoomLayers> room = wholeFloor ? wholeFloor->roomLayers() : None;
    if (!room) {
        return;
    }
    // Where there is no opening, a lift that a child placed stands on the floor line in front of the wall, as a
    // cupboard there would. One that the house is built with stays behind the doors that the floor draws for it.
    const Option<float> z = room->elevatorOpeningOpt ? Some(room->elevatorOpeningOpt->position3D().z)
                            : elevator->keepsPlaceOnShownFloor()
                                ? wholeFloor->depthInFrontOfWallsAt(elevator->position())
                                : None;
    if (z) {
        elevator->surface()->GetProperty()->GetInit().getTransform().SetPositionZ(*z);
    }
}

void SortingManager::sortHeldObjects() {
    PickedUpObjects held = _args.pickedUpObjectsRx.value();
    std::erase_if(held, [](const InitHandle& init) { return !init || isSortedWhereItIs(*init); });
    std::ranges::sort(held, [](const InitHandle& a, const InitHandle& b) {
        return SortingHelpers::ComparePosition(a->hashCode(), a->position2D().y, b->hashCode(), b->position2D().y) < 0;
    });
    float z = _lastZAfterSortingEverything.GetOrElse(0.f);
    for (const InitHandle& init : held) {
        z = init->SortItself(0, z);
    }
}

void SortingManager::HandleObjectsInGivenFloorAndRegisterSorting(FloorInit& floor, bool initial, bool force) {
    if (floor.initialSortCompleted && !force) {
        return;
    }
    try {
        settle(floor);
    } catch (...) {
        Log::Error(format("Exception while sorting objects in floor {}. See next exception.",
                          floor.backing().sceneObject().name()));
        Log::Exception(std::current_exception());
    }
    floor.initialSortCompleted = true;
    if (initial) {
        _tracker.Track(ASync::AfterXFrames(2, [this] {
            if (!_lastZAfterSortingEverything) {
                SortGroupsV2();
            }
        }));
    }
}

void SortingManager::settle(FloorInit& floor) {
    // An editable floor makes its floor areas when it rebuilds: what was loaded onto no surface lands only after
    // that, or it would find nothing but the strip along the screen's bottom edge.
    if (const Handle<IHasRoomLayers> wholeFloor = wholeFloorOf(floor)) {
        wholeFloor->RebuildIfDirty();
    }
    std::set<InitHandle> staying;
    for (const Owned<FloorInit>& anyFloor : _args.floorManager->floors()) {
        for (const Handle<ObjectGroup>& group : anyFloor->rootObjectGroups) {
            for (const Handle<InteractableObjectHolder>& member : group->baseObjects()) {
                staying.insert(member ? member->interactableObject().init() : nullptr);
            }
        }
    }
    if (_args.drawer) {
        for (const IObjectDrawer::Item& item : _args.drawer->AllItemsInside()) {
            staying.insert(item.init);
        }
    }
    // The house's lift waits at a floor's stop, where the floors put it, which is in the air on a floor without lift
    // doors: made to fall there, it would leave the stop for the floor below. It is found at any floor's stop, and
    // where the floors put it at a stop that has moved since, as an opening that comes to rest while its floor loads,
    // which it follows on the next frame. One loaded elsewhere on nothing, as a finger held it, falls.
    if (const Handle<Elevator> lift = _args.floorManager->elevatorOptRx.value();
        lift && (lift->standsWhereTheFloorsPutIt() ||
                 std::ranges::any_of(_args.floorManager->floors(), [&](const Owned<FloorInit>& stop) {
                     return glm::distance(lift->position(), stop->elevatorPosition().value()) < AT_THE_STOP;
                 }))) {
        staying.insert(lift->holder().interactableObject().init());
    }
    // What was picked up on the way to this floor stays with its finger.
    const PickedUpObjects held = _args.pickedUpObjectsRx.value();
    staying.insert(held.begin(), held.end());

    // Listed first, since a landing may spawn and destroy.
    std::vector<InitHandle> candidates;
    for (const auto& [init, holder] : _args.objectResolver->initToHolder()) {
        if (init && !staying.contains(init) &&
            &_args.floorManager->GetFloorByPosition(init->sortingPosition().worldPos().y) == &floor) {
            candidates.push_back(init);
        }
    }
    if (std::ranges::none_of(candidates, isLoose)) {
        return;
    }
    // A floor that the view comes to has had what lies beyond the view switched off, and with it the shelves and
    // counters there: what lands by itself finds them as it does on a floor that is loaded in view, not the floor
    // below them.
    const auto land = [&] {
        const Finally settled([this, was = std::exchange(_settling, true)] { _settling = was; });
        for (const InitHandle& init : candidates) {
            if (isLoose(init)) {
                landByItself(*init);
            }
        }
    };
    if (_culling) {
        _culling->ShowAllWhile(land);
    } else {
        land();
    }
}

void SortingManager::SettleByItself(InteractableObjectBaseInit& init) {
    const InitHandle self(init);
    const PickedUpObjects held = _args.pickedUpObjectsRx.value();
    if (!isLoose(self) || std::ranges::find(held, self) != held.end()) {
        return;
    }
    // As `settle` does for the whole floor: the areas of an editable floor first, and the surfaces beyond the view.
    FloorInit& floor = _args.floorManager->GetFloorByPosition(init.sortingPosition().worldPos().y);
    if (const Handle<IHasRoomLayers> wholeFloor = wholeFloorOf(floor)) {
        wholeFloor->RebuildIfDirty();
    }
    const auto land = [&] {
        const Finally settled([this, was = std::exchange(_settling, true)] { _settling = was; });
        if (isLoose(self)) {
            landByItself(*self);
        }
    };
    if (_culling) {
        _culling->ShowAllWhile(land);
    } else {
        land();
    }
}

void SortingManager::landByItself(InteractableObjectBaseInit& init) {
    if (const Handle<SurfaceForwarder>& surface = init.holder().overrideSurfaceToSnapTo()) {
        surface->GetProperty()->SnapSomethingToIt(init, true);
    } else {
        init.TryFalling({.fallIfNoDraggable = true, .immediately = true, .ignoreCharacterSelection = true});
    }
}

} // namespace dv::game
