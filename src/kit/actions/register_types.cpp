/*
 * Adds the two concrete actions to the type registry, each under its class name.
 */
#include "core/types/type_registry.h"
#include "kit/actions/ui_actions.h"

namespace dv::kit {

void registerActionTypes(TypeRegistry& types) {
    types.add<ActionArray>("ActionArray");
    types.add<PlayUiSound>("PlayUiSound");
}

} // namespace dv::kit
