/*
 * Cuts a polygon by removing ears: convex corners whose triangle with both neighbours holds no
 * other corner. `Triangulate` asks `Outline` for an ear and clips it until three corners remain,
 * which form the last triangle, so n corners give n - 2 triangles. `Outline` stores indexes into
 * the caller's points, so the result keeps the original numbering.
 */
#include "core/geometry/triangulation.h"

#include "core/collections/pooled.h"
#include "core/geometry/segments.h"

#include <algorithm>
#include <numeric>

namespace dv {
namespace {

/// The corners of a polygon that have not been clipped yet.
class Outline {
public:
    // `_corners` refers into `_pooledCorners`, which must therefore be declared before it. The
    // points are only viewed and must outlive the outline.
    explicit Outline(std::span<const Vector2> points) : _points(points), _corners(*_pooledCorners) {
        _corners.resize(points.size());
        std::iota(_corners.begin(), _corners.end(), 0);
    }

    std::size_t size() const { return _corners.size(); }

    /// Cutting exactly through another corner can leave ears that reach outside the polygon, as in an L shape, so
    /// that is the last resort.
    Option<std::size_t> findEar() const {
        const bool counterClockwise = turnsLeftAt(lowest());
        // The first round refuses cuts that pass through another corner; the second allows them.
        for (const bool mayTouch : {false, true}) {
            for (std::size_t at = 0; at < size(); ++at) {
                // A corner that turns as the lowest one does is convex, whichever way the polygon
                // is wound.
                if (turnsLeftAt(at) == counterClockwise && isEmpty(at, mayTouch)) {
                    return at;
                }
            }
        }
        return None;
    }

    void clip(std::size_t at, std::vector<int>& triangles) {
        // Must come before the erasing, which shifts the positions. The order previous, ear, next
        // keeps the winding.
        triangles.insert(triangles.end(), {_corners[previous(at)], _corners[at], _corners[next(at)]});
        _corners.erase(_corners.begin() + at);
    }

private:
    // Adding `size()` first keeps position 0 from wrapping below zero.
    std::size_t previous(std::size_t at) const { return (at + size() - 1) % size(); }
    std::size_t next(std::size_t at) const { return (at + 1) % size(); }
    Vector2 point(std::size_t at) const { return _points[_corners[at]]; }

    bool turnsLeftAt(std::size_t at) const {
        return PointInTriangleSign(point(previous(at)), point(at), point(next(at))) > 0;
    }

    /// The leftmost of the lowest corners is always convex, so its turn tells the winding.
    std::size_t lowest() const {
        // Pairs compare y first, then x.
        const auto height = [&](int corner) { return std::pair(_points[corner].y, _points[corner].x); };
        return std::ranges::min_element(_corners, {}, height) - _corners.begin();
    }

    bool isEmpty(std::size_t at, bool mayTouch) const {
        const Vector2 a = point(previous(at));
        const Vector2 b = point(at);
        const Vector2 c = point(next(at));
        const float area = PointInTriangleSign(a, b, c);
        // Multiplying by the area's sign makes positive mean inside for either winding.
        const auto onInnerSide = [&](Vector2 from, Vector2 to, Vector2 other) {
            return PointInTriangleSign(from, to, other) * Sign(area);
        };
        return area == 0 || std::ranges::none_of(_corners, [&](int corner) {
                   const Vector2 other = _points[corner];
                   const float pastCut = onInnerSide(c, a, other);
                   // The triangle's own corners score 0 on one of these two edges, so the strict
                   // comparisons leave them out. On the cut from `c` to `a`, a score of 0 is a
                   // corner lying exactly on it, which counts unless `mayTouch` is set.
                   return onInnerSide(a, b, other) > 0 && onInnerSide(b, c, other) > 0 &&
                          (mayTouch ? pastCut > 0 : pastCut >= 0);
               });
    }

    std::span<const Vector2> _points;
    Pooled<std::vector<int>> _pooledCorners;
    std::vector<int>& _corners;
};

} // namespace

std::vector<int> Triangulate(std::span<const Vector2> points) {
    std::vector<int> triangles;
    triangles.reserve(3 * points.size());
    Outline outline(points);
    while (outline.size() > 3) {
        const Option<std::size_t> ear = outline.findEar();
        // No ear is left, so the triangles cut so far are the result.
        if (!ear) {
            return triangles;
        }
        outline.clip(*ear, triangles);
    }
    // Fewer than three points give no triangles. Clipping the middle position lists the corners in
    // order.
    if (outline.size() == 3) {
        outline.clip(1, triangles);
    }
    return triangles;
}

std::vector<int> Triangulate(std::span<const Vector3> points) {
    Pooled<std::vector<Vector2>> flat;
    // Keeps the order, so the indexes fit the original points too.
    std::ranges::transform(points, std::back_inserter(*flat), XY);
    return Triangulate(*flat);
}

} // namespace dv
