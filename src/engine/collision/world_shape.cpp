/*
 * Answers point, overlap and ray queries on an area held as an outline plus a radius. The
 * factories funnel into one constructor, which either accepts the points and computes the bounds
 * or leaves the shape empty. Inside tests count edge crossings, while distances come from the
 * edges, and a circle passes through the same code as an outline of one point. Overlap tests go
 * from cheap to costly: bounds, then enclosure, then Box2D distances between convex pieces.
 */
#include "engine/collision/world_shape.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace dv::engine {
namespace {

/// Shapes this close touch: a hundredth of a pixel, which absorbs rounding at a shared edge.
constexpr float TOUCH_DISTANCE = 1e-4f;
/// Beyond this, the sums and products of coordinates in Box2D's tree and tests lose all meaning.
constexpr float FARTHEST = 1e9f;

using Piece = std::span<const Vector2>;

bool isInRange(Vector2 point) {
    return std::abs(point.x) < FARTHEST && std::abs(point.y) < FARTHEST;
}

float cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Calls `visit(from, to)` for each edge.
template <class Visit>
void forEachEdge(const WorldShape::Outline& outline, Visit visit) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The remainder closes the outline. A single point gives one edge from itself to itself,
        // which is how a circle's centre gets visited.
        visit(outline[i], outline[(i + 1) % outline.size()]);
    }
}

Vector2 closestOnEdge(Vector2 from, Vector2 to, Vector2 point) {
    const Vector2 edge = to - from;
    const float lengthSquared = glm::dot(edge, edge);
    // A repeated corner or a circle's centre has no length to divide by.
    if (lengthSquared == 0) {
        return from;
    }
    return from + edge * std::clamp(glm::dot(point - from, edge) / lengthSquared, 0.f, 1.f);
}

bool areWithin(Piece a, Piece b, float distance) {
    // Measured from a corner of one piece, so that precision does not depend on the place in the world.
    const auto relative = [origin = a.front()](Piece piece) {
        // The array has room for b2_maxPolygonVertices points, so a larger piece must never get
        // here; convex() sees to that.
        std::array<b2Vec2, b2_maxPolygonVertices> points{};
        std::ranges::transform(piece, points.begin(),
                               [&](Vector2 p) { return b2Vec2(p.x - origin.x, p.y - origin.y); });
        return points;
    };
    const auto pointsA = relative(a);
    const auto pointsB = relative(b);

    b2DistanceInput input;
    input.proxyA.Set(pointsA.data(), static_cast<int32>(a.size()), 0);
    input.proxyB.Set(pointsB.data(), static_cast<int32>(b.size()), 0);
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    // The callers add the radii to the distance they allow, so counting them here would count them
    // twice.
    input.useRadii = false;
    b2SimplexCache cache{};
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance <= distance;
}

} // namespace

WorldShape::WorldShape(Outline outline, float radius, bool isConvex) : _radius(radius), _isConvex(isConvex) {
    // Written as a negation so that a radius that is not a number is refused too; isInRange does
    // the same for coordinates, since comparisons with NaN are false.
    if (outline.empty() || !std::ranges::all_of(outline, isInRange) || !(radius < FARTHEST)) {
        return;
    }
    _outline = std::move(outline);
    _lower = _upper = _outline.front();
    for (const Vector2& point : _outline) {
        _lower = glm::min(_lower, point - radius);
        _upper = glm::max(_upper, point + radius);
    }
}

WorldShape WorldShape::circle(Vector2 centre, float radius) {
    return {Outline{centre}, std::abs(radius), true};
}

WorldShape WorldShape::convex(Outline outline) {
    // Read before the outline is moved from. A convex outline with too many corners is still
    // valid, but is tested edge by edge.
    const bool fitsOnePiece = outline.size() <= b2_maxPolygonVertices;
    return {std::move(outline), 0, fitsOnePiece};
}

WorldShape WorldShape::polygon(Outline outline) {
    return {std::move(outline), 0, false};
}

bool WorldShape::encloses(Vector2 point) const {
    bool isInside = false;
    forEachEdge(_outline, [&](Vector2 from, Vector2 to) {
        const bool rises = to.y > point.y;
        // Counts the edges that cross the point's height to its right; an odd count means inside.
        // For the square (0,0), (2,0), (2,2), (0,2) and the point (1,1), only the rising edge at x
        // = 2 counts. Comparing with > at both ends makes a corner at exactly that height count
        // once for the two edges that pass through it.
        if ((from.y > point.y) != rises && (cross(to - from, point - from) > 0) == rises) {
            isInside = !isInside;
        }
    });
    return isInside;
}

bool WorldShape::contains(Vector2 point) const {
    return !isEmpty() && isInRange(point) && glm::distance(point, closestPoint(point)) <= TOUCH_DISTANCE;
}

Vector2 WorldShape::closestPoint(Vector2 point) const {
    if (encloses(point)) {
        return point;
    }
    Vector2 closest = point;
    float least = std::numeric_limits<float>::infinity();
    forEachEdge(_outline, [&](Vector2 from, Vector2 to) {
        const Vector2 candidate = closestOnEdge(from, to, point);
        if (const float distance = glm::distance(point, candidate); distance < least) {
            least = distance;
            closest = candidate;
        }
    });
    // For a circle of radius 2 at the origin and the point (6,0), least is 6 and the result is
    // (2,0). An empty shape leaves least infinite, so the added term is zero and the point comes
    // back.
    return least <= _radius ? point : closest + (point - closest) * (_radius / least);
}

template <class Test>
bool WorldShape::anyPiece(Test test) const {
    if (_isConvex) {
        return test(Piece(_outline));
    }
    bool found = false;
    // Later edges are still visited after a hit, but no longer tested. The array lives only for
    // the call, so a test must not keep its piece.
    forEachEdge(_outline, [&](Vector2 from, Vector2 to) { found = found || test(Piece(std::array{from, to})); });
    return found;
}

bool WorldShape::overlaps(const WorldShape& other) const {
    // Positive on an axis where the bounds are apart: spans 0 to 2 and 5 to 6 give max(0 - 6, 5 -
    // 2) = 3.
    const Vector2 gap = glm::max(_lower - other._upper, other._lower - _upper);
    if (isEmpty() || other.isEmpty() || std::max(gap.x, gap.y) > TOUCH_DISTANCE) {
        return false;
    }
    // When one shape lies wholly inside the other, their edges may be far apart, so the edge tests
    // below would miss it. One corner is enough, because a shape only partly inside has edges that
    // meet.
    if (encloses(other._outline.front()) || other.encloses(_outline.front())) {
        return true;
    }
    const float reach = _radius + other._radius + TOUCH_DISTANCE;
    return anyPiece(
        [&](Piece mine) { return other.anyPiece([&](Piece theirs) { return areWithin(mine, theirs, reach); }); });
}

std::optional<float> WorldShape::rayDistance(Vector2 origin, Vector2 direction, float length) const {
    if (isEmpty()) {
        return std::nullopt;
    }
    if (contains(origin)) {
        return 0.f;
    }
    if (direction == Vector2()) {
        return std::nullopt;
    }
    if (_radius > 0) {
        const Vector2 centre = _outline.front() - origin;
        b2CircleShape circle;
        circle.m_p = {centre.x, centre.y};
        circle.m_radius = _radius;
        const b2RayCastInput ray{{0, 0}, {direction.x, direction.y}, length};
        b2RayCastOutput hit;
        // The direction has length 1, so Box2D's fraction is already a distance.
        return circle.RayCast(&hit, ray, b2Transform({0, 0}, b2Rot(0)), 0) ? std::optional(hit.fraction) : std::nullopt;
    }

    // Each corner is on one side of the ray for both of its edges, so the ray cannot slip between them, as it can when
    // the edges are cast one by one.
    std::optional<float> nearest;
    const auto consider = [&](Vector2 point) {
        const float distance = glm::dot(point - origin, direction);
        // The limit starts at the ray's length and shrinks with each hit, so the order of the
        // edges does not matter.
        if (distance >= 0 && distance <= nearest.value_or(length)) {
            nearest = distance;
        }
    };
    forEachEdge(_outline, [&](Vector2 from, Vector2 to) {
        const float fromSide = cross(direction, from - origin);
        const float toSide = cross(direction, to - origin);
        if (std::abs(toSide) <= TOUCH_DISTANCE) {
            consider(to);
        }
        if ((fromSide < 0) != (toSide < 0)) {
            // The sides are proportional to the distances from the ray: 3 and -1 put the crossing
            // at 3 / 4 of the edge. Their signs differ, so the divisor is not zero.
            consider(from + (to - from) * (fromSide / (fromSide - toSide)));
        }
    });
    return nearest;
}

} // namespace dv::engine
