#pragma once

#include "core/math/vector.h"

// Angles are in degrees.

namespace dv {

/// Into 0..360, both included: 360 stays, and so -360 gives 360.
float ValidateAngle(float angle);
/// Into -180..180, with a half turn as 180.
float ValidateAngle180(float angle);
/// The signed shortest turn from `cur` to `target`.
float GetAngleDifference(float cur, float target);

/// The compass bearing of a direction: 0 for up, 90 for right.
float Angle(Vector2 direction);
/// Counter-clockwise.
Vector2 Rotate(Vector2 v, float rot);

} // namespace dv
