#pragma once

#include <functional>

namespace dv::kit {

/// Turns progress, normally 0 to 1, into eased progress, which may overshoot.
using Ease = std::function<float(float progress)>;

/// The standard eases. Each takes 0 to 0 and 1 to 1; pass one by name wherever an `Ease` is wanted.
namespace Eases {

inline constexpr float HALF_PI = PI / 2;

float linear(float p);
float quadIn(float p);
float quadOut(float p);
float quadInOut(float p);
float cubicIn(float p);
float cubicOut(float p);
float cubicInOut(float p);
float quartIn(float p);
float quartOut(float p);
float quartInOut(float p);
float quintIn(float p);
float quintOut(float p);
float quintInOut(float p);
float sineIn(float p);
float sineOut(float p);
float sineInOut(float p);
float circularIn(float p);
float circularOut(float p);
float circularInOut(float p);
float expoIn(float p);
float expoOut(float p);
float expoInOut(float p);
float elasticIn(float p);
float elasticOut(float p);
float elasticInOut(float p);
float backIn(float p);
float backOut(float p);
float backInOut(float p);
float bounceIn(float p);
float bounceOut(float p);
float bounceInOut(float p);

/// Swings from 0 to 1 and rings out to 0 again in `vibrato` ever slower swings, at least two. `elasticity`, 0 to 1, is
/// how far it swings below 0.
Ease punch(int vibrato = 10, float elasticity = 1);

} // namespace Eases
} // namespace dv::kit
