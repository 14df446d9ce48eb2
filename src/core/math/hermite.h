#pragma once

#include "core/math/vector.h"

#include <span>

// A smooth line between the middle two of four points. With no tension or bias it is a Catmull-Rom spline; a tension
// of 1 flattens its ends, and a positive bias leans them towards the earlier point.

namespace dv {

inline constexpr float HERMITE_TENSION = 0.05f;
inline constexpr float HERMITE_BIAS = 0.5f;

/// `y1` at `mu` 0, `y2` at `mu` 1.
float Hermite0123(float y0, float y1, float y2, float y3, float mu, float tension, float bias);

/// Through the four points from `offSet` on. Throws `std::out_of_range` when they are not all there.
Vector3 Hermite2D(std::span<const Vector2> o, int offSet, float mu, float tension = HERMITE_TENSION,
                  float bias = HERMITE_BIAS);
Vector3 Hermite3D(std::span<const Vector3> o, int offSet, float mu, float tension = HERMITE_TENSION,
                  float bias = HERMITE_BIAS);
/// For a closed line: the points after `offSet` wrap round.
Vector3 Hermite3DLoop(std::span<const Vector3> o, int offSet, float mu, float tension = HERMITE_TENSION,
                      float bias = HERMITE_BIAS);

} // namespace dv
