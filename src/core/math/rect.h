#pragma once

#include "core/math/vector.h"

#include <string>

namespace dv {

/// An upright rectangle, from its lower left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect fromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    static Rect fromCenter(Vector2 center, Vector2 size) {
        return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }

    /// The lower and left edges are inside, the upper and right ones outside.
    bool contains(Vector2 point) const { return point.x >= x && point.x < xMax() && point.y >= y && point.y < yMax(); }
    /// Rectangles that only touch do not overlap.
    bool overlaps(const Rect& other) const {
        return other.xMax() > x && other.x < xMax() && other.yMax() > y && other.y < yMax();
    }

    std::string ToString() const;

    bool operator==(const Rect&) const = default;
};

/// An axis-aligned box in the world. Its faces belong to it.
struct Bounds {
    Vector3 center;
    /// Half the size.
    Vector3 extents;

    static Bounds fromSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }
    static Bounds fromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
    /// The box as seen from the front.
    Rect rect() const { return Rect::fromCenter(Vector2(center), Vector2(size())); }

    bool contains(Vector3 point) const;
    bool intersects(const Bounds& other) const;
    Vector3 closestPoint(Vector3 point) const;

    /// Grows just enough to hold a point or another box.
    void enclose(Vector3 point);
    void enclose(const Bounds& other);

    std::string ToString() const;

    bool operator==(const Bounds&) const = default;
};

} // namespace dv
