#pragma once

#include "engine/collision/collider.h"

namespace dv::engine {

/// A circle centred on the offset. It stays round: the larger of the transform's x and y scales applies.
class CircleCollider : public Collider {
public:
    static void describe(TypeBuilder<CircleCollider>& type);

    float radius() const { return _radius; }
    void setRadius(float radius);

private:
    WorldShape buildShape() const override;

    float _radius = 0.5f;
};

} // namespace dv::engine
