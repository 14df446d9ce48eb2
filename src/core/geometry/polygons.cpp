/*
 * Tests polygons, given as rings of corners, for winding, overlap and containment. Overlap looks
 * for a separating axis: both shapes are projected on the normal of each edge, and a single gap
 * between the shadows proves them apart. Bounding boxes are the same projection on the x and y
 * axes, and serve as a cheap first test. Point tests walk the edges instead, counting crossings
 * and measuring distances.
 */
#include "core/geometry/polygons.h"

#include "core/geometry/segments.h"

#include <algorithm>
#include <stdexcept>

namespace dv {
namespace {

// The corner before the first is the last, so a loop over all corners meets each edge once, the
// closing one included. The polygon must not be empty.
template <class Point>
const Point& before(std::span<const Point> polygon, std::size_t corner) {
    return corner == 0 ? polygon.back() : polygon[corner - 1];
}

// The shoelace sum over x and y. For (0, 0), (0, 1), (1, 1), which goes up and then right, it is
// -1: clockwise. A shape without area counts as not clockwise.
template <class Point>
bool isClockwise(std::span<const Point> shape) {
    float doubledArea = 0;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        doubledArea += before(shape, i).x * shape[i].y - before(shape, i).y * shape[i].x;
    }
    return doubledArea < 0;
}

bool lieApartOn(Vector2 axis, Polygon poly1, Polygon poly2) {
    const MinMaxFloat first = ProjectPolygon(poly1, axis);
    const MinMaxFloat second = ProjectPolygon(poly2, axis);
    // Strict, so shadows that share an end are not apart.
    return first.max < second.min || second.max < first.min;
}

} // namespace

bool IsCW(Polygon shape) {
    return isClockwise(shape);
}

bool IsCW(std::span<const Vector3> shape) {
    return isClockwise(shape);
}

MinMaxFloat ProjectPolygon(Polygon polygon, Vector2 axis) {
    if (polygon.empty()) {
        throw std::invalid_argument("A polygon needs at least one point");
    }
    // Starts from a real point, not from zero, or the shadow would always stretch to the origin.
    MinMaxFloat shadow{glm::dot(polygon[0], axis), glm::dot(polygon[0], axis)};
    for (const Vector2& point : polygon) {
        const float along = glm::dot(point, axis);
        shadow = {std::min(shadow.min, along), std::max(shadow.max, along)};
    }
    return shadow;
}

MinMaxVector2 GetBoundingBox(Polygon polygon) {
    const MinMaxFloat x = ProjectPolygon(polygon, {1, 0});
    const MinMaxFloat y = ProjectPolygon(polygon, {0, 1});
    return {{x.min, y.min}, {x.max, y.max}};
}

bool BoundingBoxesOverlap(Polygon poly1, Polygon poly2) {
    return BoundingBoxesOverlap(GetBoundingBox(poly1), GetBoundingBox(poly2));
}

bool BoundingBoxesOverlap(const MinMaxVector2& box1, const MinMaxVector2& box2) {
    // A gap along either x or y is enough to keep the boxes apart.
    return !glm::any(glm::lessThan(box1.max, box2.min)) && !glm::any(glm::lessThan(box2.max, box1.min));
}

bool IsSeparated(Polygon poly1, Polygon poly2, Polygon testPoly) {
    for (std::size_t i = 0; i < testPoly.size(); ++i) {
        if (lieApartOn(Normalized(GetPerpendicular(testPoly[i] - before(testPoly, i))), poly1, poly2)) {
            return true;
        }
    }
    return false;
}

bool DoPolygonsOverlap(Polygon poly1, Polygon poly2) {
    // Both polygons must offer their edges, since the gap between two convex shapes may run along
    // an edge of just one of them.
    return !IsSeparated(poly1, poly2, poly1) && !IsSeparated(poly1, poly2, poly2);
}

bool DoPolygonsOverlapOptimized(Polygon poly1, Polygon poly2) {
    return BoundingBoxesOverlap(poly1, poly2) && DoPolygonsOverlap(poly1, poly2);
}

bool IsPointInsidePolygon(Vector2 point, Polygon polygon) {
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = before(polygon, i);
        // Counts the edges crossed by a ray towards positive x. An edge owns its lower end but not
        // its upper one, so a corner between a rising and another rising edge counts once, and a
        // level edge never counts, which keeps `b.y - a.y` from being zero.
        if ((point.y < a.y) != (point.y < b.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}

bool IsPointInsidePolygonWithMargin(Vector2 point, Polygon polygon, float margin) {
    // Without a margin the distances could not change the answer, so they are not measured.
    for (std::size_t i = 0; margin != 0 && i < polygon.size(); ++i) {
        if (DistancePointToLineSegment(point, before(polygon, i), polygon[i]) < margin) {
            return false;
        }
    }
    return IsPointInsidePolygon(point, polygon);
}

bool BoundingBoxContains(Polygon outerPoly, Polygon innerPoly, float margin) {
    const MinMaxVector2 outer = GetBoundingBox(outerPoly);
    const MinMaxVector2 inner = GetBoundingBox(innerPoly);
    // The margin shrinks the outer box on all sides: 0..10 with a margin of 1 holds 1..9.
    return glm::all(glm::greaterThanEqual(inner.min, outer.min + margin)) &&
           glm::all(glm::lessThanEqual(inner.max, outer.max - margin));
}

bool IsPolygonContainedWithin(Polygon outerPoly, Polygon innerPoly, float margin) {
    if (outerPoly.size() != 4 || innerPoly.size() != 4) {
        throw std::invalid_argument("Both polygons must have exactly 4 points");
    }
    // The boxes weed out clear misses before the costlier edge tests. Testing only the inner
    // corners is enough when the outer shape is convex.
    return BoundingBoxContains(outerPoly, innerPoly, margin) && std::ranges::all_of(innerPoly, [&](Vector2 corner) {
               return IsPointInsidePolygonWithMargin(corner, outerPoly, margin);
           });
}

} // namespace dv
