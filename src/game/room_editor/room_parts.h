#pragma once

// The parts of a room that the editor places: an analytics zone, a background, a door, the lift and its openings, the
// transporter's spot and the truck's spot. They work, and are saved, while the editor is closed too; in a location
// without an editor they only switch their edit visuals off.

#include "core/collections/serializable_dictionary.h"
#include "core/reactive/rx_ref.h"
#include "game/actions/toggleable_actions.h"
#include "game/drawer/drawer_settings.h"
#include "game/floors/elevator.h"
#include "game/floors/floor.h"
#include "game/house/placed_parts.h"
#include "game/room_editor/records.h"
#include "game/sorting/sortable.h"
#include "game/surfaces/surface_interface.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class TextField;
}

namespace dv::services {
class Zone;
}

namespace dv::game {

class RoomEditorInGameGizmoButton;

/// A delivery truck, as its spot drives it in and out.
class IRoomEditorTruck {
public:
    virtual ~IRoomEditorTruck() = default;

    virtual void ForcePlayDriveInAnim(bool immediate) = 0;
    virtual void ForcePlayDriveOutAnim(bool immediate) = 0;
    /// Whether it stands arrived, full or empty.
    virtual bool hasArrived() const = 0;
    /// The same, as it changes.
    virtual RxVal<bool> arrivedRx() const = 0;
};

/// Tells the house which of the things on a floor are the editor's backgrounds, lift openings and spots.
void RegisterRoomPartsForHouse();

/// Marks the whole floor that is shown for a rebuild. False when there is none.
bool SetCurrentWholeFloorDirty(const PostLoadInitCommonArgs& commonArgs);

class RoomEditorAnalyticsZoneProperty final : public RoomEditorAnalyticsZone, public IStaysInItsHouse {
public:
    static void describe(TypeBuilder<RoomEditorAnalyticsZoneProperty>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const RoomEditorAnalyticsZoneSaveData& saveData) override;
    void SetWholeFloorDirty() const;

    const RxRef<std::string>& tagRx() const { return _tagRx; }
    const Handle<services::Zone>& zone() const { return _zone; }

private:
    void Initialize(InteractableObjectBaseInit& init) override;

    Handle<engine::TextField> _inputField;
    StateToggleBool _modeEnabled;
    Handle<RayCaster> _graphicRaycaster;
    Handle<services::Zone> _zone;

    RxRef<std::string> _tagRx{""};
};

class RoomEditorBackgroundProperty final : public RoomEditorBackground, public IStaysInItsHouse {
public:
    static void describe(TypeBuilder<RoomEditorBackgroundProperty>& type) {}

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    /// One step of the move button: sideways only.
    void MoveBy(Vector2 delta, const PostLoadInitCommonArgs& commonArgs) const;

    /// The size and the offset of its own footprint. The floor that it stands behind widens the footprint to its own
    /// width, and a background taken off the floor has its own again.
    Vector2 _ownSize{};
    Vector3 _ownCenterOffset{};
};

class RoomEditorDoorProperty final : public RoomEditorDoor, public IStaysInItsHouse {
public:
    static void describe(TypeBuilder<RoomEditorDoorProperty>& type);

    const Handle<kit::FlowTweenManagerV2>& openTween() const override { return _openTween; }
    const Handle<SpriteRenderer>& renderer() const override { return _renderer; }
    bool isVertical() const override { return _isVertical; }
    /// The layer that its object had when it was made, which it keeps.
    int recordedLayer() const { return _layer; }

private:
    void Initialize(InteractableObjectBaseInit& init) override;

    Handle<kit::FlowTweenManagerV2> _openTween;
    Handle<SpriteRenderer> _renderer;
    bool _isVertical = false;
    int _layer = 0;
};

/// The lift's cabin, when it is a placed object. A location keeps at most one.
class RoomEditorElevator final : public ISerializedInteractable, public IStaysInItsHouse {
public:
    static constexpr auto SECOND_ELEVATOR_ERROR =
        "Trying to load elevator, but there is already an elevator in the scene. This should never happen, since we "
        "only allow one elevator to be placed in the room editor, but it seems like the save data is corrupted. The "
        "existing elevator will be kept and the new one will be deleted.";
    static constexpr int SECOND_ELEVATOR_REMOVAL_FRAMES = 5;
    /// What keeps a lift that an earlier build let into the drawer from being taken out of it where it cannot work.
    static constexpr auto WAITS_IN_THE_DRAWER = "RoomEditorElevator.waitsInTheDrawer";

    static void describe(TypeBuilder<RoomEditorElevator>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    Elevator& data() const { return *_data; }

private:
    Owned<Elevator> _data;
};

class RoomEditorElevatorOpeningProperty final : public RoomEditorElevatorOpening,
                                                public IStaysInItsHouse,
                                                public ISortsBetweenItsLayers {
public:
    static void describe(TypeBuilder<RoomEditorElevatorOpeningProperty>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    /// The shade of the shaft at the back, then the lift's cabin with what rides in it while it stands here, then the
    /// doors in front of them: shut, they hide all of it. Where a finger takes the opening is behind the cabin, so
    /// that what rides in it can be taken out, but in front of it while the editor is open, when the doors are shut
    /// over it and the finger means the opening.
    float SortLayers(int recursionDepth, float zSoFar) override;

    const FloorElevatorData& elevatorData() const override { return *_elevatorData; }
    std::span<const Handle<RayCaster>> graphicRaycasters() const override { return _graphicRaycasters; }
    std::span<const Handle<Canvas>> canvasesToAssignCameraTo() const override { return _canvasesToAssignCameraTo; }
    Handle<IFloorButtons> floorButtons() const override { return _floorButtons.handle(); }
    Handle<FloorElevatorData> elevatorDataHandle() const { return _elevatorData.handle(); }

private:
    void Initialize(InteractableObjectBaseInit& init) override;

    Owned<FloorElevatorData> _elevatorData;
    std::vector<Handle<RayCaster>> _graphicRaycasters;
    std::vector<Handle<Canvas>> _canvasesToAssignCameraTo;
    SerializableDictionary<int, TriggeredToggleableActions> _actionsForSpecificFloor;
    Owned<IFloorButtons> _floorButtons;

    std::vector<TriggeredToggleableActionsInit> _actionInits;
    Handle<FloorManagerInit> _floors;
    CommonArgs _commonArgs;
};

class RoomEditorTransporterProperty final : public RoomEditorTransporter, public IStaysInItsHouse {
public:
    static constexpr auto NO_TRANSPORTER_ERROR =
        "[RoomEditorTransporter] Could not get Transporter.Init from resolver.";

    static void describe(TypeBuilder<RoomEditorTransporterProperty>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    PropertySaveDataPtr CreateSaveData() const override;
    void SetStateFromSave(const RoomEditorTransporterSaveData& saveData) override;
    TransporterInit& transporter() const override;
    Handle<TransporterInit> maybeTransporter() const override;
    /// The cut-outs of its transporter's vehicle, where the location has one.
    std::vector<Handle<Collider>> broughtCutoutColliders() const override;

    Vector3 worldStartPos() const;
    void setWorldStartPos(Vector3 position) const;
    Vector3 worldEndPos() const;
    void setWorldEndPos(Vector3 position) const;
    /// In the spot's own space.
    Vector2 localStartPos() const;
    void setLocalStartPos(Vector2 position) const;
    Vector2 localEndPos() const;
    void setLocalEndPos(Vector2 position) const;

    /// Drives the vehicle in again between the present points, once the location has loaded.
    void PlayDriveInTween() const;

private:
    void UpdateStartPos() const;
    void UpdateEndPos() const;
    void whileInTransporterMode(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker);
    Option<CommonArgs> loadedCommonArgs() const;

    Handle<RoomEditorInGameGizmoButton> _startButton;
    Handle<RoomEditorInGameGizmoButton> _endButton;
    Handle<RoomEditorInGameGizmoButton> _flipButton;
    StateToggleBool _activeToggle;

    mutable Handle<TransporterInit> _transporter;
    /// The saved points, from the spot, until the load has put the spot in its place.
    Option<std::pair<Vector2, Vector2>> _pendingPoints;
    bool _postLoaded = false;
};

class RoomEditorTruckControllerProperty final : public RoomEditorTruckController,
                                                public IStandsWithASurface,
                                                public IStaysInItsHouse {
public:
    static constexpr auto NO_TRUCK_ERROR =
        "[RoomEditorTruckController] Could not get TruckController.Init from resolver.";

    static void describe(TypeBuilder<RoomEditorTruckControllerProperty>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    InteractableObjectBaseInit& truckController() const override;
    /// The same, or empty when the location has none.
    Handle<InteractableObjectBaseInit> maybeTruckController() const;
    std::vector<Handle<Collider>> broughtCutoutColliders() const override { return {}; }
    /// The truck, while it stands arrived: nothing lands behind it then.
    std::vector<Handle<InteractableObjectBaseInit>> broughtCutoutObjects() const override;
    /// The truck, which the floor that the spot lies on draws among what lies there.
    void collectStanding(LyingObjects& into) const override;
    /// The truck, while it stands arrived.
    void collectHiding(LyingObjects& into) const override;

private:
    StateToggleBool _activeToggle;
    Handle<InteractableObjectBase> _truck;

    mutable Handle<InteractableObjectBaseInit> _truckInit;
};

} // namespace dv::game
