/*
 * Sets up the overlay's view and tests boxes against a view's limits, edges included.
 */
#include "engine/render/drawable.h"

namespace dv::engine {

View View::overlay(Vector2Int size) {
    View view{
        .size = size, .center = Vector2(size) / 2.f, .min = {0, 0, -INFINITY}, .max = Vector3(Vector2(size), INFINITY)};
    // At a width of 800 the centre is 400, so the right edge, 400 from it, lands on 1.
    view.projection[0].x = 1 / view.center.x;
    view.projection[1].y = 1 / view.center.y;
    return view;
}

bool View::sees(const Bounds& bounds) const {
    const Vector3 low = bounds.min();
    const Vector3 high = bounds.max();
    return high.x >= min.x && low.x <= max.x && high.y >= min.y && low.y <= max.y && high.z >= min.z && low.z <= max.z;
}

} // namespace dv::engine
