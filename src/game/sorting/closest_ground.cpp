#include "game/sorting/closest_ground.h"

#include "engine/collision/collider.h"
#include "game/floors/floor_manager.h"
#include "game/snapping/object_group.h"
#include "game/surfaces/surface.h"

namespace dv::game {
namespace {

Option<ColliderPositionPair> nearestLandingOn(Surface& surface, Vector2 from, InteractableObjectBaseInit& init,
                                              bool includeInactiveSurfaces) {
    Collider& collider = surface.cachedCollider();
    auto* forwarder = collider.sceneObject().component<SurfaceForwarder>();
    if (!forwarder) {
        Log::Error("[FloorManager.GetClosestPosition] SurfaceForwarder component not found on surface!", &collider);
        return None;
    }
    if (surface.GetInit().shouldBlockInteractions() || !collider.sceneObject().isActiveInHierarchy() ||
        &surface.GetInit() == &init ||
        !surface.CanSnap(init, includeInactiveSurfaces, SizeRestrictionFitsNoCache::instance())) {
        return None;
    }
    const auto fall = Surface::TypicalFallForObject(surface, *forwarder, collider.closestPoint(from), init, None, true);
    return fall ? Some(ColliderPositionPair{collider, *fall}) : None;
}

} // namespace

ClosestPosition GetClosestPosition(const FloorManagerInit& floors, Vector2 itemWorldPos,
                                   InteractableObjectBaseInit& init, bool includeInactiveSurfaces,
                                   bool onCurrentFloorOnly) {
    const auto distanceTo = [&](const ColliderPositionPair& landing) {
        return distance(landing.fallResult.resultTransformWorldPos, itemWorldPos);
    };
    Option<ClosestPosition> closest;
    for (const Owned<FloorInit>& floor : floors.floors()) {
        if (onCurrentFloorOnly && floor.get() != &floors.currentFloor()) {
            continue;
        }
        for (const Handle<ObjectGroup>& group : floor->rootObjectGroups) {
            for (const Handle<Surface>& surface : group->GetAllObjectsWithProperty<Surface>(true)) {
                const auto landing = nearestLandingOn(*surface, itemWorldPos, init, includeInactiveSurfaces);
                if (landing && (!closest || distanceTo(*landing) < distanceTo(closest->landing))) {
                    closest = ClosestPosition{*landing, floor.handle()};
                }
            }
        }
    }
    if (!closest) {
        throw std::runtime_error(format("No surface of any floor takes `{}`.", init.name()));
    }
    return *closest;
}

} // namespace dv::game
