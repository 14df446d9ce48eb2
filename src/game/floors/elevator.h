#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "game/actions/triggered_actions.h"
#include "game/forward.h"
#include "kit/scheduling/routine_handle.h"

namespace dv::game {

class FloorElevatorData;
class Surface;
class SurfaceForwarder;
class ToggleClickable;

/// The lift's cabin. It follows the player from floor to floor, with whatever stands in it.
class Elevator final : public Object {
public:
    static void describe(TypeBuilder<Elevator>& type);

    Elevator();
    ~Elevator() override;

    InteractableObjectHolder& holder() const { return *_elevator; }
    /// The cabin's floor.
    const Handle<SurfaceForwarder>& surface() const { return _surface; }
    const ToggleClickable& doorOpen() const { return *_doorOpen; }

    Vector2 position() const;
    void setPosition(Vector2 position) const;
    /// Puts the cabin at a floor's stop, as the floors do.
    void standAtStop(Vector2 stop);
    /// Whether the cabin is still where the floors last put it at a stop. That stop may since have moved, as an opening
    /// does while its floor loads, until the cabin follows it.
    bool standsWhereTheFloorsPutIt() const;

    /// A lift that a child places keeps, when its location is loaded again, the place where it was left on the floor
    /// that is shown, where that floor has no opening for it; where it has one, or left on another floor, it comes to
    /// the shown floor's stop.
    void keepPlaceOnShownFloor() { _keepsPlaceOnShownFloor = true; }
    bool keepsPlaceOnShownFloor() const { return _keepsPlaceOnShownFloor; }

    /// Whether the cabin is on its way between two floors, shut, where the floors' walls and shut doors hide it.
    bool isTravelling() const { return _isTravelling; }
    /// The floor at whose stop the cabin stands, or stood last; -1 until the floors work it.
    int floorStoodAt() const { return _floorStoodAt; }
    /// Whether the cabin stands at the stop of that floor, rather than on its way.
    bool standsAtFloor(int floorIdx) const { return !_isTravelling && _floorStoodAt == floorIdx; }
    /// Whether the latest sort of the scene drew the cabin in the opening where it stands, between the shade of the
    /// shaft and the doors, rather than behind the floors. The opening says so as it draws it.
    bool isDrawnInItsOpening() const { return _isDrawnInItsOpening; }
    void setDrawnInItsOpening(bool isDrawn) { _isDrawnInItsOpening = isDrawn; }

    /// True while the player is on the way past a floor: the cabin does not open there.
    const RxRef<bool> travelIsOngoing;
    /// The way on was barred, so the floor that was to be passed is where the cabin opens.
    const Subject2<Unit> onTravelCutShort;

private:
    friend class ElevatorOperator;

    Handle<InteractableObjectHolder> _elevator;
    Handle<SurfaceForwarder> _surface;
    /// From the floor's doors to the cabin's own.
    Duration _doorDuration = 0.4_s;
    float _moveSpeed = 7;
    TriggeredActionsWithTarget _travelEffects;
    TriggeredActionsWithTarget _endTravelEffects;
    Owned<ToggleClickable> _doorOpen;
    bool _keepsPlaceOnShownFloor = false;
    /// Where the floors last put the cabin at a stop.
    Option<Vector2> _putAtStop;
    bool _isTravelling = false;
    int _floorStoodAt = -1;
    bool _isDrawnInItsOpening = false;
};

/// Closes, moves and opens a lift. Its routine runs only while there is something to do.
class ElevatorOperator final : public std::enable_shared_from_this<ElevatorOperator> {
public:
    enum class ElevatorState { Opened = 0, Moving = 1, Closed = 2 };

    /// Works the lift until `tracker` is disposed. `behaviour` is what its later routines run on.
    static void SetupElevatorAnimations(Elevator& elevator, FloorManagerInit& floors, Component& behaviour,
                                        const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker);

    /// A debugging switch: logs every step, as an error.
    static bool& editor_logElevatorStates();

    ElevatorOperator(Elevator& elevator, FloorManagerInit& floors, const PostLoadInitCommonArgs& commonArgs);

private:
    void follow(int targetFloorIdx, bool roomEditorIsOpen, const Handle<Component>& behaviour);
    /// It takes the operator by value, to keep it for as long as it runs.
    static Routine StateMachine(std::shared_ptr<ElevatorOperator> self, bool isInitial);
    /// A cabin that a child let go on a floor hangs from what it landed on there, and would be hidden with that floor
    /// at the stop of another: it travels hung from the floors, as a load hangs it, and is still listed as lying there.
    void hangFromFloors() const;
    /// False when it is there.
    bool moveTowardsTarget();
    Routine moveDoors(bool open, bool isImmediate);
    void StartMoving();
    void play(TriggeredActionsWithTarget& effects);
    static void logState(const std::string& line);
    /// A stop that moves while the cabin stands at it, as an opening does with its wall, takes the cabin along.
    void keepAtItsStop();
    void sortAgain() const;

    Handle<Elevator> _elevator;
    Handle<Surface> _elevatorSurface;
    Handle<FloorManagerInit> _floors;
    CommonArgs _commonArgs;
    IRoutine _runningAnim;
    /// Where the cabin is, or was last.
    int _currentFloorIdx;
    int _targetFloorIdx;
    bool _roomEditorIsOpen = false;
    ElevatorState _state = ElevatorState::Closed;
    /// The stop of the cabin's floor as it was last seen, with the door that marks it.
    Option<std::pair<Handle<FloorElevatorData>, Vector2>> _stopSeen;
    /// The floor whose stop `_stopSeen` is.
    int _stopSeenOnFloor = -1;
};

} // namespace dv::game
