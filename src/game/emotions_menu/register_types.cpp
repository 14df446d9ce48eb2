#include "core/types/type_registry.h"
#include "game/emotions_menu/menu_ui.h"

namespace dv::game {

void registerEmotionsMenuTypes(TypeRegistry& types) {
    types.add<EmotionsMenuUI>("EmotionsMenuUI");
    types.add<EmotionsMenuPageIndicator>("EmotionsMenuPageIndicator");
}

} // namespace dv::game
