/*
 * Enters the timed toggle into the type registry under its own class name.
 */
#include "core/types/type_registry.h"
#include "game/timed_toggle/timed_conditional_state_toggle.h"

namespace dv::game {

void registerTimedToggleTypes(TypeRegistry& types) {
    types.add<TimedConditionalStateToggle>("TimedConditionalStateToggle");
}

} // namespace dv::game
