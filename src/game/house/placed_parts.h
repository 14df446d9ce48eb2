#pragma once

// The parts of a room that the editor places, as the house sees them among what is snapped on a floor. The editor's
// own folder gives each its behaviour; the house reads them through these.

#include "game/objects/property.h"
#include "game/props/resizable.h"
#include "game/sorting/landing.h"
#include "game/surfaces/brought_cutouts.h"

namespace dv::engine {
class Canvas;
class RayCaster;
class SpriteRenderer;
} // namespace dv::engine

namespace dv::kit {
class FlowTweenManagerV2;
}

namespace dv::game {

class FloorElevatorData;
class IFloorButtons;
class RoomEditorAnalyticsZoneSaveData;
class RoomEditorTransporterSaveData;
class TransporterInit;

/// A door between two rooms of a floor. The house groups, sorts and opens doors by these.
class RoomEditorDoor : public ISerializedInteractable, public IHouseStructure {
public:
    /// Plays forwards to open.
    virtual const Handle<kit::FlowTweenManagerV2>& openTween() const = 0;
    virtual const Handle<SpriteRenderer>& renderer() const = 0;
    /// It stands across the floor rather than along the wall.
    virtual bool isVertical() const = 0;

    /// Where the right edge of its picture was before the floor first fitted it to a slant, in the picture's parent.
    /// Each fitting places the picture from there, so that fitting it again leaves it where it is.
    Option<float> unfittedRightEdge;
};

/// A picture behind a floor, which the player slides sideways.
class RoomEditorBackground : public ISerializedInteractable {};

/// A rectangle of the floor that analytics names by its tag.
class RoomEditorAnalyticsZone : public ISerializedInteractable, public IResizedInZoneMode {
public:
    using SaveData = RoomEditorAnalyticsZoneSaveData;

    virtual void SetStateFromSave(const RoomEditorAnalyticsZoneSaveData& saveData) = 0;
};

/// Where the lift stops on one floor, with that floor's lift doors and buttons.
class RoomEditorElevatorOpening : public ISerializedInteractable {
public:
    virtual const FloorElevatorData& elevatorData() const = 0;
    virtual std::span<const Handle<RayCaster>> graphicRaycasters() const = 0;
    virtual std::span<const Handle<Canvas>> canvasesToAssignCameraTo() const = 0;
    /// Null when it shows none.
    virtual Handle<IFloorButtons> floorButtons() const = 0;
};

/// The spot that sets the line along which the location's transporter drives in.
class RoomEditorTransporter : public ISerializedInteractable, public IBringsCutouts {
public:
    using SaveData = RoomEditorTransporterSaveData;

    virtual void SetStateFromSave(const RoomEditorTransporterSaveData& saveData) = 0;
    /// The location's transporter. Throws when the location has none.
    virtual TransporterInit& transporter() const = 0;
    /// The same, or empty when the location has none.
    virtual Handle<TransporterInit> maybeTransporter() const = 0;
};

/// The spot that ties the location's delivery truck to the editor.
class RoomEditorTruckController : public ISerializedInteractable, public IBringsCutouts {
public:
    /// The truck's runtime object. Throws when the location has none.
    virtual InteractableObjectBaseInit& truckController() const = 0;
};

} // namespace dv::game
