/*
 * Enabling and disabling the component are passed on to the application's pointer router, as true
 * and false.
 */
#include "engine/ui/event_system.h"

#include "core/types/type_builder.h"
#include "engine/ui/pointer_router.h"

namespace dv::engine {

void EventSystem::describe(TypeBuilder<EventSystem>& type) {
    type.base<Component>();
}

void EventSystem::onEnable() {
    app().local<PointerRouter>().noteEventSystem(true);
}

void EventSystem::onDisable() {
    app().local<PointerRouter>().noteEventSystem(false);
}

} // namespace dv::engine
