/*
 * Steps, wraps, compares, rounds and remaps single floats. The three roundings share one
 * saturating conversion, and both remaps turn the value into a fraction of the source range and
 * then apply that to the target.
 */
#include "core/math/scalar.h"

#include "core/values/unmatched_case.h"

namespace dv {
namespace {

// Casting a NaN or an out-of-range number to `int` is undefined. A double holds both ends of `int`
// exactly, which a float can't.
int saturate(double whole) {
    using Limits = std::numeric_limits<int>;
    return std::isnan(whole) ? 0 : static_cast<int>(Clamp(whole, Limits::min(), Limits::max()));
}

} // namespace

float MoveTowards(float current, float target, float maxDelta) {
    // Within reach it returns `target` itself, so repeated steps land on it exactly.
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float Repeat(float value, float length) {
    // -30 with a length of 360 gives 330. The clamp catches results that rounding pushes just
    // outside.
    return Clamp(value - std::floor(value / length) * length, 0, length);
}

float DeltaAngle(float from, float to) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

bool Approximately(float a, float b) {
    // Near zero the floor is a few of the smallest denormals, so that a tiny fraction is still told from none.
    const float tolerance = 1e-6f * std::max(std::abs(a), std::abs(b));
    // The comparison is strict, so without the floor two zeros would not count as equal.
    return std::abs(b - a) < std::max(tolerance, 8 * std::numeric_limits<float>::denorm_min());
}

int RoundToInt(float value) {
    return saturate(std::nearbyint(value));
}

int FloorToInt(float value) {
    return saturate(std::floor(value));
}

int CeilToInt(float value) {
    return saturate(std::ceil(value));
}

float Remap(float value, float from1, float to1, float from2, float to2, RemapEmptyRangeBehaviour emptyRangeBehaviour) {
    if (from1 != to1) {
        return LerpUnclamped(from2, to2, InverseLerpUnclamped(from1, to1, value));
    }
    switch (emptyRangeBehaviour) {
    case RemapEmptyRangeBehaviour::TakeStart:
        return from2;
    case RemapEmptyRangeBehaviour::TakeEnd:
        return to2;
    case RemapEmptyRangeBehaviour::ThrowException:
        throw std::invalid_argument(
            dv::format("Can't remap source range [{}..{}] to target range [{}..{}] because the source range is empty!",
                       from1, to1, from2, to2));
    }
    throw UnmatchedCase(emptyRangeBehaviour);
}

float RemapClamped(float value, float from1, float to1, float from2, float to2,
                   RemapEmptyRangeBehaviour emptyRangeBehaviour) {
    // `InverseLerp` gives 0 for an empty range, which would pick `from2` whatever behaviour was
    // asked for.
    if (from1 == to1) {
        return Remap(value, from1, to1, from2, to2, emptyRangeBehaviour);
    }
    return LerpUnclamped(from2, to2, InverseLerp(from1, to1, value));
}

} // namespace dv
