/*
 * Registers the concrete touch types under their text names. The abstract
 * IRestrictedDraggableBehaviour is left out, since only its two implementations can be created.
 */
#include "core/types/type_registry.h"
#include "game/touch/interactions_manager.h"
#include "game/touch/restricted_draggable.h"
#include "game/touch/weighable.h"

namespace dv::game {

void registerTouchTypes(TypeRegistry& types) {
    types.add<InteractionsManager>("InteractionsManager");
    types.add<RestrictedDraggable>("RestrictedDraggable");
    types.add<RestrictedDraggableBehaviourEmpty>("RestrictedDraggableBehaviourEmpty");
    types.add<RestrictedDraggableHeightDisplay>("RestrictedDraggableHeightDisplay");
    types.add<Weighable>("Weighable");
}

} // namespace dv::game
