#pragma once

#include "game/forward.h"

namespace dv::game {

/// The parts of an editable floor that the draw order treats specially. Either may be empty.
struct RoomLayers {
    Handle<InteractableObjectBaseInit> bgOpt;
    /// The floor of the lift's cabin takes its depth.
    Handle<InteractableObjectBaseInit> elevatorOpeningOpt;
};

/// A property of a member of one of a floor's root groups: the house's whole floor.
class IHasRoomLayers {
public:
    virtual ~IHasRoomLayers() = default;

    /// None is a fault.
    virtual Option<RoomLayers> roomLayers() const = 0;
    /// The depth just in front of the walls, and of what hangs on them, that stand behind a place on the floor, as the
    /// floor's latest sort left them: a lift that stands there with no opening on the wall takes it, or the wall would
    /// hide its lower part. None before the floor's first sort.
    virtual Option<float> depthInFrontOfWallsAt(Vector2 place) const = 0;
    /// Rebuilds the floor at once when a change still waits for its next update, so that what lands next finds the
    /// floor's own areas.
    virtual void RebuildIfDirty() = 0;
};

} // namespace dv::game
