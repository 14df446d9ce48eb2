#pragma once

#include "core/async/gate.h"
#include "core/async/task.h"
#include "game/floors/floor.h"

namespace dv::game {

class Elevator;
class ObjectInFront;

/// The floors of a location, lowest first, and its lift.
class FloorManager final : public Component {
public:
    using Init = FloorManagerInit;

    static void describe(TypeBuilder<FloorManager>& type);

    FloorManager();
    ~FloorManager() override;

    const std::vector<Handle<Floor>>& floors() const { return _floors; }
    int floorsCount() const { return static_cast<int>(_floors.size()); }
    /// What is drawn behind, and in front of, everything on the floors.
    const std::vector<ObjectInFront>& objectsBefore() const { return _objectsBefore; }
    const std::vector<ObjectInFront>& objectsInFront() const { return _objectsInFront; }
    /// The lift that the location is built with; empty when its lifts are placed in the room editor.
    Handle<Elevator> ownElevator() const { return _maybeElevator.handle(); }

private:
    friend class FloorManagerInit;

    std::vector<Handle<Floor>> _floors;
    std::vector<ObjectInFront> _objectsBefore;
    std::vector<ObjectInFront> _objectsInFront;
    Owned<Elevator> _maybeElevator;
};

/// Knows which floor the player is on, keeps only that one active, and changes floors one at a time.
class FloorManagerInit final : public Object, public TaskOwner {
public:
    struct Args {
        FloorManager& backing;
        int initialFloor;
        Camera& mainGameCamera;
        Subject2<Unit> sortScene;
        RxVal<bool> characterEditorIsVisibleRx;
        /// Awaited on arriving at a floor: the moment for an interstitial.
        std::function<Task<>()> showInterstitial;
        /// Called half a second after that: the moment for asking for a review.
        std::function<void()> onSpecificPlayerActions;
    };

    /// Throws for a floor that does not exist.
    explicit FloorManagerInit(const Args& args);

    /// Starts the lift, and hides the house while the character editor is shown.
    void PostLoad(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker);

    const std::vector<Owned<FloorInit>>& floors() const { return _floors; }
    int floorCount() const { return static_cast<int>(_floors.size()); }
    FloorManager& backing() const { return *_backing; }
    FloorInit& currentFloor() const { return *_currentFloor; }
    RxVal<int> currentFloorIndex() const { return _currentFloorIndex; }
    /// Fires for each floor on the way, before the camera goes there.
    Observable<Handle<FloorInit>> onFloorChange() const { return _onFloorChange; }
    const std::vector<ObjectInFront>& objectsBefore() const { return _backing->objectsBefore(); }
    const std::vector<ObjectInFront>& objectsInFront() const { return _backing->objectsInFront(); }
    /// Empty when the location has no lift.
    const RxRef<Handle<Elevator>> elevatorOptRx;

    /// Waits for a change that is under way, then goes floor by floor. `cameraDelay` comes before the first move. False
    /// when it is there already, or met a floor that is missing or closed.
    Task<bool> ChangeCurrentFloor(int moveToFloorIdx, std::function<Task<>()> cameraDelay,
                                  std::function<Task<>(FloorInit&)> runCameraMove);
    bool isChangingFloor() const;
    /// The character editor hides every floor while it is open, and with them every surface; so does the location
    /// before its first floor is shown.
    bool isAnyFloorShown() const;
    /// One step. Empty, after a log, when there is no such floor or it is closed.
    Handle<FloorInit> TryChangeFloorIndexInGivenDirection(bool isDown);

    void EnableOnlyCurrentFloor() const;
    void DisableNonCurrentFloors() const;

    /// The floor whose camera height is nearest; the lower one on a tie.
    FloorInit& GetFloorByPosition(float positionY) const;
    /// The floor whose objects hold that scene object, shown or not; none while it lies outside every floor.
    const FloorInit* floorHolding(const SceneObject& object) const;
    /// Whether it lies on a floor other than the current one, as what the view leaves behind does while the floor
    /// changes. What rides in the lift, or lies on no floor, does not.
    bool isOnAnotherFloor(Transform& transform) const;

    TaskScope* taskScope() const override;

private:
    Handle<FloorManager> _backing;
    RxRef<int> _currentFloorIndex;
    std::vector<Owned<FloorInit>> _floors;
    Handle<FloorInit> _currentFloor;
    Subject2<Handle<FloorInit>> _onFloorChange;
    RxVal<bool> _characterEditorIsVisibleRx;
    std::function<Task<>()> _showInterstitial;
    std::function<void()> _onSpecificPlayerActions;
    Gate _semaphore;
};

} // namespace dv::game
