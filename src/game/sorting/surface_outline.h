#pragma once

#include "game/forward.h"

namespace dv::engine {
class PolygonCollider;
}

namespace dv::game {

/// One horizontal stretch between two sides of an outline.
struct ColliderEdge {
    float left = 0;
    float right = 0;
    /// Inside the outline, and not a gap in it.
    bool solid = false;
};

/// A surface's outline, cut at one height.
struct OutlineCut {
    /// An outline reaches this much further up and down than it is drawn.
    static constexpr float TOLERANCE = 0.02f;

    /// The solid stretch with the nearest end; None when there is none at that height.
    Option<ColliderEdge> edge;
    /// Of the whole outline.
    float topY = std::numeric_limits<float>::lowest();
    float bottomY = std::numeric_limits<float>::max();
};

OutlineCut CalcLeftRight(const PolygonCollider& outline, Vector2 point);

} // namespace dv::game
