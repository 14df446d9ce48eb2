/*
 * Registers the HUD's two component types in the given registry, each under a string name.
 */
#include "core/types/type_registry.h"
#include "game/hud/ui_manager.h"
#include "game/hud/ui_overlay_effect.h"

namespace dv::game {

void registerHudTypes(TypeRegistry& types) {
    types.add<UIManager>("UIManager");
    types.add<UIOverlayEffect>("UIOverlayEffect");
}

} // namespace dv::game
