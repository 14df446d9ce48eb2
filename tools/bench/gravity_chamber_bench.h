#pragma once

#include "figures.h"

namespace dv::bench {

/// Thirty blocks let go over the workshop's gravity chamber, as shipped, among the workshop's shipped things, afloat in
/// it, kicked and followed by their things every frame: sets `gravity_chamber_ms`, the median cost of one frame of the
/// chamber, its floating world's step and its following, on the main thread.
void measureGravityChamber(Figures& figures);

} // namespace dv::bench
