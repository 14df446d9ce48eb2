#pragma once

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "core/validation/validation.h"
#include "engine/scene/component.h"
#include "game/floors/floor_buttons.h"
#include "game/floors/floor_position.h"
#include "game/forward.h"

namespace dv::engine {
class Animator;
class Canvas;
class RayCaster;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

class FloorInit;
class ObjectGroup;
class ObjectGroupForwarder;

/// The limits of a floor. They are read anew each time, so moving one of the transforms takes effect at once.
struct FloorBorders {
    static void describe(TypeBuilder<FloorBorders>& type);

    /// The edges of the view come to rest between these.
    Handle<Transform> leftBorder;
    Handle<Transform> rightBorder;
    /// A finger can pull them as far as these.
    Handle<Transform> leftEnd;
    Handle<Transform> rightEnd;
    /// Dropped objects stay between these.
    Handle<Transform> floorTopPt;
    Handle<Transform> floorBottomPt;
};

/// Where the lift stops on a floor, and that floor's lift doors.
class FloorElevatorData final : public Object {
public:
    static void describe(TypeBuilder<FloorElevatorData>& type);

    Transform& transform() const { return *_transform; }
    /// What its animation moves: the doors, or the frame that holds them.
    Transform& doors() const;

    void Initialize() const;
    void Open() const { SetState(true); }
    void Close() const { SetState(false); }
    void SetState(bool open) const;

private:
    Handle<Transform> _transform;
    /// An animator has the flag "Open"; a tween runs forwards to open.
    Either<Handle<Animator>, Handle<FlowTweenManagerV2>> _animation;
};

/// One storey of a house.
class Floor final : public Component, public ICustomValidation {
public:
    using Init = FloorInit;
    using Borders = FloorBorders;
    using ElevatorData = FloorElevatorData;

    static void describe(TypeBuilder<Floor>& type);

    const FloorBorders& floorBorders() const { return _floorBorders; }
    const std::vector<Handle<ObjectGroupForwarder>>& rootObjectGroups() const { return _rootObjectGroups; }
    /// The floor's own lift, where it has one, whatever opening holds the lift for now.
    const Handle<FloorElevatorData>& ownElevatorData() const { return _maybeElevatorData.handle(); }

    /// The sort reaches a floor's things through its groups alone, and no station lands on a surface: each transporter
    /// station of the floor must be a member of one of them, at any depth.
    ValidationErrors Validate() const override;

private:
    friend class FloorInit;

    bool _isFloorEnabled = false;
    Handle<Transform> _leftCameraPosition;
    Handle<Transform> _rightCameraPosition;
    std::vector<Handle<ObjectGroupForwarder>> _rootObjectGroups;
    Owned<FloorElevatorData> _maybeElevatorData;
    FloorBorders _floorBorders;
    std::vector<Handle<RayCaster>> _graphicRaycasters;
    std::vector<Handle<Canvas>> _canvasesToAssignCameraTo;
    /// None authored means no buttons.
    Owned<IFloorButtons> _floorButtons;
    /// What is drawn in the place of the floor's own lift while an opening on its walls holds the lift, as the plain
    /// wall where Home's lift stands; authored hidden. Those within the lift's own doors stay with them.
    std::vector<Handle<Transform>> _inPlaceOfOwnDoors;
};

class FloorInit final : public Object {
public:
    FloorInit(Floor& backing, int thisFloorIdx, Camera& mainGameCamera, RxVal<int> activeFloorIdxRx,
              Subject2<Unit> sortScene);

    Floor& backing() const { return *_backing; }

    const int thisFloorIdx;
    const RxVal<int> activeFloorIdxRx;
    /// The groups that everything on the floor belongs to.
    std::vector<Handle<ObjectGroup>> rootObjectGroups;
    /// Set by the sorting.
    bool initialSortCompleted = false;
    /// Either may be empty. The room editor replaces them.
    const RxRef<Handle<FloorElevatorData>> elevatorDataRx;
    const RxRef<Handle<IFloorButtons>> floorButtonsRx;

    /// A lift opening on one of the floor's walls lends the floor its stop and its buttons until it gives them back.
    /// The floor shows those of the latest opening that has not given them back, and its own once none is left, in
    /// whatever order the openings come and go. While it shows another stop, its own lift is put away, its doors and
    /// the frame that holds them, with what it names in their place drawn instead: the lift stops in the opening, and
    /// the floor's own doors would stand where no cabin comes.
    void LendStop(const Handle<FloorElevatorData>& stop, const Handle<IFloorButtons>& buttons);
    void GiveBackStop(const Handle<FloorElevatorData>& stop, const Handle<IFloorButtons>& buttons);

    /// May the player go there?
    bool isFloorEnabled() const { return _backing->_isFloorEnabled; }
    const FloorBorders& floorBorders() const { return _backing->_floorBorders; }
    const std::vector<Handle<RayCaster>>& graphicRaycasters() const { return _backing->_graphicRaycasters; }

    /// Shows or hides the whole floor, and asks for a sort if that changed anything.
    void SetEnabled(bool isEnabled) const;
    Vector3 FloorCameraPosition(const FloorPosition& floorPosition) const;
    /// On a floor without a stop, its left camera position.
    RxVal<Vector2> elevatorPosition() const;
    /// The index of the floor that one of its buttons asks for.
    Observable<int> onFloorButtonClick() const;

private:
    struct LentStop {
        Handle<FloorElevatorData> stop;
        Handle<IFloorButtons> buttons;
    };

    struct Shown {
        Handle<SceneObject> object;
        bool isActive = false;
    };

    /// What of its own lift the floor puts away while it shows another stop.
    void FindOwnDoors();
    /// Shows the floor's own lift while its own stop is the one that it shows, as it was built, and what stands in its
    /// place otherwise.
    void ShowOwnDoors() const;

    Handle<Floor> _backing;
    Subject2<Unit> _sortScene;
    /// In the order they were lent.
    std::vector<LentStop> _lentStops;
    /// What of the floor's own lift is put away while it shows another stop, and whether each was shown as built; empty
    /// where the floor has no stop of its own, or where its doors are its stop's own mark, which must stay.
    std::vector<Shown> _ownDoors;
    std::vector<Handle<SceneObject>> _inPlaceOfOwnDoors;
};

} // namespace dv::game
