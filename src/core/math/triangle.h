#pragma once

#include "core/math/vector.h"

namespace dv {

/// How far a point lies along the sides a to b and a to c of a triangle, as two weights: the point is within it, or on
/// its edge, when neither is below 0 and the two add up to no more than 1. A triangle without area holds no point.
inline Vector2 TriangleWeights(Vector2 a, Vector2 b, Vector2 c, Vector2 point) {
    const Vector2 ab = b - a;
    const Vector2 ac = c - a;
    const Vector2 ap = point - a;
    const float area = ab.x * ac.y - ab.y * ac.x;
    if (area == 0) {
        return Vector2(-1);
    }
    return Vector2((ap.x * ac.y - ap.y * ac.x) / area, (ab.x * ap.y - ab.y * ap.x) / area);
}

inline bool IsWithinTriangle(Vector2 weights) {
    return weights.x >= 0 && weights.y >= 0 && weights.x + weights.y <= 1;
}

} // namespace dv
