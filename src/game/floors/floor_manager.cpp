/*
 * Owns the floors of a house, keeps track of the current one and takes the player between them one
 * storey at a time. ChangeCurrentFloor drives a trip: each step moves the current index, shows the
 * next floor, awaits the camera and then hides the floor left behind. The lift is told through its
 * own reactive members whether a floor is merely passed. A gate keeps two trips from overlapping.
 */
#include "game/floors/floor_manager.h"

#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/render/render_system.h"
#include "game/floors/elevator.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/object_group.h"
#include "game/snapping/object_in_front.h"
#include "game/surfaces/surface.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

constexpr float PAUSE_AFTER_ARRIVING = 0.5f;

} // namespace

void FloorManager::describe(TypeBuilder<FloorManager>& type) {
    type.base<Component>();
    type.field("floors", &FloorManager::_floors).notNull();
    type.field("_objectsBefore", &FloorManager::_objectsBefore);
    type.field("_objectsInFront", &FloorManager::_objectsInFront);
    type.field("_maybeElevator", &FloorManager::_maybeElevator);
}

FloorManager::FloorManager() = default;
FloorManager::~FloorManager() = default;

FloorManagerInit::FloorManagerInit(const Args& args)
    : elevatorOptRx(args.backing._maybeElevator.handle()),
      _backing(args.backing),
      _currentFloorIndex(args.initialFloor),
      _characterEditorIsVisibleRx(args.characterEditorIsVisibleRx),
      _showInterstitial(args.showInterstitial),
      _onSpecificPlayerActions(args.onSpecificPlayerActions) {
    for (const Handle<Floor>& floor : args.backing._floors) {
        // The index is taken before the floor is added, so the first floor gets 0 and the second
        // 1. Each shares `_currentFloorIndex`, through which its buttons see the active floor.
        _floors.push_back(
            makeOwned<FloorInit>(*floor, floorCount(), args.mainGameCamera, _currentFloorIndex, args.sortScene));
    }
    _currentFloor = _floors.at(args.initialFloor).handle();
    if (const auto elevator = elevatorOptRx.value()) {
        elevator->setPosition(_currentFloor->elevatorPosition().value());
    }
}

TaskScope* FloorManagerInit::taskScope() const {
    return _backing ? _backing->taskScope() : nullptr;
}

void FloorManagerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker) {
    const Handle self(this);
    // Each lift gets a tracker of its own, so what was set up for the previous one ends when
    // another takes its place.
    elevatorOptRx.SubscribeWithSubTracker(
        tracker, [self, commonArgs = CommonArgs(commonArgs)](const Handle<Elevator>& elevator, const ITracker& lift) {
            if (elevator) {
                ElevatorOperator::SetupElevatorAnimations(*elevator, *self, *self->_backing, *commonArgs, lift);
            }
        });
    _characterEditorIsVisibleRx.SubscribeWithoutEmit(tracker, [self](bool editorIsVisible) {
        for (const Owned<FloorInit>& floor : self->_floors) {
            // While the editor is visible no floor passes this test, so all are hidden; once it
            // closes, the current one alone comes back.
            floor->SetEnabled(floor.handle() == self->_currentFloor && !editorIsVisible);
        }
    });
}

Task<bool> FloorManagerInit::ChangeCurrentFloor(int moveToFloorIdx, std::function<Task<>()> cameraDelay,
                                                std::function<Task<>(FloorInit&)> runCameraMove) {
    const Gate::Pass pass = co_await _semaphore.enter();
    // Direction and distance are worked out after the gate lets the call in, because a trip that
    // it waited for may have changed the current floor.
    const bool isDown = moveToFloorIdx < _currentFloorIndex.value();
    const int steps = std::abs(moveToFloorIdx - _currentFloorIndex.value());
    for (int step = 0; step < steps; ++step) {
        const bool isLast = step == steps - 1;
        // Read anew in each step, since the lift can be replaced during the awaits. Going from 0
        // to 2, `travelIsOngoing` is true for floor 1 and false for floor 2. It is set before the
        // index moves, so whoever reacts to the new floor already knows whether the cabin opens
        // there.
        const Handle<Elevator> elevator = elevatorOptRx.value();
        if (elevator) {
            elevator->travelIsOngoing.setValue(!isLast);
        }
        const Handle<FloorInit> floor = TryChangeFloorIndexInGivenDirection(isDown);
        // Steps already made are kept: from 0 to 3 with floor 2 disabled, the trip ends on floor 1
        // and returns false. The flag drops before the push, so listeners find the travel over.
        if (!floor) {
            if (elevator) {
                elevator->travelIsOngoing.setValue(false);
                elevator->onTravelCutShort.Push();
            }
            co_return false;
        }
        _onFloorChange.Push(floor);
        if (step == 0) {
            co_await cameraDelay();
        }
        co_await runCameraMove(*floor);
        if (isLast) {
            if (_showInterstitial) {
                co_await _showInterstitial();
            }
            co_await delay(PAUSE_AFTER_ARRIVING, Clock::Real);
            if (_onSpecificPlayerActions) {
                _onSpecificPlayerActions();
            }
        }
        // Both floors stay shown until the camera has arrived, and on the last step until the
        // pause is over, so the old one does not vanish while still in view.
        DisableNonCurrentFloors();
    }
    if (steps > 0) {
        // The floors left behind are no longer drawn, and a ride back brings the lift, not a pan: the pages that only
        // they drew go once this floor has been drawn a moment without them, rather than being held into its own.
        engine::renderSystem().releaseSoonWhatIsLeft();
    }
    // False also when the player was already on that floor, not just when the way was barred.
    co_return steps > 0;
}

bool FloorManagerInit::isChangingFloor() const {
    return _semaphore.isTaken();
}

bool FloorManagerInit::isAnyFloorShown() const {
    return std::ranges::any_of(
        floors(), [](const Owned<FloorInit>& floor) { return floor->backing().sceneObject().isActiveInHierarchy(); });
}

Handle<FloorInit> FloorManagerInit::TryChangeFloorIndexInGivenDirection(bool isDown) {
    const int newIndex = _currentFloorIndex.value() + (isDown ? -1 : 1);
    const int clamped = std::clamp(newIndex, 0, floorCount() - 1);
    // With three floors, going up from 2 gives 3, which is clamped to 2 and so refused. Both
    // refusals return before any state has changed.
    if (clamped != newIndex) {
        Log::Error(format("target floor is not existing! newFloorIndex={}, clampedFloor={}, total={}", newIndex,
                          clamped, floorCount()));
        return {};
    }
    const Handle<FloorInit> floor = _floors[newIndex].handle();
    if (!floor->isFloorEnabled()) {
        Log::Error(format("target floor is not enabled: {}", clamped));
        return {};
    }
    _currentFloorIndex.setValue(newIndex);
    _currentFloor = floor;
    floor->SetEnabled(true);
    return floor;
}

void FloorManagerInit::EnableOnlyCurrentFloor() const {
    for (const Owned<FloorInit>& floor : _floors) {
        floor->SetEnabled(floor.handle() == _currentFloor);
    }
}

bool FloorManagerInit::isOnAnotherFloor(Transform& transform) const {
    const Handle<Transform> at(transform);
    // The cabin is asked first, because what stands in it travels with the player and must not
    // count as left on another floor.
    if (const Handle<Elevator> elevator = elevatorOptRx.value(); elevator && elevator->surface()) {
        if (const Handle<Surface> cabin = elevator->surface()->GetProperty();
            cabin && cabin->hasOwner() && IsParentOf(at, cabin->GetInit().transform())) {
            return false;
        }
    }
    for (const Owned<FloorInit>& floor : _floors) {
        if (floor.handle() != _currentFloor &&
            std::ranges::any_of(floor->rootObjectGroups, [&](const Handle<ObjectGroup>& group) {
                return IsParentOf(at, group->GetInit().transform());
            })) {
            return true;
        }
    }
    return false;
}

void FloorManagerInit::DisableNonCurrentFloors() const {
    for (const Owned<FloorInit>& floor : _floors) {
        // Leaves the current floor as it is, unlike EnableOnlyCurrentFloor, so a floor hidden for
        // the character editor is not shown by the end of a trip.
        if (floor.handle() != _currentFloor) {
            floor->SetEnabled(false);
        }
    }
}

const FloorInit* FloorManagerInit::floorHolding(const SceneObject& object) const {
    for (const Owned<FloorInit>& floor : _floors) {
        if (object.isWithin(floor->backing().sceneObject())) {
            return floor.get();
        }
    }
    return nullptr;
}

FloorInit& FloorManagerInit::GetFloorByPosition(float positionY) const {
    // Compares heights with the left camera of each floor. With cameras at 0 and 10, a height of 4
    // gives the first floor, and so does 5, since the earlier floor wins a tie.
    return **std::ranges::min_element(_floors, {}, [positionY](const Owned<FloorInit>& floor) {
        return std::abs(floor->FloorCameraPosition(FloorSide::Left).y - positionY);
    });
}

} // namespace dv::game
