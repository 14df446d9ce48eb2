#pragma once

// What the house asks of the parts that the room editor places on a floor. The editor's own kinds live with the editor;
// each registers here how the house tells it apart, so that the house includes none of them.

#include "game/forward.h"

#include <functional>

namespace dv::engine {
class Canvas;
class RayCaster;
} // namespace dv::engine

namespace dv::game {

class FloorElevatorData;
class IFloorButtons;

/// What an elevator opening hands to the floor of the wall that it is on, while it is there.
struct RoomEditorElevatorOpeningParts {
    Handle<FloorElevatorData> elevatorData;
    Handle<IFloorButtons> floorButtons;
    /// Canvases in the world that the game's camera draws and reaches.
    std::vector<Handle<Canvas>> canvasesToAssignCameraTo;
    std::vector<Handle<RayCaster>> graphicRaycasters;
};

/// How the house recognises the editor's parts among what is snapped on a floor or on a wall. An unset test finds
/// nothing, and a floor then simply has none of that part.
struct RoomEditorRoomParts {
    /// The backdrop of a floor, whose footprint the floor sizes to its box after each rebuild.
    std::function<bool(const InteractableObjectBaseInit&)> isBackground;
    /// The background's own follow-up once its footprint has changed, such as laying out its parallax layers.
    std::function<void(InteractableObjectBaseInit&)> afterBackgroundFootprint;
    /// The opening in a wall through which the lift's cabin shows, and what it hands to the floor; none for an
    /// object that is no such opening.
    std::function<Option<RoomEditorElevatorOpeningParts>(InteractableObjectBaseInit&)> elevatorOpening;
    /// What is drawn among the things on a floor area together with one of them without being snapped there: the
    /// vehicle of a transporter spot's transporter, the truck of a truck spot.
    std::function<std::vector<Handle<InteractableObjectBaseInit>>(InteractableObjectBaseInit&)> ridersOf;
};

/// The registered tests, one set for the application.
RoomEditorRoomParts& roomEditorRoomParts();

} // namespace dv::game
