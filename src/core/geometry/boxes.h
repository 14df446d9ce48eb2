#pragma once

// What of an upright box others leave uncovered, as what is drawn in front of a thing leaves of it.

#include "core/values/min_max.h"

#include <span>

namespace dv {

/// The share of `box`'s area, from 0 to 1, that none of `covers` takes. A box without area is wholly uncovered.
float UncoveredShare(const MinMaxVector2& box, std::span<const MinMaxVector2> covers);

/// Whether none of `covers` reaches into `patch`. A cover that only touches its edge leaves it free.
bool IsUncovered(const MinMaxVector2& patch, std::span<const MinMaxVector2> covers);

/// Whether a square with sides of `side` fits in `box` where none of `covers` reaches into it.
bool HasUncoveredSquare(const MinMaxVector2& box, std::span<const MinMaxVector2> covers, float side);

} // namespace dv
