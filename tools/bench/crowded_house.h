#pragma once

#include "figures.h"

#include <filesystem>

namespace dv::bench {

/// Opens Home in the real game, fills its floors with things from the content and twelve people, and times the frames
/// of a finger that drags a thing about, its pick-up, the pick-up of a person out of the crowd, one save, and opening
/// the house again; then does the frames again with four times the things, and opens the room editor over them. Each
/// thing dragged is picked up a few times more where it landed: the pick-up figures are of the first time, and their
/// growth compares the medians, which hold still from one run to the next. Sets
/// `frame_ms`, `frame_p99_ms`, `frame_growth`, `pickup_ms`, `pickup_character_ms`, `pickup_growth`, `load_ms`,
/// `save_stall_ms` and `editor_open_ms`.
void measureCrowdedHouse(Figures& figures);

/// Opens the new house's ground floor, and times how long it takes a change of a wall's width to rebuild the floor.
/// Sets `wall_rebuild_ms`.
void measureWallRebuild(Figures& figures);

/// Plays the tour of every screen, and counts the draw calls of each screen it passes. Sets `draw_calls`.
void measureDrawCalls(Figures& figures);

/// Where the source tree is: the content beside the program is a link into it.
std::filesystem::path sourceFolder();

} // namespace dv::bench
