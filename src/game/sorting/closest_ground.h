#pragma once

#include "game/sorting/landing.h"

namespace dv::game {

class FloorInit;
class Surface;

struct ClosestPosition {
    ColliderPositionPair landing;
    Handle<FloorInit> floor;
};

/// The nearest place, in any direction, where the object can lie on a surface of a floor that is shown; where none has
/// room for it near, the nearest free place farther along one, or else the nearest point of one that takes it. A
/// surface that would carry it out of the location counts only where the point lies over it, or where no other surface
/// takes it. Throws when no surface takes it. During a change of floor, more than the current one is shown. With
/// `onlyOn`, only the surfaces of that floor count. The surfaces of `loose` count as those of `onlyOn`, or else of the
/// current floor.
ClosestPosition GetClosestPosition(const FloorManagerInit& floors, Vector2 itemWorldPos,
                                   InteractableObjectBaseInit& init, bool includeInactiveSurfaces,
                                   const FloorInit* onlyOn = nullptr, std::span<const LoosePiece> loose = {});

/// The free place on a long surface nearest to `from` that fitting the object in, starting farther and farther to
/// either side of `hit`, finds, each time as though the object stood as far to that side of `fitFrom`; none when the
/// surface has no room for it anywhere along it.
Option<PartialFallResult> FreePlaceFartherAlong(Surface& surface, SurfaceForwarder& forwarder, Vector2 hit,
                                                Vector2 from, InteractableObjectBaseInit& init, Vector2 fitFrom);

/// Where the object lands on a floor, found without the world's rays, which miss the colliders of a floor that is
/// hidden: on the highest surface straight below the point, or else on the nearest one; where none has room for it
/// near, as `GetClosestPosition` goes on. None when no surface of that floor takes it.
Option<ColliderPositionPair> GetLandingOnFloor(const FloorInit& floor, Vector2 itemWorldPos,
                                               InteractableObjectBaseInit& init, bool includeInactiveSurfaces);

} // namespace dv::game
