#pragma once

#include "engine/collision/layer_matrix.h"

namespace dv::game {

/// Which of the game's layers have contacts with which. Things at rest do not meet each other, and what reacts to a
/// drag meets only what is dragged, so a full room costs nothing until a finger picks something up, and little when it
/// does.
LayerMatrix gameLayerMatrix();

/// The layers that a drag moves crowds of colliders between as it begins and ends, those at rest and those that react
/// to it: they share one search tree, in which a collider that goes from one to the other stays as it lies. Whatever
/// meets one of them meets the other, so no search of contacts looks through more for it.
std::uint32_t layersMovedBetweenByADrag();

} // namespace dv::game
