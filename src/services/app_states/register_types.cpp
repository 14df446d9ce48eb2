/*
 * Makes StateManager known to the type registry under its class name.
 */
#include "core/types/type_registry.h"
#include "services/app_states/state_manager.h"

namespace dv::services {

void registerAppStateTypes(TypeRegistry& types) {
    types.add<StateManager>("StateManager");
}

} // namespace dv::services
