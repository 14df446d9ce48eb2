#include "core/math/quaternion.h"

namespace dv {
namespace {

float wrappedDegrees(double radians) {
    const auto degrees = static_cast<float>(radians * 180 / std::numbers::pi);
    // Rounding noise just below zero would otherwise read as a full turn.
    return degrees < -1e-4f ? degrees + 360 : degrees > 0 ? degrees : 0;
}

} // namespace

Quaternion fromEuler(Vector3 degrees) {
    const Vector3 radians = degrees * DEGREES_TO_RADIANS;
    const Quaternion aboutZ = glm::angleAxis(radians.z, Vector3(0, 0, 1));
    if (degrees.x == 0 && degrees.y == 0) {
        return aboutZ;
    }
    return glm::angleAxis(radians.y, Vector3(0, 1, 0)) * glm::angleAxis(radians.x, Vector3(1, 0, 0)) * aboutZ;
}

Vector3 toEuler(const Quaternion& rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double sinX = Clamp(-m[2][1], -1, 1);
    // Looking straight up or down, y and z turn about the same axis; y takes it all.
    if (std::abs(sinX) > 0.9999999) {
        return {wrappedDegrees(std::asin(sinX)), wrappedDegrees(std::atan2(-m[0][2], m[0][0])), 0};
    }
    return {wrappedDegrees(std::asin(sinX)), wrappedDegrees(std::atan2(m[2][0], m[2][2])),
            wrappedDegrees(std::atan2(m[0][1], m[1][1]))};
}

} // namespace dv
