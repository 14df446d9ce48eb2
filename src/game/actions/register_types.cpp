#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "game/actions/triggered_actions.h"

namespace dv::game {

void registerActionsTypes(TypeRegistry& types) {
    types.add<TriggeredActionsWithTargetSO>("TriggeredActionsWithTargetSO");
}

} // namespace dv::game
