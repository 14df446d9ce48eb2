/*
 * Turns a local radius into a world circle, which the base class asks for again after a change.
 */
#include "engine/collision/circle_collider.h"

#include "core/types/type_builder.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void CircleCollider::describe(TypeBuilder<CircleCollider>& type) {
    type.base<Collider>();
    type.field("_radius", &CircleCollider::_radius).setter(&CircleCollider::setRadius);
}

void CircleCollider::setRadius(float radius) {
    _radius = radius;
    markChanged();
}

WorldShape CircleCollider::buildShape() const {
    // The absolute value stops mirroring from making the radius negative: 0.5 at scale (-2, 1)
    // gives 1.
    const Vector3 scale = glm::abs(transform().lossyScale());
    return WorldShape::circle(toWorld({}), _radius * std::max(scale.x, scale.y));
}

} // namespace dv::engine
