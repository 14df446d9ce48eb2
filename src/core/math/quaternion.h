#pragma once

#include "core/math/vector.h"

#include <glm/gtc/quaternion.hpp>

namespace dv {

/// Starts as no rotation. `rotation * vector` turns a vector; `glm::inverse` and `glm::slerp` work on it.
using Quaternion = glm::quat;

/// Turns about z, then x, then y, by degrees. A positive z turns counter-clockwise on the screen.
Quaternion fromEuler(Vector3 degrees);

/// The inverse of `fromEuler`, with each angle from 0 to below 360.
Vector3 toEuler(const Quaternion& rotation);

} // namespace dv
