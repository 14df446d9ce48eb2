#include "game/sorting/closest_ground.h"

#include "engine/collision/collider.h"
#include "game/floors/floor_manager.h"
#include "game/snapping/object_group.h"
#include "game/snapping/object_queries.h"
#include "game/surfaces/surface.h"

#include <algorithm>

namespace dv::game {
namespace {

/// How far to the side a surface's nearest point may lie and still count as straight below a point.
constexpr float STRAIGHT_BELOW = 0.001f;

/// Whether the collider would be in the world if its floor were shown: it and everything between it and the floor are
/// switched on.
bool isOnWhenShown(const Collider& collider, const SceneObject& floor) {
    if (!collider.isEnabled()) {
        return false;
    }
    for (const SceneObject* object = &collider.sceneObject(); object && object != &floor;) {
        if (!object->isActiveSelf()) {
            return false;
        }
        const Transform* parent = object->transform().parent();
        object = parent ? &parent->sceneObject() : nullptr;
    }
    return true;
}

/// How much farther along a surface each wider search for a free place starts: a little less than the reach of one.
constexpr float WIDER_SEARCH_STEP = 5;

/// `floor` is the floor that the surface lies on, shown or not, or null to take only what is shown. On a surface so
/// full that no free place is near, the landing is none, or with `evenWhereTaken` the nearest free place farther along
/// it, and where it has none, its nearest point regardless.
Option<ColliderPositionPair> nearestLandingOn(Surface& surface, Vector2 from, InteractableObjectBaseInit& init,
                                              bool includeInactiveSurfaces, const SceneObject* floor = nullptr,
                                              bool evenWhereTaken = false) {
    Collider& collider = surface.cachedCollider();
    auto* forwarder = collider.sceneObject().component<SurfaceForwarder>();
    if (!forwarder) {
        Log::Error("[FloorManager.GetClosestPosition] SurfaceForwarder component not found on surface!", &collider);
        return None;
    }
    const bool isThere = floor ? isOnWhenShown(collider, *floor) : collider.sceneObject().isActiveInHierarchy();
    if (surface.GetInit().shouldBlockInteractions() || !isThere || &surface.GetInit() == &init ||
        !surface.CanSnap(init, includeInactiveSurfaces, SizeRestrictionFitsNoCache::instance())) {
        return None;
    }
    const Vector2 hit = collider.closestPoint(from);
    if (const auto fall = Surface::TypicalFallForObject(surface, *forwarder, hit, init, None, true)) {
        return ColliderPositionPair{collider, *fall};
    }
    if (!evenWhereTaken) {
        return None;
    }
    return ColliderPositionPair{collider, FreePlaceFartherAlong(surface, *forwarder, hit, from, init, init.position2D())
                                              .GetOrElse(Surface::FallIgnoringCutouts(*forwarder, hit, init))};
}

/// Whether the surface would carry what lands on it out of the location and the point lies beside it rather than over
/// it.
bool ridesAwayFrom(Surface& surface, Vector2 point) {
    const Bounds area = surface.cachedCollider().bounds();
    return (point.x < area.min().x || point.x > area.max().x) && RidesAway(surface);
}

/// The surfaces of what stands on a floor, of its members and of all that they hold; on the floor of the loose pieces,
/// theirs as well, other than the object's own.
std::vector<Handle<Surface>> surfacesOn(const Owned<FloorInit>& floor, std::span<const LoosePiece> loose,
                                        const FloorInit& looseFloor, const InteractableObjectBaseInit& init) {
    std::vector<Handle<Surface>> surfaces;
    for (const Handle<ObjectGroup>& group : floor->rootObjectGroups) {
        std::ranges::copy(group->GetAllObjectsWithProperty<Surface>(true), std::back_inserter(surfaces));
    }
    if (floor.get() != &looseFloor) {
        return surfaces;
    }
    for (const LoosePiece& piece : loose) {
        if (!piece || piece.get() == &init) {
            continue;
        }
        if (const Handle<Surface> own = piece->GetProperty<Surface>()) {
            surfaces.push_back(own);
        }
        if (const Handle<ObjectGroup> group = piece->GetProperty<ObjectGroup>()) {
            std::ranges::copy(group->GetAllObjectsWithProperty<Surface>(true), std::back_inserter(surfaces));
        }
    }
    return surfaces;
}

/// The nearest landing on a surface of the floors shown, or of `onlyOn`, as `nearestLandingOn` finds it on each;
/// without `evenAside`, none on a surface that rides away from beside the point.
Option<ClosestPosition> closestPosition(const FloorManagerInit& floors, Vector2 itemWorldPos,
                                        InteractableObjectBaseInit& init, bool includeInactiveSurfaces,
                                        const FloorInit* onlyOn, std::span<const LoosePiece> loose, bool evenWhereTaken,
                                        bool evenAside) {
    const auto distanceTo = [&](const ColliderPositionPair& landing) {
        return distance(landing.fallResult.resultTransformWorldPos, itemWorldPos);
    };
    const FloorInit& looseFloor = onlyOn ? *onlyOn : floors.currentFloor();
    Option<ClosestPosition> closest;
    for (const Owned<FloorInit>& floor : floors.floors()) {
        if (onlyOn && floor.get() != onlyOn) {
            continue;
        }
        for (const Handle<Surface>& surface : surfacesOn(floor, loose, looseFloor, init)) {
            if (!surface || (!evenAside && ridesAwayFrom(*surface, itemWorldPos))) {
                continue;
            }
            const auto landing =
                nearestLandingOn(*surface, itemWorldPos, init, includeInactiveSurfaces, nullptr, evenWhereTaken);
            if (landing && (!closest || distanceTo(*landing) < distanceTo(closest->landing))) {
                closest = ClosestPosition{*landing, floor.handle()};
            }
        }
    }
    return closest;
}

} // namespace

Option<PartialFallResult> FreePlaceFartherAlong(Surface& surface, SurfaceForwarder& forwarder, Vector2 hit,
                                                Vector2 from, InteractableObjectBaseInit& init, Vector2 fitFrom) {
    const Bounds area = surface.cachedCollider().bounds();
    if (from.x - WIDER_SEARCH_STEP < area.min().x && from.x + WIDER_SEARCH_STEP > area.max().x) {
        return None;
    }
    // Nothing moves while the places farther along are tried: what lies on the surface is looked at once for all.
    SurfaceFalls falls(surface, forwarder, init, true);
    for (float step = WIDER_SEARCH_STEP; from.x - step >= area.min().x || from.x + step <= area.max().x;
         step += WIDER_SEARCH_STEP) {
        Option<PartialFallResult> nearest;
        for (const float side : {-step, step}) {
            const Vector2 along(std::clamp(hit.x + side, area.min().x, area.max().x), hit.y);
            const Vector3 start(fitFrom.x + side, fitFrom.y, init.position3D().z);
            const auto fall = falls.from(along, start);
            if (fall && (!nearest || distance(fall->resultTransformWorldPos, from) <
                                         distance(nearest->resultTransformWorldPos, from))) {
                nearest = fall;
            }
        }
        if (nearest) {
            return nearest;
        }
    }
    return None;
}

ClosestPosition GetClosestPosition(const FloorManagerInit& floors, Vector2 itemWorldPos,
                                   InteractableObjectBaseInit& init, bool includeInactiveSurfaces,
                                   const FloorInit* onlyOn, std::span<const LoosePiece> loose) {
    // A thing let go must come to rest: where every surface that takes it is so full that no free place is near, it
    // goes to the nearest free place farther along one of them, and where there is none, to the nearest point of one,
    // among what is there already. A place that would carry it off to another location, as the wagon's bed would, is
    // the nearest ground only of what is let go over it: what falls beside it stays in the location, on whatever
    // else takes it, and goes there only where nothing else does.
    for (const bool evenAside : {false, true}) {
        for (const bool evenWhereTaken : {false, true}) {
            if (auto closest = closestPosition(floors, itemWorldPos, init, includeInactiveSurfaces, onlyOn, loose,
                                               evenWhereTaken, evenAside)) {
                return *closest;
            }
        }
    }
    throw std::runtime_error(format("No surface of any floor takes `{}`.", init.name()));
}

Option<ColliderPositionPair> GetLandingOnFloor(const FloorInit& floor, Vector2 itemWorldPos,
                                               InteractableObjectBaseInit& init, bool includeInactiveSurfaces) {
    const SceneObject& root = floor.backing().sceneObject();
    // A surface whose nearest point lies straight below is one that a fall would meet; the highest of those is met
    // first. Without any, the nearest place in any direction.
    const auto isBelow = [&](const ColliderPositionPair& landing) {
        const Vector2 point = landing.collider->closestPoint(itemWorldPos);
        return std::abs(point.x - itemWorldPos.x) <= STRAIGHT_BELOW && point.y <= itemWorldPos.y;
    };
    const auto distanceTo = [&](const ColliderPositionPair& landing) {
        return distance(landing.fallResult.resultTransformWorldPos, itemWorldPos);
    };
    // As the nearest ground is, a thing that no surface has room for near it goes farther along one, or else stands
    // among what is there, rather than leave its floor.
    for (const bool evenWhereTaken : {false, true}) {
        Option<ColliderPositionPair> below;
        Option<ColliderPositionPair> nearest;
        for (const Handle<ObjectGroup>& group : floor.rootObjectGroups) {
            for (const Handle<Surface>& surface : group->GetAllObjectsWithProperty<Surface>(true)) {
                const auto landing =
                    nearestLandingOn(*surface, itemWorldPos, init, includeInactiveSurfaces, &root, evenWhereTaken);
                if (!landing) {
                    continue;
                }
                if (isBelow(*landing) && (!below || landing->collider->closestPoint(itemWorldPos).y >
                                                        below->collider->closestPoint(itemWorldPos).y)) {
                    below = landing;
                }
                if (!nearest || distanceTo(*landing) < distanceTo(*nearest)) {
                    nearest = landing;
                }
            }
        }
        if (below || nearest) {
            return below ? below : nearest;
        }
    }
    return None;
}

} // namespace dv::game
