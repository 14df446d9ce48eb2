#pragma once

#include "engine/collision/collider.h"

namespace dv::engine {

/// A rectangle centred on the offset.
class BoxCollider : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& type);

    Vector2 size() const { return _size; }
    void setSize(Vector2 size);

private:
    WorldShape buildShape() const override;

    Vector2 _size{1, 1};
};

} // namespace dv::engine
