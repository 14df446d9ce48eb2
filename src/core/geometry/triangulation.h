#pragma once

#include "core/math/vector.h"

#include <span>
#include <vector>

namespace dv {

/// Cuts a simple polygon, convex or not, into triangles by clipping ears. The result has three indexes into `points`
/// for each triangle, wound as the polygon is. A polygon that crosses itself may be left partly uncovered.
std::vector<int> Triangulate(std::span<const Vector2> points);
/// By x and y alone.
std::vector<int> Triangulate(std::span<const Vector3> points);

} // namespace dv
