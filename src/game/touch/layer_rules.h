#pragma once

#include "engine/collision/layer_matrix.h"

namespace dv::game {

/// Which of the game's layers have contacts with which. Things at rest do not meet each other, and what reacts to a
/// drag meets only what is dragged, so a full room costs nothing until a finger picks something up, and little when it
/// does.
LayerMatrix gameLayerMatrix();

} // namespace dv::game
