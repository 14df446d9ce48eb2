#include "game/touch/layer_rules.h"

#include "game/objects/layers.h"

namespace dv::game {

LayerMatrix gameLayerMatrix() {
    using namespace Layers;
    LayerMatrix matrix;
    // Not what another finger holds: picking up a holder ends whatever was about to be put on it.
    for (const int layer :
         {DEFAULT, NO_INTERACTION, INTERACTABLE_SNAPPED, SURFACE, RECEIVER_INTERACTIONS, ALWAYS_INTERACTIONS}) {
        matrix.allow(ACTIVE_INTERACTIONS, layer);
    }
    for (const int layer :
         {DEFAULT, NO_INTERACTION, INTERACTABLE_SNAPPED, RECEIVER_INTERACTIONS, ALWAYS_INTERACTIONS}) {
        matrix.allow(ALWAYS_INTERACTIONS, layer);
    }
    // Sensors that belong to no object stay on a plain layer, and go on seeing a thing after it has been put down.
    for (const int sensor : {DEFAULT, INTERACTABLE_SNAPPED}) {
        matrix.allow(sensor, NO_INTERACTION).allow(sensor, RECEIVER_INTERACTIONS);
    }
    // What reacts to a drag meets the dragged thing and never the things at rest around it. A pick-up can turn a
    // whole crowd into reacting things, and each would begin contacts with all its neighbours, only to end them when
    // the drag is over. What a dragged thing or character carries rests on its layer too, so it no longer meets
    // reacting things either: no interaction asks for that, since what rides on a dragged thing takes part in none.
    return matrix;
}

std::uint32_t layersMovedBetweenByADrag() {
    return Layers::maskOf(Layers::NO_INTERACTION) | Layers::maskOf(Layers::RECEIVER_INTERACTIONS);
}

} // namespace dv::game
