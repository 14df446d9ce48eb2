#pragma once

#include <cmath>
#include <numbers>
#include <type_traits>

namespace dv {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float DEGREES_TO_RADIANS = PI / 180;
inline constexpr float RADIANS_TO_DEGREES = 180 / PI;

/// Unlike `std::clamp` it accepts a `min` above `max`, which data can cause; `min` is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return value < min ? min : value > max ? max : value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}

/// For numbers, vectors and colours alike.
template <class T>
constexpr T LerpUnclamped(const T& from, const std::type_identity_t<T>& to, float t) {
    static_assert(!std::is_integral_v<T>, "Interpolate floats, then round.");
    return from + (to - from) * t;
}

/// `t` is clamped to 0..1.
template <class T>
constexpr T Lerp(const T& from, const std::type_identity_t<T>& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between the two, clamped to 0..1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// -1 below zero, else 1.
constexpr float Sign(float value) {
    return value < 0 ? -1.f : 1.f;
}

/// Steps towards `target` by at most `maxDelta`, without overshooting.
float MoveTowards(float current, float target, float maxDelta);

/// Wraps into 0..length, also from below zero.
float Repeat(float value, float length);

/// The shortest turn from one angle to another, in degrees, from -180 to 180.
float DeltaAngle(float from, float to);

/// Equal but for the rounding of floats.
bool Approximately(float a, float b);

/// Halves go to the even neighbour. Like the two below, it saturates at the ends of `int` and gives 0 for a NaN.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

/// Closer than `epsilon`.
constexpr bool Approx(float p, float q, float epsilon = 1e-4f) {
    return p - q < epsilon && q - p < epsilon;
}

/// Both ends are included.
constexpr bool IsBetween(float value, float min, float max) {
    return min <= value && value <= max;
}

/// `InverseLerp` without the clamping.
constexpr float InverseLerpUnclamped(float from, float to, float value) {
    return from == to ? 0 : (value - from) / (to - from);
}

/// What remapping from a range of no length gives.
enum class RemapEmptyRangeBehaviour { TakeStart, TakeEnd, ThrowException };

/// Carries a value from the range `from1`..`to1` over to `from2`..`to2`. It extrapolates beyond the ends.
float Remap(float value, float from1, float to1, float from2, float to2,
            RemapEmptyRangeBehaviour emptyRangeBehaviour = RemapEmptyRangeBehaviour::TakeEnd);
/// As `Remap`, but it stops at the ends.
float RemapClamped(float value, float from1, float to1, float from2, float to2,
                   RemapEmptyRangeBehaviour emptyRangeBehaviour = RemapEmptyRangeBehaviour::TakeEnd);

} // namespace dv
