/*
 * Cuts a polygon with a horizontal line through a point and picks the solid stretch nearest to it.
 * The transformed corners give the line's crossings with the sides, sorted by x; the span between
 * two neighbouring crossings is then tested for being solid. Top and bottom come from the corners,
 * whether or not a stretch is found.
 */
#include "game/sorting/surface_outline.h"

#include "engine/collision/polygon_collider.h"
#include "engine/scene/transform.h"

namespace dv::game {
namespace {

constexpr float TOLERANCE = OutlineCut::TOLERANCE;

/// From left to right.
std::vector<float> crossingsAt(float height, std::span<const Vector2> points) {
    std::vector<float> crossings;
    for (std::size_t index = 0; index < points.size(); ++index) {
        Vector2 low = points[index];
        Vector2 high = points[(index + 1) % points.size()];
        if (high.y < low.y) {
            std::swap(low, high);
        }
        // Widening keeps a level side from dividing by zero: with both ends at 1, the range is
        // 0.98 to 1.02.
        const float from = low.y - TOLERANCE;
        const float to = high.y + TOLERANCE;
        if (from <= height && height <= to) {
            crossings.push_back(low.x + (high.x - low.x) * std::clamp((height - from) / (to - from), 0.f, 1.f));
        }
    }
    // A NaN would break the ordering that the sort relies on.
    std::erase_if(crossings, [](float x) { return std::isnan(x); });
    std::ranges::sort(crossings);
    return crossings;
}

// One hit among nine samples is enough, so a point 0.01 above a level top still counts as solid.
bool isSolidAround(const Collider& outline, Vector2 point) {
    for (const float dx : {-TOLERANCE, 0.f, TOLERANCE}) {
        for (const float dy : {-TOLERANCE, 0.f, TOLERANCE}) {
            if (outline.contains(point + Vector2(dx, dy))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

OutlineCut CalcLeftRight(const PolygonCollider& outline, Vector2 point) {
    OutlineCut cut;
    std::vector<Vector2> points;
    // The offset is in the collider's own units, as the collision world places its shape: added after the transform,
    // it would cut a scaled shelf where its shape does not end, and no stretch of it would then be found solid.
    for (const Vector2& local : outline.points()) {
        points.emplace_back(outline.transform().transformPoint(Vector3(local + outline.offset(), 0)));
        cut.topY = std::max(cut.topY, points.back().y);
        cut.bottomY = std::min(cut.bottomY, points.back().y);
    }

    const std::vector<float> crossings = crossingsAt(point.y, points);
    std::vector<ColliderEdge> stretches;
    for (std::size_t index = 1; index < crossings.size(); ++index) {
        const float left = crossings[index - 1];
        const float right = crossings[index];
        const bool solid = isSolidAround(outline, {(left + right) / 2, point.y});
        // Spans alike are joined, so a crossing inside the solid does not split it: solid 0 to 2
        // and 2 to 5 become 0 to 5.
        if (!stretches.empty() && stretches.back().solid == solid) {
            stretches.back().right = right;
        } else {
            stretches.push_back({left, right, solid});
        }
    }

    const auto distanceTo = [&](const ColliderEdge& edge) {
        return std::min(std::abs(edge.left - point.x), std::abs(edge.right - point.x));
    };
    for (const ColliderEdge& stretch : stretches) {
        // On a tie the left stretch stays, as the comparison is strict.
        if (stretch.solid && (!cut.edge || distanceTo(stretch) < distanceTo(*cut.edge))) {
            cut.edge = stretch;
        }
    }
    return cut;
}

} // namespace dv::game
