/*
 * Finds closest points by projecting onto a segment, and crossings and sides by the sign and ratio
 * of cross products. The plain distance functions build on the squared one.
 */
#include "core/geometry/segments.h"

#include <algorithm>

namespace dv {
namespace {

float cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

} // namespace

ClosestSegmentPoint ClosestPointToLineSegment(Vector3 p, Vector3 a, Vector3 b) {
    const float t = InverseLerpUnclamped(a, b, p);
    if (t < 0 || t > 1) {
        return {t < 0 ? a : b, false};
    }
    return {LerpUnclamped(a, b, t), true};
}

PointSegmentDistanceResult PointDistanceToSegmentSqr(Vector2 a, Vector2 b, Vector2 p) {
    // A segment of no length would divide zero by zero; its closest point is `a`.
    const float along = SqrMagnitude(b - a) == 0 ? 0 : InverseLerpUnclamped(a, b, p);
    const Vector2 closest = along > 1 ? b : Lerp(a, b, along);
    // From (0, 0) to (4, 0), the point (6, 0) gives `b`, a squared distance of 4 and an unclamped
    // place of 1.5.
    return {closest, SqrMagnitude(p - closest), along};
}

PointSegmentDistanceResult PointDistanceToSegment(Vector2 a, Vector2 b, Vector2 p) {
    PointSegmentDistanceResult result = PointDistanceToSegmentSqr(a, b, p);
    result.Distance = std::sqrt(result.Distance);
    return result;
}

float DistancePointToLineSegment(Vector2 point, Vector2 lineStart, Vector2 lineEnd) {
    return PointDistanceToSegment(lineStart, lineEnd, point).Distance;
}

Option<Vector2> SegmentToSegmentIntersection(Vector2 line1Start, Vector2 line1End, Vector2 line2Start,
                                             Vector2 line2End) {
    const Vector2 first = line1End - line1Start;
    const Vector2 second = line2End - line2Start;
    const float denominator = cross(first, second);
    // Also the case for segments on one line, even if they overlap, and for one without length.
    if (denominator == 0) {
        return None;
    }
    // Solves for the place where both lines meet. For (0, 0) to (4, 0) and (1, -1) to (1, 3), the
    // denominator is 16 and both places are 4 / 16 = 0.25, so they meet at (1, 0).
    const float alongFirst = cross(second, line1Start - line2Start) / denominator;
    const float alongSecond = cross(first, line1Start - line2Start) / denominator;
    if (!IsBetween(alongFirst, 0, 1) || !IsBetween(alongSecond, 0, 1)) {
        return None;
    }
    return line1Start + first * alongFirst;
}

float PointInTriangleSign(Vector2 p1, Vector2 p2, Vector2 p3) {
    return cross(p1 - p3, p2 - p3);
}

bool PointInTriangle(Vector2 pt, Vector2 v1, Vector2 v2, Vector2 v3) {
    // A point inside is on the same side of all three edges, so the signs never mix. Zero means on
    // an edge's line.
    const auto [least, most] = std::minmax(
        {PointInTriangleSign(pt, v1, v2), PointInTriangleSign(pt, v2, v3), PointInTriangleSign(pt, v3, v1)});
    return least >= 0 || most <= 0;
}

} // namespace dv
