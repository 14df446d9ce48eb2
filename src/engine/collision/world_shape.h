#pragma once

#include "core/math/vector.h"

#include <optional>
#include <span>
#include <vector>

namespace dv::engine {

/// The area that a collider covers in the world: a circle, or what lies inside a closed outline. The edge belongs to
/// the area, so a shape without size is still a line or a point that can be met.
class WorldShape {
public:
    using Outline = std::vector<Vector2>;

    /// Covers nothing and meets nothing.
    WorldShape() = default;
    static WorldShape circle(Vector2 centre, float radius);
    /// The outline must be convex. Overlaps with it take one test instead of one for each edge.
    static WorldShape convex(Outline outline);
    /// The outline may be concave and of either winding.
    static WorldShape polygon(Outline outline);

    /// True without points, and for points that are not numbers or absurdly far away.
    bool isEmpty() const { return _outline.empty(); }
    Vector2 lowerCorner() const { return _lower; }
    Vector2 upperCorner() const { return _upper; }

    bool contains(Vector2 point) const;
    /// The point itself when it is inside, or when the shape is empty.
    Vector2 closestPoint(Vector2 point) const;
    bool overlaps(const WorldShape& other) const;
    /// How far along a unit direction the ray first meets the shape: 0 when it starts inside.
    std::optional<float> rayDistance(Vector2 origin, Vector2 direction, float length) const;

private:
    WorldShape(Outline outline, float radius, bool isConvex);

    bool encloses(Vector2 point) const;
    /// Calls `test` with each convex piece, the whole shape or one edge, until it answers true.
    template <class Test>
    bool anyPiece(Test test) const;

    /// A circle is a single point with a radius.
    Outline _outline;
    float _radius = 0;
    bool _isConvex = false;
    Vector2 _lower;
    Vector2 _upper;
};

} // namespace dv::engine
