/*
 * Adds the popup component types of this folder to the type registry under their class names.
 */
#include "core/types/type_registry.h"
#include "services/popups/clear_save_popup.h"
#include "services/popups/popup_manager.h"

namespace dv::services {

void registerPopupTypes(TypeRegistry& types) {
    types.add<ClearSavePopup>("ClearSavePopup");
    types.add<PopupManager>("PopupManager");
}

} // namespace dv::services
