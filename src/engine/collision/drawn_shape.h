#pragma once

#include "core/math/vector.h"

namespace dv::engine {

/// Beside a collider that is laid over a picture, says where in it the picture is drawn, so that a finger in the
/// collider but on a gap in the picture, or on the air beside it, passes on to whatever lies behind.
class DrawnShape {
public:
    virtual ~DrawnShape() = default;

    /// Whether the picture is seen at this point of the world.
    virtual bool drawsAt(Vector2 worldPoint) const = 0;
};

} // namespace dv::engine
