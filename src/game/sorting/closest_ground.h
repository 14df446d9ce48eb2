#pragma once

#include "game/sorting/landing.h"

namespace dv::game {

class FloorInit;

struct ClosestPosition {
    ColliderPositionPair landing;
    Handle<FloorInit> floor;
};

/// The nearest place, in any direction, where the object can lie on a surface of a floor that is shown. Throws when no
/// surface takes it. During a change of floor, more than the current one is shown.
ClosestPosition GetClosestPosition(const FloorManagerInit& floors, Vector2 itemWorldPos,
                                   InteractableObjectBaseInit& init, bool includeInactiveSurfaces,
                                   bool onCurrentFloorOnly = false);

} // namespace dv::game
