/*
 * Computes the standard eases from one starting form per family. An Easing holds a function that
 * calls standardEase, which splits the kind into family and form and mirrors the starting form for
 * the others. A curve bypasses all this, including the clamping.
 */
#include "engine/tween/easing.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dv::engine {
namespace {

// After Linear, `EaseKind` lists each family in this order, with its three forms in this order.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };
enum class Form { In, Out, InOut };
constexpr int FORMS = 3;

float elasticIn(float t, float amplitude, float period) {
    // The arcsine needs an argument of at most 1. The phase makes the swing end exactly at 1: at t
    // = 1 the result is amplitude * (1 / amplitude).
    amplitude = std::max(amplitude, 1.f);
    const float phase = std::asin(1 / amplitude);
    return -amplitude * std::exp2(10 * (t - 1)) * std::sin((t - 1) * 2 * PI / period - phase);
}

/// Four parabolas: the fall, and three ever lower hops.
float bounceOut(float t) {
    // The hops meet at height 1: at x = 1 the fall gives 1, and the next hop gives 0.25 + 0.75.
    const auto hop = [x = t * 2.75f](float middle, float top) { return (x - middle) * (x - middle) + top; };
    if (t < 1 / 2.75f) {
        return hop(0, 0);
    }
    if (t < 2 / 2.75f) {
        return hop(1.5f, 0.75f);
    }
    return t < 2.5f / 2.75f ? hop(2.25f, 0.9375f) : hop(2.625f, 0.984375f);
}

float easeIn(Family family, float t, float overshoot, float period) {
    switch (family) {
    case Family::Sine:
        return 1 - std::cos(t * PI / 2);
    case Family::Quad:
        return t * t;
    case Family::Cubic:
        return t * t * t;
    case Family::Quart:
        return t * t * t * t;
    case Family::Quint:
        return t * t * t * t * t;
    case Family::Expo:
        return std::exp2(10 * (t - 1));
    case Family::Circ:
        return 1 - std::sqrt(1 - t * t);
    case Family::Elastic:
        return elasticIn(t, overshoot, period);
    case Family::Back:
        return t * t * ((overshoot + 1) * t - overshoot);
    case Family::Bounce:
        // This family is written in its `Out` form, so it is mirrored here; for OutBounce the two
        // mirrorings cancel out.
        return 1 - bounceOut(1 - t);
    }
    throw std::invalid_argument("Easing: unknown ease kind.");
}

float standardEase(EaseKind kind, float t, float overshoot, float period) {
    // The ends are set exactly because some formulas miss them: Expo gives 2^-10 at 0. Linear must
    // also leave here, as its index below would be -1.
    if (kind == EaseKind::Linear || t <= 0 || t >= 1) {
        return std::clamp(t, 0.f, 1.f);
    }
    // InOutQuad is 6, so its index is 5: family 5 / 3 = 1, Quad, and form 5 % 3 = 2, InOut.
    const int index = static_cast<int>(kind) - 1;
    const auto family = static_cast<Family>(index / FORMS);
    const auto form = static_cast<Form>(index % FORMS);
    if (period == 0) {
        period = form == Form::InOut ? 0.45f : 0.3f;
    }
    if (kind == EaseKind::InOutBack) {
        // Each half covers half the way, so it needs more strength for the same overshoot.
        overshoot *= 1.525f;
    }
    const auto in = [&](float x) { return easeIn(family, x, overshoot, period); };
    if (form == Form::InOut) {
        // The second half is the first one turned about the middle. Quad at 0.75 gives 1 - 0.25 /
        // 2 = 0.875.
        return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
    }
    return form == Form::In ? in(t) : 1 - in(1 - t);
}

} // namespace

Easing::Easing(EaseKind kind, float overshoot, float period)
    : _function([=](float progress) { return standardEase(kind, progress, overshoot, period); }) {}

Easing Easing::along(Curve curve) {
    return Easing([curve = std::move(curve)](float progress) { return curve.evaluate(progress * curve.endTime()); });
}

} // namespace dv::engine
