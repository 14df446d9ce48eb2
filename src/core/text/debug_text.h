#pragma once

#include "core/math/color.h"
#include "core/math/vector.h"

#include <string>

namespace dv {

/// With six decimals.
std::string ToStringPrecise(Vector2 v);
std::string ToStringPrecise(Vector3 v);

/// Rich text that shows both vectors, with the digits of `other` that differ in red.
std::string ToStringCompared(Vector3 v, Vector3 other);

/// Rich text that shows the colour's numbers in the colour itself.
std::string ToStringWithHtmlTagsColoring(const Color& color);

} // namespace dv
