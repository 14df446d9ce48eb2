#pragma once

#include "engine/collision/collider.h"

namespace dv::engine {

/// The area inside one closed outline, which may be concave and of either winding.
class PolygonCollider : public Collider {
public:
    static void describe(TypeBuilder<PolygonCollider>& type);

    /// Exactly as they were given: in local units, without the offset.
    const std::vector<Vector2>& points() const { return _points; }
    void setPoints(std::vector<Vector2> points);

private:
    WorldShape buildShape() const override;

    std::vector<Vector2> _points;
};

} // namespace dv::engine
