/*
 * Evaluates a Hermite spline through four neighbouring points, one axis at a time. The open lines
 * need all four points to exist, while the loop needs only the first and lets the index wrap for
 * the rest.
 */
#include "core/math/hermite.h"

#include "core/text/to_string.h"

#include <stdexcept>

namespace dv {
namespace {

/// `needed` points must exist from `offSet` on; any further ones wrap round.
template <class Point>
Point interpolate(std::span<const Point> o, int offSet, int needed, float mu, float tension, float bias) {
    // The sizes are signed: three points with four needed give -1, so even offset 0 throws. An
    // empty line throws here too, before the modulo by its size.
    if (offSet < 0 || offSet > std::ssize(o) - needed) {
        throw std::out_of_range(dv::format("offSet {} is outside a line of {} points", offSet, o.size()));
    }
    Point result;
    for (int axis = 0; axis < Point::length(); ++axis) {
        // In a loop of 5 points, offset 3 reads points 3, 4, 0 and 1.
        const auto at = [&](int step) { return o[(offSet + step) % o.size()][axis]; };
        result[axis] = Hermite0123(at(0), at(1), at(2), at(3), mu, tension, bias);
    }
    return result;
}

} // namespace

float Hermite0123(float y0, float y1, float y2, float y3, float mu, float tension, float bias) {
    const float mu2 = mu * mu;
    const float mu3 = mu2 * mu;
    const float k = (1 - tension) / 2;
    const float kb = k * bias;
    // The slopes at `y1` and `y2`. Without tension or bias each is the mean of the differences on
    // its two sides.
    const float m0 = (y1 - y0) * (k + kb) + (y2 - y1) * (k - kb);
    const float m1 = (y2 - y1) * (k + kb) + (y3 - y2) * (k - kb);
    return (2 * mu3 - 3 * mu2 + 1) * y1 + (mu3 - 2 * mu2 + mu) * m0 + (mu3 - mu2) * m1 + (3 * mu2 - 2 * mu3) * y2;
}

Vector3 Hermite2D(std::span<const Vector2> o, int offSet, float mu, float tension, float bias) {
    return WithZ(interpolate(o, offSet, 4, mu, tension, bias), 0);
}

Vector3 Hermite3D(std::span<const Vector3> o, int offSet, float mu, float tension, float bias) {
    return interpolate(o, offSet, 4, mu, tension, bias);
}

Vector3 Hermite3DLoop(std::span<const Vector3> o, int offSet, float mu, float tension, float bias) {
    return interpolate(o, offSet, 1, mu, tension, bias);
}

} // namespace dv
