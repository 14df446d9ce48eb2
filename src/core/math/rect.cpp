/*
 * Tests, grows and prints boxes, and prints rectangles. A box stores its centre and half size, so
 * the tests first derive its corners, and growing goes through the corners and back.
 */
#include "core/math/rect.h"

namespace dv {
namespace {

bool allAtMost(Vector3 a, Vector3 b) {
    return a.x <= b.x && a.y <= b.y && a.z <= b.z;
}

} // namespace

std::string Rect::ToString() const {
    return format("(x: {}, y: {}, width: {}, height: {})", x, y, width, height);
}

bool Bounds::contains(Vector3 point) const {
    return allAtMost(min(), point) && allAtMost(point, max());
}

bool Bounds::intersects(const Bounds& other) const {
    return allAtMost(min(), other.max()) && allAtMost(other.min(), max());
}

Vector3 Bounds::closestPoint(Vector3 point) const {
    // Clamps each axis by itself, so a point inside comes back unchanged.
    return glm::min(glm::max(point, min()), max());
}

// The old box stays enclosed, so growing from an all-zero one keeps the origin inside.
void Bounds::enclose(Vector3 point) {
    *this = fromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::enclose(const Bounds& other) {
    *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

std::string Bounds::ToString() const {
    return format("(center: {}, extents: {})", center, extents);
}

} // namespace dv
