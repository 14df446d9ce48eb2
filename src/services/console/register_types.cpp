/*
 * Makes the panel and the message box known to the type registry by name.
 */
#include "core/types/type_registry.h"
#include "services/console/debug_panel.h"
#include "services/console/popup_message.h"

namespace dv::services {

void registerConsoleTypes(TypeRegistry& types) {
    types.add<DebugPanel>("DebugPanel");
    types.add<PopupMessage>("PopupMessage");
}

} // namespace dv::services
