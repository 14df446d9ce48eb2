#pragma once

#include "core/math/color.h"
#include "core/math/vector.h"

#include <span>

namespace dv::engine {

/// Writes rows of the given size, both sides even, into `half` as `Image::halved` would: each texel the average of
/// four, rounded to the nearest; `half` holds a quarter of their texels. Throws when a side is odd or a span has
/// another length.
void halveRows(std::span<const Color32> rows, Vector2Int size, std::span<Color32> half);

} // namespace dv::engine
