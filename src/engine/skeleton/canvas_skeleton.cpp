/*
 * Draws a skeleton as a canvas graphic, enlarging its mesh by the factor that bone links also
 * apply to positions.
 */
#include "engine/skeleton/canvas_skeleton.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void CanvasSkeleton::describe(TypeBuilder<CanvasSkeleton>& type) {
    type.base<Graphic>();
    type.base<SkeletonPlayer>();
}

float CanvasSkeleton::positionScale() const {
    return PIXELS_PER_UNIT;
}

void CanvasSkeleton::draw(DrawList& list, const Color& shade) const {
    Matrix4 toWorld = transform().localToWorld();
    // Only the x and y axes grow; the translation in toWorld[3] stays.
    toWorld[0] *= positionScale();
    toWorld[1] *= positionScale();
    mesh().draw(list, {}, toWorld, paint(), shade * color());
}

} // namespace dv::engine
