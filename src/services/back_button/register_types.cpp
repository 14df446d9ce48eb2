/*
 * Adds the back key's handler list and its exit dialog to the type registry by name.
 */
#include "core/types/type_registry.h"
#include "services/back_button/back_manager.h"
#include "services/back_button/back_window.h"

namespace dv::services {

void registerBackButtonTypes(TypeRegistry& types) {
    types.add<BackManager>("BackManager");
    types.add<BackWindow>("BackWindow");
}

} // namespace dv::services
