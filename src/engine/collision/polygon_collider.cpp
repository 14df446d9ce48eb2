/*
 * Holds a local outline and turns it into a world-space polygon on request, marking the collider
 * changed whenever the points are replaced.
 */
#include "engine/collision/polygon_collider.h"

#include "core/types/type_builder.h"

namespace dv::engine {

void PolygonCollider::describe(TypeBuilder<PolygonCollider>& type) {
    type.base<Collider>();
    type.field("_points", &PolygonCollider::_points).setter(&PolygonCollider::setPoints);
}

void PolygonCollider::setPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    markChanged();
}

WorldShape PolygonCollider::buildShape() const {
    // A copy, so that _points stays local and repeated builds do not stack transforms.
    WorldShape::Outline outline = _points;
    for (Vector2& point : outline) {
        point = toWorld(point);
    }
    return WorldShape::polygon(std::move(outline));
}

} // namespace dv::engine
