/*
 * Wraps angles with `fmod` and at most one added or subtracted turn, and goes to radians only
 * around the trigonometric calls.
 */
#include "core/geometry/angles.h"

#include "core/math/scalar.h"

namespace dv {

float ValidateAngle(float angle) {
    // `fmod` keeps the sign, so -450 gives -90 and then 270.
    if (angle < 0) {
        return std::fmod(angle, 360.f) + 360;
    }
    return angle > 360 ? std::fmod(angle, 360.f) : angle;
}

float ValidateAngle180(float angle) {
    const float valid = ValidateAngle(angle);
    return valid > 180 ? valid - 360 : valid;
}

float GetAngleDifference(float cur, float target) {
    // Both are within 0..360, so one correction is enough: from 350 to 10 gives -340, then 20.
    const float difference = ValidateAngle(target) - ValidateAngle(cur);
    return difference > 180 ? difference - 360 : difference < -180 ? difference + 360 : difference;
}

float Angle(Vector2 direction) {
    // With x first, the angle is measured from the y axis.
    return std::atan2(direction.x, direction.y) * RADIANS_TO_DEGREES;
}

Vector2 Rotate(Vector2 v, float rot) {
    const float cos = std::cos(rot * DEGREES_TO_RADIANS);
    const float sin = std::sin(rot * DEGREES_TO_RADIANS);
    return {v.x * cos - v.y * sin, v.x * sin + v.y * cos};
}

} // namespace dv
