#include "game/motion/cutouts.h"

#include "core/geometry/polygons.h"
#include "core/text/full_type_name.h"
#include "core/values/unmatched_case.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/circle_collider.h"
#include "engine/collision/polygon_collider.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {

namespace {

constexpr int CANDIDATE_COUNT = 15000;
/// How far an item may stick out of a side that is open.
constexpr float NO_LIMIT = 9999;
/// Cut-outs further than this from the item are not looked at.
constexpr float CUTOUT_REACH = 7;
constexpr float CARPET_STRIP_WIDTH = 0.85f;

/// Top left, top right, bottom right, bottom left.
using Quad = std::array<Vector2, 4>;

Quad quadAround(Vector2 center, Vector2 size) {
    const Vector2 half = size / 2.f;
    return {center + Vector2(-half.x, half.y), center + half, center + Vector2(half.x, -half.y), center - half};
}

Quad shifted(Quad quad, Vector2 by) {
    for (Vector2& corner : quad) {
        corner += by;
    }
    return quad;
}

/// A footprint, in the frame of the area that is being filled.
struct Box {
    /// From the centre.
    Quad corners{};
    Vector2 center;
    Vector2 worldCenter;

    Quad outline() const { return shifted(corners, center); }
};

Vector2 toLocal(const Transform& root, Vector2 world) {
    return XY(root.inverseTransformPoint(Vector3(world, 0)));
}

/// Takes the points of an object into the world, without its rotation.
struct Placement {
    Placement(const Transform& transform, Vector2 pivot) : pivot(pivot) {
        const Vector3 lossy = transform.lossyScale();
        // What is scaled in depth as well, as in the drawer, counts with its authored size.
        scale = Approximately(lossy.y, lossy.z) ? Vector2(Sign(lossy.x), 1) : XY(lossy);
    }

    Vector2 toWorld(Vector2 point) const { return pivot + point * scale; }

    Box box(Quad corners, Vector2 worldCenter, const Transform& root) const {
        const Vector2 center = toLocal(root, worldCenter);
        for (Vector2& corner : corners) {
            corner = toLocal(root, toWorld(corner)) - center;
        }
        return {corners, center, worldCenter};
    }

    Box box(Vector2 offset, Vector2 size, const Transform& root) const {
        return box(quadAround(offset, size), toWorld(offset), root);
    }

    Vector2 pivot;
    Vector2 scale;
};

Box CalculateBoxPositions(const CutoutEntry& entry, const Transform& root) {
    return Placement(entry.transform.transform(), entry.wp).box(entry.offset, entry.size, root);
}

Box CalculateBoxPositions(const Collider& collider, const Transform& root) {
    const Placement placement(collider.transform(), XY(collider.transform().position()));
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        return placement.box(box->offset(), box->size(), root);
    }
    if (const auto* circle = dynamic_cast<const CircleCollider*>(&collider)) {
        return placement.box(circle->offset(), Vector2(2 * circle->radius()), root);
    }
    if (const auto* polygon = dynamic_cast<const PolygonCollider*>(&collider);
        polygon && polygon->points().size() == 4) {
        Quad corners;
        std::ranges::copy(polygon->points(), corners.begin());
        return placement.box(shifted(corners, polygon->offset()), XY(polygon->bounds().center), root);
    }
    Log::Error("Unsupported collider type: " + fullTypeName(typeid(collider)));
    return {};
}

float topAllowance(AllowPlacingOutsideColliderYTopEdge rule, const Box& item) {
    switch (rule) {
    case AllowPlacingOutsideColliderYTopEdge::Disallow:
        return 0;
    case AllowPlacingOutsideColliderYTopEdge::Allow:
        return NO_LIMIT;
    case AllowPlacingOutsideColliderYTopEdge::AllowWithLimit:
        return std::max(ProjectPolygon(item.corners, {0, 1}).Range() - 0.5f, -0.25f);
    }
    throw UnmatchedCase(rule);
}

/// The collider's outline, pushed out on its open sides.
Quad allowedArea(const Collider& collider, const Box& item, const PlacementRules& rules) {
    const Quad outline = CalculateBoxPositions(collider, collider.transform()).outline();
    const float left = rules.allowOutsideLeft ? NO_LIMIT : 0;
    const float right = rules.allowOutsideRight ? NO_LIMIT : 0;
    const float bottom = rules.allowOutsideBottom ? NO_LIMIT : 0;
    const float top = topAllowance(rules.allowOutsideTop, item);
    return {outline[0] + Vector2(-left, top), outline[1] + Vector2(right, top), outline[2] + Vector2(right, -bottom),
            outline[3] + Vector2(-left, -bottom)};
}

std::vector<Quad> obstaclesNear(const CutoutEntry& target, const Box& item, std::span<const Cutout> cutouts,
                                const Transform& root) {
    const MinMaxVector2 itemBounds = GetBoundingBox(item.outline());
    std::vector<Quad> obstacles;
    for (const Cutout& cutout : cutouts) {
        const Handle<Transform> owner = cutout.Fold(
            [](const Handle<Collider>& collider) {
                return Handle<Transform>(collider ? &collider->transform() : nullptr);
            },
            [](const CutoutEntry& entry) { return entry.transform.unsafeGetTransform(); });
        if (!owner || IsParentOf(owner, target.transform.unsafeGetTransform())) {
            continue;
        }
        const Quad outline = (cutout.isLeft() ? CalculateBoxPositions(**cutout.ifLeft(), root)
                                              : CalculateBoxPositions(*cutout.ifRight(), root))
                                 .outline();
        const MinMaxVector2 bounds = GetBoundingBox(outline);
        if (!glm::any(glm::greaterThan(bounds.min, itemBounds.max + CUTOUT_REACH)) &&
            !glm::any(glm::lessThan(bounds.max, itemBounds.min - CUTOUT_REACH))) {
            obstacles.push_back(outline);
        }
    }
    return obstacles;
}

/// The point of the area that is nearest to the item's centre, in the world.
Vector2 nearestPoint(const Collider& collider, const Quad& area, const Box& item) {
    const Transform& root = collider.transform();
    if (!dynamic_cast<const BoxCollider*>(&collider) || !Approx(root.lossyScale().x, 1)) {
        return collider.closestPoint(item.worldCenter);
    }
    const Vector2 inside(Clamp(item.center.x, area[0].x, area[1].x), Clamp(item.center.y, area[3].y, area[0].y));
    return inside == item.center ? item.worldCenter : XY(root.transformPoint(Vector3(inside, 0)));
}

Vector2 direction(int degrees) {
    const float angle = static_cast<float>(degrees) * DEGREES_TO_RADIANS;
    return {std::cos(angle), std::sin(angle)};
}

/// Rings of 36 places, each further out.
Vector2 ringOffset(int index, float ringGap) {
    const int ring = index / 36;
    return ringGap * static_cast<float>(ring) * direction(index % 36 * 10);
}

/// Close by, then in columns straight down that lie further and further to the sides, and only then all around.
Vector2 droppingOffset(int index) {
    if (index < 100) {
        return static_cast<float>(index) / 250 * direction(index % 6 * 60);
    }
    if (index >= 11000) {
        return ringOffset(index - 11000, 0.05f);
    }
    const int column = (index - 100) / 400;
    const int row = (index - 100) % 400;
    return {(index % 2 == 0 ? 0.025f : -0.025f) * static_cast<float>(column), -static_cast<float>(row) / 60};
}

} // namespace

Option<Vector2> CalculateBestPositionForPlacement(const Collider& fitIntoCollider, const CutoutEntry& target,
                                                  std::span<const Cutout> cutouts, const PlacementRules& rules) {
    const Transform& root = fitIntoCollider.transform();
    const Option<MinMaxFloat> heights = rules.clampYWp.Map([&](MinMaxFloat world) {
        const auto toLocalY = [&](float y) { return root.inverseTransformPoint(WithY(root.position(), y)).y; };
        return MinMaxFloat{toLocalY(world.min), toLocalY(world.max)};
    });
    const Box item = CalculateBoxPositions(target, root);
    const Quad area = allowedArea(fitIntoCollider, item, rules);
    const bool isOpenAllRound = rules.allowOutsideLeft && rules.allowOutsideRight && rules.allowOutsideBottom &&
                                rules.allowOutsideTop != AllowPlacingOutsideColliderYTopEdge::Disallow;

    Vector2 worldStart = nearestPoint(fitIntoCollider, area, item);
    if (rules.allowOutsideBottom && area[0].y < item.center.y) {
        worldStart.y = item.worldCenter.y;
    }
    const Vector2 start = toLocal(root, worldStart);
    // The cut-outs looked at are those near where the search starts, around which every place is tried. That may lie
    // far below where the item was let go, as over the floor above while the lift takes the view down to this one:
    // measured from the item, all that stands on this floor would be out of reach, and it would land behind a parked
    // car.
    Box searched = item;
    searched.center = start;
    const std::vector<Quad> obstacles = obstaclesNear(target, searched, cutouts, root);

    // Most places are tried against obstacles far from them: their boxes, worked out once, turn those away cheaply.
    std::vector<MinMaxVector2> obstacleBounds;
    obstacleBounds.reserve(obstacles.size());
    for (const Quad& obstacle : obstacles) {
        obstacleBounds.push_back(GetBoundingBox(obstacle));
    }
    const auto isFree = [&](const Quad& place) {
        const auto isTooHighOrLow = [&](Vector2 corner) { return corner.y > heights->max || corner.y < heights->min; };
        if ((heights && std::ranges::any_of(place, isTooHighOrLow)) ||
            !(isOpenAllRound || IsPolygonContainedWithin(area, place))) {
            return false;
        }
        const MinMaxVector2 bounds = GetBoundingBox(place);
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            if (BoundingBoxesOverlap(bounds, obstacleBounds[i]) && DoPolygonsOverlap(place, obstacles[i])) {
                return false;
            }
        }
        return true;
    };
    Option<Vector2> firstFree;
    for (int index = 0; index < CANDIDATE_COUNT; ++index) {
        const Vector2 offset = rules.prioritizeDroppingFirst ? droppingOffset(index) : ringOffset(index, 0.025f);
        if (isFree(shifted(item.corners, start + offset))) {
            // The offset was tried in the collider's frame, which may be mirrored or scaled.
            const Vector2 pivot =
                target.wp + (worldStart - item.worldCenter) + XY(root.transformVector(Vector3(offset, 0)));
            if (!rules.isInSight || rules.isInSight(pivot)) {
                return pivot;
            }
            firstFree = firstFree | Some(pivot);
        }
    }
    return firstFree;
}

Option<Vector2> TypicalSurfaceFallForObject(const TargetData& targetData, const MovableAbstraction& initTransform,
                                            Vector2 startPos, const Collider& fitIntoCollider,
                                            std::span<const Cutout> cutouts, PlacementRules rules) {
    const SortingData& footprint = targetData.sortingData;
    const bool isCarpet = targetData.surfaceCutoutsBehavior == SurfaceCutoutsBehavior::ItemsLikeCarpet;
    if (isCarpet || targetData.sortingPivot == SortingPivot::Top) {
        rules.allowOutsideLeft = rules.allowOutsideRight = false;
    }
    rules.allowOutsideBottom = rules.clampYWp.isSome();
    rules.allowOutsideTop = AllowPlacingOutsideColliderYTopEdge::Disallow;
    rules.prioritizeDroppingFirst = !isCarpet;

    const auto place = [&](Vector2 size, Vector2 offset) {
        return CalculateBestPositionForPlacement(fitIntoCollider, {initTransform, startPos, size, offset}, cutouts,
                                                 rules);
    };
    switch (targetData.surfaceCutoutsBehavior) {
    case SurfaceCutoutsBehavior::RegularItem:
    case SurfaceCutoutsBehavior::ItemsLikeCharacter:
    case SurfaceCutoutsBehavior::ItemsLikeBigFurniture:
    case SurfaceCutoutsBehavior::ItemsLikeSmallAppliences:
        return place(footprint.bottomArea2DSize(), footprint.localBottomAreaCenterOffset2D());
    case SurfaceCutoutsBehavior::ItemsLikeCarpet:
        // Only its far edge has to be on the floor.
        return place({CARPET_STRIP_WIDTH * footprint.collisionSize().x, SortingData::DEFAULT_BOTTOM_DEPTH},
                     footprint.localCollisionCenterOffset2D() + Vector2(0, footprint.collisionSize().y / 2));
    }
    throw UnmatchedCase(targetData.surfaceCutoutsBehavior);
}

} // namespace dv::game
