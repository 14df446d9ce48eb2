#pragma once

#include "core/math/scalar.h"
#include "core/math/vector.h"
#include "core/values/option.h"

namespace dv {

/// How far along the line from `from` to `to` the point's projection lies; NaN when the two are the same point.
template <int N>
float InverseLerpUnclamped(const glm::vec<N, float>& from, const glm::vec<N, float>& to,
                           const glm::vec<N, float>& point) {
    return glm::dot(point - from, to - from) / SqrMagnitude(to - from);
}

template <int N>
float InverseLerp(const glm::vec<N, float>& from, const glm::vec<N, float>& to, const glm::vec<N, float>& point) {
    return Clamp01(InverseLerpUnclamped(from, to, point));
}

struct ClosestSegmentPoint {
    Vector3 point;
    /// False when the projection fell beyond an end, so that `point` is that end.
    bool isWithinSegment = false;
};

/// `a` and `b` must differ, or the point is NaN.
ClosestSegmentPoint ClosestPointToLineSegment(Vector3 p, Vector3 a, Vector3 b);

struct PointSegmentDistanceResult {
    /// The closest point of the segment.
    Vector2 Position;
    float Distance = 0;
    /// The projection's place along the segment, not clamped.
    float Proc = 0;
};

PointSegmentDistanceResult PointDistanceToSegment(Vector2 a, Vector2 b, Vector2 p);
/// The same, with the distance squared.
PointSegmentDistanceResult PointDistanceToSegmentSqr(Vector2 a, Vector2 b, Vector2 p);
float DistancePointToLineSegment(Vector2 point, Vector2 lineStart, Vector2 lineEnd);

/// Where the two cross or touch. Parallel segments never do.
Option<Vector2> SegmentToSegmentIntersection(Vector2 line1Start, Vector2 line1End, Vector2 line2Start,
                                             Vector2 line2End);

/// Twice the triangle's area: positive when its corners run counter-clockwise.
float PointInTriangleSign(Vector2 p1, Vector2 p2, Vector2 p3);
/// For either winding. The edges are inside.
bool PointInTriangle(Vector2 pt, Vector2 v1, Vector2 v2, Vector2 v3);

} // namespace dv
