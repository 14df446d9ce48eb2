#pragma once

#include "engine/collision/layer_matrix.h"

namespace dv::game {

/// Which of the game's layers have contacts with which. Things at rest do not meet each other, so a full room costs
/// nothing until a finger picks something up.
LayerMatrix gameLayerMatrix();

} // namespace dv::game
