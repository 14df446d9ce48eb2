/*
 * A rectangle centred on its object's origin, rebuilt as a convex world shape from its corners.
 */
#include "engine/collision/box_collider.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void BoxCollider::describe(TypeBuilder<BoxCollider>& type) {
    type.base<Collider>();
    type.field("_size", &BoxCollider::_size).setter(&BoxCollider::setSize);
}

void BoxCollider::setSize(Vector2 size) {
    _size = size;
    markChanged();
}

WorldShape BoxCollider::buildShape() const {
    const Vector2 half = _size / 2.f;
    // The corners go around in order: size (2, 4) gives (-1, -2), (1, -2), (1, 2), (-1, 2) before
    // `toWorld`.
    return WorldShape::convex({toWorld(-half), toWorld({half.x, -half.y}), toWorld(half), toWorld({-half.x, half.y})});
}

} // namespace dv::engine
