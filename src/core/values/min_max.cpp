/*
 * Picks points inside tunable ranges, either at a given fraction or at random. The random picks
 * draw from the shared `rng()`, so each call advances its state.
 */
#include "core/values/min_max.h"

#include "core/math/random.h"
#include "core/math/scalar.h"

#include <cmath>

namespace dv {

float MinMaxFloat::Lerp(float t) const {
    return min + Clamp01(t) * (max - min);
}

float MinMaxFloat::InverseLerp(float value) const {
    // The equality test keeps a single-point range from dividing by zero. A reversed range works
    // too: from 10 to 0, the value 7 gives -3 / -10 = 0.3.
    return min == max ? 0 : Clamp01((value - min) / (max - min));
}

float MinMaxFloat::Random() const {
    return rng().range(min, max);
}

int MinMaxInt::Lerp(float t) const {
    // `llrint` follows the current rounding mode, by default to even: 0 to 5 at 0.5 is 2.5 and
    // gives 2.
    return static_cast<int>(std::llrint(MinMaxFloat{static_cast<float>(min), static_cast<float>(max)}.Lerp(t)));
}

int MinMaxInt::Random() const {
    return rng().rangeInclusive(min, max);
}

Vector2 MinMaxVector2::LerpXY(float x, float y) const {
    return min + Vector2(Clamp01(x), Clamp01(y)) * (max - min);
}

Vector2 MinMaxVector2::Random() const {
    // Each axis has its own draw, and the braces fix their order: x, then y.
    return Vector2{rng().range(min.x, max.x), rng().range(min.y, max.y)};
}

Vector3 MinMaxVector3::Lerp(float t) const {
    return min + Clamp01(t) * (max - min);
}

Vector3 MinMaxVector3::Random() const {
    return Vector3{rng().range(min.x, max.x), rng().range(min.y, max.y), rng().range(min.z, max.z)};
}

Color MinMaxColor::Lerp(float t) const {
    return dv::Lerp(min, max, t);
}

Color MinMaxColor::Random() const {
    return Lerp(rng().fraction());
}

} // namespace dv
