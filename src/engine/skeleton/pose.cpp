/*
 * Turns bone poses into frames and back, blends poses and inverts frames. A pose keeps angle and
 * scale apart, while a frame holds them multiplied into its axes, so that frames can be chained.
 */
#include "engine/skeleton/pose.h"

namespace dv::engine {
namespace {

float determinantOf(const BoneFrame& frame) {
    return frame.xAxis.x * frame.yAxis.y - frame.xAxis.y * frame.yAxis.x;
}

} // namespace

BonePose BonePose::between(const BonePose& from, const BonePose& to, float t) {
    // From 350 to 10 degrees the turn is 20, so halfway gives 360; the result is not wrapped.
    const float turn = from.rotation == to.rotation ? 0 : DeltaAngle(from.rotation, to.rotation);
    return {LerpUnclamped(from.position, to.position, t), from.rotation + turn * t,
            LerpUnclamped(from.scale, to.scale, t)};
}

BoneFrame BoneFrame::of(const BonePose& pose) {
    const float radians = pose.rotation * DEGREES_TO_RADIANS;
    const Vector2 along = radians == 0 ? Vector2(1, 0) : Vector2(std::cos(radians), std::sin(radians));
    return {along * pose.scale.x, Vector2(-along.y, along.x) * pose.scale.y, pose.position};
}

BoneFrame BoneFrame::inverse() const {
    const float determinant = determinantOf(*this);
    if (std::abs(determinant) < 1e-12f) {
        return {};
    }
    BoneFrame inverse{Vector2(yAxis.y, -xAxis.y) / determinant, Vector2(-yAxis.x, xAxis.x) / determinant};
    // Worked out last because it needs the inverted axes: the old origin has to land on zero.
    inverse.origin = -inverse.direction(origin);
    return inverse;
}

BonePose BoneFrame::toPose() const {
    return {origin,
            std::atan2(xAxis.y, xAxis.x) * RADIANS_TO_DEGREES,
            {glm::length(xAxis), glm::length(yAxis) * Sign(determinantOf(*this))}};
}

} // namespace dv::engine
