#pragma once

#include "figures.h"

namespace dv::bench {

/// Opens the character editor over Home in the real game, starts a new character, and times every frame while a
/// finger taps one item after another and the item buttons' pictures are taken again. Sets
/// `character_editor_frame_p99_ms`.
void measureCharacterEditor(Figures& figures);

} // namespace dv::bench
