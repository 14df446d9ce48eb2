#pragma once

#include "core/math/curve.h"

#include <functional>

namespace dv::engine {

/// The standard eases. `In` starts gently, `Out` ends gently, `InOut` does both.
enum class EaseKind {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Turns the progress of a motion, 0 to 1, into how far it has come. The result may overshoot.
class Easing {
public:
    /// Makes the back eases overshoot by a tenth.
    static constexpr float DEFAULT_OVERSHOOT = 1.70158f;

    /// `overshoot` is the strength of the back eases and the amplitude (at least 1) of the elastic ones. `period` is
    /// the length of one elastic swing as a share of the motion; 0 picks a pleasant one.
    Easing(EaseKind kind, float overshoot = DEFAULT_OVERSHOOT, float period = 0);
    /// The curve from time 0 to its last key is stretched over the motion.
    static Easing along(Curve curve);

    float operator()(float progress) const { return _function(progress); }

private:
    explicit Easing(std::function<float(float)> function) : _function(std::move(function)) {}

    std::function<float(float)> _function;
};

} // namespace dv::engine
