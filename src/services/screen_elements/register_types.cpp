/*
 * Registers the elements manager, the docks and the scale button, each under its class name as
 * text. The abstract steps between them and Component are not added here.
 */
#include "core/types/type_registry.h"
#include "services/screen_elements/docks.h"
#include "services/screen_elements/gui_scale_button.h"

namespace dv::services {

void registerScreenElementTypes(TypeRegistry& types) {
    // The name is a separate literal, so renaming a class leaves its registered name as it was.
    types.add<GuiElementsManager>("GuiElementsManager");
    types.add<GuiButtonBaseDock>("GuiButtonBaseDock");
    types.add<GuiButtonBasedTweenDock>("GuiButtonBasedTweenDock");
    types.add<GuiColliderBasedDock>("GuiColliderBasedDock");
    types.add<GuiImageBasedAnchoredPositionDock>("GuiImageBasedAnchoredPositionDock");
    types.add<GuiImageBasedDock>("GuiImageBasedDock");
    types.add<GuiImageBasedTweenDock>("GuiImageBasedTweenDock");
    types.add<GuiImageBasedTweenDockWithResize>("GuiImageBasedTweenDockWithResize");
    types.add<GuiPhysicsBasedTweenDock>("GuiPhysicsBasedTweenDock");
    types.add<GuiScaleButton>("GuiScaleButton");
}

} // namespace dv::services
