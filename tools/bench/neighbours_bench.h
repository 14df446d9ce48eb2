#pragma once

#include "figures.h"

namespace dv::bench {

/// Fills the clinic's café with twelve neighbours and times the frames of a finger that carries one of them about,
/// less those of the same with a ball once they have gone. Sets `sprite_characters_ms`.
void measureNeighbours(Figures& figures);

} // namespace dv::bench
