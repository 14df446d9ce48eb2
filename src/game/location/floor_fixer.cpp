/*
 * Pulls the points of all polygon colliders under an object into the band between two optional
 * clamps, changing only their heights.
 */
#include "game/location/floor_fixer.h"

#include "core/types/type_builder.h"
#include "engine/collision/polygon_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace dv::game {

void FloorFixer::describe(TypeBuilder<FloorFixer>& type) {
    type.base<Component>();
    type.field("_topClamp", &FloorFixer::_topClamp);
    type.field("_bottomClamp", &FloorFixer::_bottomClamp);
    type.method("Run", &FloorFixer::Run);
}

void FloorFixer::Run() const {
    for (PolygonCollider* collider : sceneObject().componentsInChildren<PolygonCollider>()) {
        // Points are relative to this height: with an origin of 2 and a top clamp at 4, a point at
        // 3 stands at 5 and is set to 2.
        const float originY = collider->transform().position().y + collider->offset().y;
        std::vector<Vector2> points = collider->points();
        for (Vector2& point : points) {
            const float height = originY + point.y;
            if (_bottomClamp && _bottomClamp->position().y > height) {
                point.y = _bottomClamp->position().y - originY;
            }
            // Tested against the original height, so if the clamps cross, the top one wins.
            if (_topClamp && _topClamp->position().y < height) {
                point.y = _topClamp->position().y - originY;
            }
        }
        collider->setPoints(std::move(points));
    }
}

} // namespace dv::game
