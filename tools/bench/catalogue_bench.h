#pragma once

#include "figures.h"

namespace dv::bench {

/// Opens Home in the real game, lists every thing of the content in the room editor's catalogue list, with a picture
/// of each rendered from its template, and times the frames of a finger that scrolls the list down and up again. Sets
/// `catalogue_frame_p99_ms`.
void measureCatalogueScrolling(Figures& figures);

} // namespace dv::bench
