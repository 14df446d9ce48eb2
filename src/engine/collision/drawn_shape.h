#pragma once

#include "core/math/vector.h"

namespace dv::engine {

class Renderer;

/// Beside a collider that is laid over a picture, says where in it the picture is drawn, so that a finger in the
/// collider but on a gap in the picture, or on the air beside it, passes on to whatever lies behind.
class DrawnShape {
public:
    virtual ~DrawnShape() = default;

    /// Whether the picture is seen at this point of the world.
    virtual bool drawsAt(Vector2 worldPoint) const = 0;
    /// What draws the frontmost of the picture that is seen at this point, so that what is drawn in front of that can
    /// be found to hide it; null where the picture is not seen, or where what draws it is not known.
    virtual const Renderer* drawerAt(Vector2 worldPoint) const = 0;
};

} // namespace dv::engine
