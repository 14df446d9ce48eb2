/*
 * Registers three emotions menu types under their string names and gives the HUD the factory for
 * its menu, which is only declared here.
 */
#include "core/types/type_registry.h"
#include "game/emotions_menu/menu_ui.h"
#include "game/hud/emotions_menu_hooks.h"

namespace dv::game {

std::unique_ptr<HudEmotionsMenu> MakeEmotionsMenuInHud(HudEmotionsMenu::Args args);

void registerEmotionsMenuTypes(TypeRegistry& types) {
    types.add<EmotionsMenuUI>("EmotionsMenuUI");
    types.add<EmotionsMenuPageIndicator>("EmotionsMenuPageIndicator");
    types.add<EmotionsMenuButton>("EmotionsMenuButton");
    RegisterHudEmotionsMenu(MakeEmotionsMenuInHud);
}

} // namespace dv::game
