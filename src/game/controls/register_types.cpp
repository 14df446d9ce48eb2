/*
 * Registers the joystick and the scroll view events with the type registry by name.
 */
#include "core/types/type_registry.h"
#include "game/controls/joystick.h"
#include "game/controls/scroll_view_events.h"

namespace dv::game {

void registerControlTypes(TypeRegistry& types) {
    types.add<Joystick>("Joystick");
    types.add<ScrollViewEvents>("ScrollViewEvents");
}

} // namespace dv::game
