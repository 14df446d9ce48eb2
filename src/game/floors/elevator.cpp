#include "game/floors/elevator.h"

#include "core/reactive/zip.h"
#include "core/types/enum_names.h"
#include "core/types/type_builder.h"
#include "engine/loop/application.h"
#include "engine/scene/transform.h"
#include "game/clickables/toggle_clickable.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_base.h"
#include "game/objects/interactable_object_holder.h"
#include "game/sorting/sorting_position.h"
#include "game/surfaces/surface.h"
#include "kit/scheduling/async.h"

namespace dv::game {

void Elevator::describe(TypeBuilder<Elevator>& type) {
    type.field("_elevator", &Elevator::_elevator).notNull();
    type.field("_surface", &Elevator::_surface).notNull();
    type.field("_doorDuration", &Elevator::_doorDuration);
    type.field("_moveSpeed", &Elevator::_moveSpeed).nonZero();
    type.field("_travelEffects", &Elevator::_travelEffects);
    type.field("_endTravelEffects", &Elevator::_endTravelEffects);
    type.field("_doorOpen", &Elevator::_doorOpen).notNull();
}

Elevator::Elevator() = default;
Elevator::~Elevator() = default;

Vector2 Elevator::position() const {
    return Vector2(_elevator->transform().position());
}

void Elevator::setPosition(Vector2 position) const {
    Transform& cabin = _elevator->transform();
    const Vector2 from(cabin.position());
    cabin.setPosition(Vector3(position, cabin.position().z));
    // Its place in the draw order goes along. It follows the floors that the cabin hangs from, which stay where they
    // are: left behind, it would name the floor that the cabin has left, as though the cabin stood there still.
    const Handle<InteractableObjectBaseInit> init = _elevator->interactableObject().init();
    if (init && init->sortingPosition().isSet && position != from) {
        SortingPosition sorting = init->sortingPosition();
        sorting.localPos += position - from;
        init->SetLocalSortingPosition(sorting);
    }
}

namespace {

/// Nearer than this to its stop, a cabin stands at it.
constexpr float STOP_TOLERANCE = 0.01f;

} // namespace

void Elevator::standAtStop(Vector2 stop) {
    setPosition(stop);
    _putAtStop = Some(stop);
}

bool Elevator::standsWhereTheFloorsPutIt() const {
    return _putAtStop && glm::distance(position(), *_putAtStop) < STOP_TOLERANCE;
}

namespace {

/// How far past those heights a lift may be found, as the end of a fall leaves it.
constexpr float BAND_TOLERANCE = 0.05f;

/// Whether a place lies on the floor that is shown, between the ends a finger can pull its view to and between the
/// heights that what is let go there keeps to.
bool standsOnShownFloor(Vector2 position, const FloorManagerInit& floors) {
    const FloorInit& shown = floors.currentFloor();
    if (&floors.GetFloorByPosition(position.y) != &shown) {
        return false;
    }
    const FloorBorders& borders = shown.floorBorders();
    return borders.leftEnd && borders.rightEnd && position.x >= borders.leftEnd->position().x &&
           position.x <= borders.rightEnd->position().x && borders.floorBottomPt && borders.floorTopPt &&
           position.y >= borders.floorBottomPt->position().y - BAND_TOLERANCE &&
           position.y <= borders.floorTopPt->position().y + BAND_TOLERANCE;
}

/// Puts the cabin at the shown floor's stop, unless it is a placed lift that was left on that floor, which has no
/// opening for it.
void placeAtStop(Elevator& elevator, const FloorManagerInit& floors) {
    if (!elevator.keepsPlaceOnShownFloor() || floors.currentFloor().elevatorDataRx.value() ||
        !standsOnShownFloor(elevator.position(), floors)) {
        elevator.standAtStop(floors.currentFloor().elevatorPosition().value());
    }
}

} // namespace

ElevatorOperator::ElevatorOperator(Elevator& elevator, FloorManagerInit& floors,
                                   const PostLoadInitCommonArgs& commonArgs)
    : _elevator(elevator),
      _elevatorSurface(elevator._surface->GetProperty()),
      _floors(floors),
      _commonArgs(commonArgs),
      _currentFloorIdx(floors.currentFloorIndex().value()),
      _targetFloorIdx(_currentFloorIdx) {
    elevator._isTravelling = false;
    elevator._floorStoodAt = _currentFloorIdx;
}

void ElevatorOperator::SetupElevatorAnimations(Elevator& elevator, FloorManagerInit& floors, Component& behaviour,
                                               const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker) {
    const auto self = std::make_shared<ElevatorOperator>(elevator, floors, commonArgs);
    placeAtStop(elevator, floors);
    self->sortAgain();
    // A floor that the room editor builds hands over the stop of an opening on its walls while the location loads,
    // after this: the cabin waits at the stop that the shown floor has once it has loaded, and not at the one that the
    // floor was built with.
    if (commonArgs.initParameters) {
        tracker.Track(commonArgs.initParameters->loadingIsCompleteFuture.Subscribe(
            [self, elevator = Handle(elevator), floors = Handle(floors)](const CommonArgs&) {
                if (elevator && floors && self->_state != ElevatorState::Moving &&
                    self->_currentFloorIdx == floors->currentFloorIndex().value()) {
                    placeAtStop(*elevator, *floors);
                }
            }));
    }
    elevator._travelEffects.InitializeWithAudio(commonArgs.audioManager());
    elevator._endTravelEffects.InitializeWithAudio(commonArgs.audioManager());
    elevator._doorOpen->InitializeWithAudio(commonArgs.audioManager());
    elevator._doorOpen->PostLoadInit(commonArgs, tracker);

    tracker.Track([self] {
        std::exchange(self->_runningAnim, {}).Stop();
        if (self->_elevator) {
            self->_elevator->_isTravelling = false;
        }
    });
    self->_runningAnim = ASync::StartRoutine(StateMachine(self, true));

    // The stop is part of the value so that moving it, as the room editor does, calls the cabin too.
    const auto stop = floors.currentFloorIndex().FlatMap([floors = Handle(floors)](int index) {
        return floors->floors().at(index)->elevatorDataRx.Map(
            [index](const Handle<FloorElevatorData>& data) { return std::pair(index, data); });
    });
    ZipSubscribe(stop, commonArgs.roomEditorIsOpenRx(), tracker,
                 [self, behaviour = Handle(behaviour)](const auto& current, bool roomEditorIsOpen) {
                     self->follow(current.first, roomEditorIsOpen, behaviour);
                 });
    elevator.onTravelCutShort.Subscribe(tracker, [self, behaviour = Handle(behaviour)] {
        self->follow(self->_targetFloorIdx, self->_roomEditorIsOpen, behaviour);
    });
    ASync::onUpdate().Subscribe(tracker, [self] { self->keepAtItsStop(); });
}

void ElevatorOperator::keepAtItsStop() {
    if (!_elevator || !_floors || _currentFloorIdx < 0 ||
        _currentFloorIdx >= static_cast<int>(_floors->floors().size())) {
        return;
    }
    const FloorInit& floor = *_floors->floors().at(_currentFloorIdx);
    const std::pair stop(floor.elevatorDataRx.value(), floor.elevatorPosition().value());
    const Option<std::pair<Handle<FloorElevatorData>, Vector2>> seen = std::exchange(_stopSeen, Some(stop));
    // A cabin that stood at its floor's stop stays at it when the stop moves, and goes to the floor's next one when it
    // is handed another, as when the opening that it stood in is thrown away. A stop that was another floor's, or a
    // cabin that a child moved off its stop, is left alone.
    if (_state == ElevatorState::Moving || !stop.first || !seen || seen->second == stop.second ||
        _stopSeenOnFloor != _currentFloorIdx) {
        _stopSeenOnFloor = _currentFloorIdx;
        return;
    }
    if (glm::distance(_elevator->position(), seen->second) < STOP_TOLERANCE) {
        _elevator->standAtStop(stop.second);
        sortAgain();
    }
}

void ElevatorOperator::sortAgain() const {
    // Where it comes to stand decides what it is drawn in front of, as the walls behind it.
    if (_commonArgs && _commonArgs->initParameters && _commonArgs->initParameters->sortObjectsInScene) {
        _commonArgs->ScheduleSceneSort();
    }
}

void ElevatorOperator::follow(int targetFloorIdx, bool roomEditorIsOpen, const Handle<Component>& behaviour) {
    _roomEditorIsOpen = roomEditorIsOpen;
    _targetFloorIdx = targetFloorIdx;
    // A floor that hands over another stop while the cabin stands open at it, as one that the room editor builds does
    // as it loads, opens that stop's doors too: they may have been saved shut, as the cabin left them.
    if (_state == ElevatorState::Opened && _targetFloorIdx == _currentFloorIdx && !_roomEditorIsOpen) {
        if (const auto stop = _floors->floors().at(_currentFloorIdx)->elevatorDataRx.value()) {
            stop->SetState(true);
        }
    }
    if (_targetFloorIdx != _currentFloorIdx) {
        hangFromFloors();
    }
    logState(format("currentFloorIdx={}, targetFloorIdx={}, roomEditorIsOpen={}, state={}, runningAnim={}",
                    _currentFloorIdx, _targetFloorIdx, ToString(_roomEditorIsOpen), enumName(_state),
                    _runningAnim.IsRunning() ? "running" : "null"));
    if (!_runningAnim.IsRunning() && behaviour) {
        _runningAnim = ASync::StartRoutine(StateMachine(shared_from_this(), false), behaviour);
    }
}

Routine ElevatorOperator::StateMachine(std::shared_ptr<ElevatorOperator> self, bool isInitial) {
    ElevatorOperator& lift = *self;
    for (;;) {
        const bool isAtTarget = lift._currentFloorIdx == lift._targetFloorIdx;
        if (lift._state == ElevatorState::Moving) {
            if (lift.moveTowardsTarget()) {
                co_yield StepWait::nextFrame();
            }
        } else if (lift._state == ElevatorState::Closed && !isAtTarget) {
            lift.StartMoving();
            co_yield StepWait::nextFrame();
        } else if (lift._state == ElevatorState::Closed) {
            logState(format("ELEVATOR ANIMATION STATE MACHINE OPENING {}", lift._currentFloorIdx));
            if (lift._roomEditorIsOpen || lift._elevator->travelIsOngoing.value()) {
                co_return;
            }
            co_yield lift.moveDoors(true, isInitial);
            lift._state = ElevatorState::Opened;
            lift.play(lift._elevator->_endTravelEffects);
        } else if (!isAtTarget) {
            lift._elevatorSurface->Hide();
            logState(format("STATE MACHINE CLOSING {}, target={}", lift._currentFloorIdx, lift._targetFloorIdx));
            co_yield lift.moveDoors(false, isInitial);
            lift.StartMoving();
            co_yield StepWait::nextFrame();
        } else if (lift._roomEditorIsOpen) {
            // It goes round again afterwards, since the editor may have been closed meanwhile.
            co_yield lift.moveDoors(false, isInitial);
            lift._state = ElevatorState::Closed;
        } else {
            logState("EXITING ELEVATOR ANIMATION STATE MACHINE");
            co_return;
        }
    }
}

void ElevatorOperator::hangFromFloors() const {
    Transform& cabin = _elevator->holder().transform();
    const bool isOnAFloor = std::ranges::any_of(_floors->floors(), [&](const Owned<FloorInit>& floor) {
        return cabin.sceneObject().isWithin(floor->backing().sceneObject());
    });
    if (isOnAFloor) {
        cabin.setParent(&_floors->backing().transform(), Keep::World);
    }
}

bool ElevatorOperator::moveTowardsTarget() {
    const Vector2 target = _floors->floors().at(_targetFloorIdx)->elevatorPosition().value();
    const Vector2 position = _elevator->position();
    const float step = _elevator->_moveSpeed * clocks().deltaTime();
    if (!Approximately(position.x, target.x) || !Approximately(position.y, target.y)) {
        _elevator->setPosition(MoveTowards(position, target, step));
        return true;
    }
    logState(format("ELEVATOR ANIMATION STATE MACHINE REACHED {}", _targetFloorIdx));
    _elevator->_putAtStop = Some(position);
    _currentFloorIdx = _targetFloorIdx;
    _state = ElevatorState::Closed;
    _elevatorSurface->Show();
    _elevator->_isTravelling = false;
    _elevator->_floorStoodAt = _currentFloorIdx;
    // It is drawn in its opening again before the doors open on it.
    sortAgain();
    return false;
}

Routine ElevatorOperator::moveDoors(bool open, bool isImmediate) {
    const Handle<FloorElevatorData> stop = _floors->floors().at(_currentFloorIdx)->elevatorDataRx.value();
    if (stop) {
        stop->SetState(open);
    }
    co_yield StepWait::seconds(_elevator->_doorDuration.totalSeconds());
    // The floor may have handed over another stop meanwhile.
    if (const auto now = _floors ? _floors->floors().at(_currentFloorIdx)->elevatorDataRx.value() : nullptr;
        now && now != stop) {
        now->SetState(open);
    }
    _elevator->_doorOpen->ChangeStateTo(open, *_commonArgs, isImmediate, false).forget();
}

void ElevatorOperator::StartMoving() {
    _state = ElevatorState::Moving;
    // Shut, it leaves the opening that it was drawn in for behind the floors, whose walls and shut doors hide it on
    // its way. It sets off in the next frame, once it is drawn there.
    _elevator->_isTravelling = true;
    sortAgain();
    logState(format("ELEVATOR ANIMATION STATE MACHINE START MOVING {}->{}", _currentFloorIdx, _targetFloorIdx));
    play(_elevator->_travelEffects);
}

void ElevatorOperator::play(TriggeredActionsWithTarget& effects) {
    effects
        .InvokeAction(_elevatorSurface->owner().getTransform(), _commonArgs,
                      {.needToWaitForPreviousRunToRunAgain = false})
        .forget();
}

bool& ElevatorOperator::editor_logElevatorStates() {
    struct Switch {
        bool isOn = false;
    };
    return app().local<Switch>().isOn;
}

void ElevatorOperator::logState(const std::string& line) {
    if (editor_logElevatorStates()) {
        Log::Error("[ELEVATOR] " + line);
    }
}

} // namespace dv::game
