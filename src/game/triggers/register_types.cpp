/*
 * Makes the trigger forwarder known to the type registry by name.
 */
#include "core/types/type_registry.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {

void registerTriggerTypes(TypeRegistry& types) {
    types.add<TriggerForwarder>("TriggerForwarder");
}

} // namespace dv::game
