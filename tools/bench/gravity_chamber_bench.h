#pragma once

#include "figures.h"

namespace dv::bench {

/// Thirty boxes afloat in a walled chamber, kicked, pushed by the stick and followed by their things every frame, as
/// the gravity chamber does: sets `gravity_chamber_ms`, the median cost of one frame's physics step and following.
void measureGravityChamber(Figures& figures);

} // namespace dv::bench
