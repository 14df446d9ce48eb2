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

/// Where the places of the columns straight down start, how many rows each column has, and where the rings start.
constexpr int COLUMNS_FROM = 100;
constexpr int COLUMN_ROWS = 400;
constexpr int RINGS_FROM = 11000;

/// Close by, then in columns straight down that lie further and further to the sides, and only then all around. Each
/// column takes its two sides by turns, row by row, each row lower than the one before.
Vector2 droppingOffset(int index) {
    if (index < COLUMNS_FROM) {
        return static_cast<float>(index) / 250 * direction(index % 6 * 60);
    }
    if (index >= RINGS_FROM) {
        return ringOffset(index - RINGS_FROM, 0.05f);
    }
    const int column = (index - COLUMNS_FROM) / COLUMN_ROWS;
    const int row = (index - COLUMNS_FROM) % COLUMN_ROWS;
    return {(index % 2 == 0 ? 0.025f : -0.025f) * static_cast<float>(column), -static_cast<float>(row) / 60};
}

/// The last place of the column that the place belongs to, or the place itself if it is in none.
int lastOfItsColumn(int index) {
    if (index < COLUMNS_FROM || index >= RINGS_FROM) {
        return index;
    }
    const int column = (index - COLUMNS_FROM) / COLUMN_ROWS;
    return std::min(COLUMNS_FROM + (column + 1) * COLUMN_ROWS, RINGS_FROM) - 1;
}

/// Every search tries the same places, so they are worked out once.
using Offsets = std::array<Vector2, CANDIDATE_COUNT>;

const Offsets& droppingOffsets() {
    static const Offsets offsets = [] {
        Offsets all;
        for (int index = 0; index < CANDIDATE_COUNT; ++index) {
            all[static_cast<std::size_t>(index)] = droppingOffset(index);
        }
        return all;
    }();
    return offsets;
}

const Offsets& ringOffsets() {
    static const Offsets offsets = [] {
        Offsets all;
        for (int index = 0; index < CANDIDATE_COUNT; ++index) {
            all[static_cast<std::size_t>(index)] = ringOffset(index, 0.025f);
        }
        return all;
    }();
    return offsets;
}

/// How a place does in the search.
enum class Fit {
    Free,
    Taken,
    /// Out of the area, or of the heights, at its bottom: all that lies lower does not fit either.
    TooLow,
};

/// The normals of a quad's edges, each edge from the corner before, as the separating-axis test takes them.
Quad axesOf(const Quad& quad) {
    Quad axes;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        axes[i] = Normalized(GetPerpendicular(quad[i] - quad[(i + quad.size() - 1) % quad.size()]));
    }
    return axes;
}

bool lieApart(const MinMaxFloat& first, const MinMaxFloat& second) {
    return first.max < second.min || second.max < first.min;
}

/// An obstacle of one search, with what the overlap test needs of it alone.
struct Obstacle {
    explicit Obstacle(const Quad& outline) : outline(outline), bounds(GetBoundingBox(outline)), axes(axesOf(outline)) {
        for (std::size_t i = 0; i < axes.size(); ++i) {
            shadows[i] = ProjectPolygon(outline, axes[i]);
        }
    }

    /// As `DoPolygonsOverlap(place, outline)`: no edge of either gives an axis on which the two lie apart.
    bool overlaps(const Quad& place, const Quad& placeAxes) const {
        for (const Vector2& axis : placeAxes) {
            if (lieApart(ProjectPolygon(place, axis), ProjectPolygon(outline, axis))) {
                return false;
            }
        }
        for (std::size_t i = 0; i < axes.size(); ++i) {
            if (lieApart(ProjectPolygon(place, axes[i]), shadows[i])) {
                return false;
            }
        }
        return true;
    }

    Quad outline;
    MinMaxVector2 bounds;
    Quad axes;
    std::array<MinMaxFloat, 4> shadows;
};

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

    // Every place is tried against the area and against obstacles, most of them far from it: the boxes of the area
    // and of each obstacle, and the edges of each obstacle, are worked out once for the search rather than for every
    // place, and each place's own edges once for all obstacles. The tests are those of the polygons, number for number.
    std::vector<Obstacle> nearby;
    nearby.reserve(obstacles.size());
    for (const Quad& obstacle : obstacles) {
        nearby.emplace_back(obstacle);
    }
    const MinMaxVector2 areaBounds = GetBoundingBox(area);
    // A place is the item's corners moved, and rounding keeps the order of numbers: its box is the item's box moved.
    const MinMaxVector2 itemBounds = GetBoundingBox(item.corners);
    const auto fitOf = [&](Vector2 by) {
        const Quad place = shifted(item.corners, by);
        const MinMaxVector2 bounds{itemBounds.min + by, itemBounds.max + by};
        if (heights) {
            if (std::ranges::any_of(place, [&](Vector2 corner) { return corner.y < heights->min; })) {
                return Fit::TooLow;
            }
            if (std::ranges::any_of(place, [&](Vector2 corner) { return corner.y > heights->max; })) {
                return Fit::Taken;
            }
        }
        if (!isOpenAllRound) {
            if (bounds.min.y < areaBounds.min.y) {
                return Fit::TooLow;
            }
            if (!(glm::all(glm::greaterThanEqual(bounds.min, areaBounds.min)) &&
                  glm::all(glm::lessThanEqual(bounds.max, areaBounds.max)) &&
                  std::ranges::all_of(place, [&](Vector2 corner) { return IsPointInsidePolygon(corner, area); }))) {
                return Fit::Taken;
            }
        }
        Option<Quad> placeAxes;
        for (const Obstacle& obstacle : nearby) {
            if (!BoundingBoxesOverlap(bounds, obstacle.bounds)) {
                continue;
            }
            if (!placeAxes) {
                placeAxes = axesOf(place);
            }
            if (obstacle.overlaps(place, *placeAxes)) {
                return Fit::Taken;
            }
        }
        return Fit::Free;
    };
    const Offsets& offsets = rules.prioritizeDroppingFirst ? droppingOffsets() : ringOffsets();
    Option<Vector2> firstFree;
    for (int index = 0; index < CANDIDATE_COUNT; ++index) {
        const Vector2 offset = offsets[static_cast<std::size_t>(index)];
        const Fit fit = fitOf(start + offset);
        // Each row of a column lies lower than the one before.
        if (fit == Fit::TooLow && rules.prioritizeDroppingFirst) {
            index = lastOfItsColumn(index);
        }
        if (fit == Fit::Free) {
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
