#pragma once

#include "core/math/vector.h"
#include "core/values/min_max.h"

#include <span>

namespace dv {

/// Corners in order; the last joins the first.
using Polygon = std::span<const Vector2>;

/// Turned a quarter counter-clockwise.
inline Vector2 GetPerpendicular(Vector2 vector) {
    return {-vector.y, vector.x};
}

/// Clockwise, with y up? False for no points.
bool IsCW(Polygon shape);
bool IsCW(std::span<const Vector3> shape);

/// These two throw `std::invalid_argument` for a polygon without points.
MinMaxFloat ProjectPolygon(Polygon polygon, Vector2 axis);
MinMaxVector2 GetBoundingBox(Polygon polygon);

// Shapes that only touch overlap. The polygon tests are exact for convex ones.

bool BoundingBoxesOverlap(Polygon poly1, Polygon poly2);
bool BoundingBoxesOverlap(const MinMaxVector2& box1, const MinMaxVector2& box2);
/// Does an edge of `testPoly` give an axis on which the two lie apart?
bool IsSeparated(Polygon poly1, Polygon poly2, Polygon testPoly);
bool DoPolygonsOverlap(Polygon poly1, Polygon poly2);
/// Tries the bounding boxes first.
bool DoPolygonsOverlapOptimized(Polygon poly1, Polygon poly2);

/// By the even-odd rule. A point on an edge may fall either way.
bool IsPointInsidePolygon(Vector2 point, Polygon polygon);
/// Inside, and at least `margin` from every edge.
bool IsPointInsidePolygonWithMargin(Vector2 point, Polygon polygon, float margin);

bool BoundingBoxContains(Polygon outerPoly, Polygon innerPoly, float margin);
/// For two quadrilaterals; anything else throws `std::invalid_argument`.
bool IsPolygonContainedWithin(Polygon outerPoly, Polygon innerPoly, float margin = 0);

} // namespace dv
