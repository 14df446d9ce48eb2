/*
 * Hands the arguments to the factory held in the application's local state, so a make before
 * registration yields null.
 */
#include "game/hud/emotions_menu_hooks.h"

#include "engine/loop/application.h"

namespace dv::game {
namespace {

// The unnamed namespace keeps this type distinct from its namesake in character_editor_hooks.cpp.
struct Registered {
    HudEmotionsMenuFactory make;
};

} // namespace

void RegisterHudEmotionsMenu(HudEmotionsMenuFactory factory) {
    app().local<Registered>().make = std::move(factory);
}

std::unique_ptr<HudEmotionsMenu> MakeHudEmotionsMenu(HudEmotionsMenu::Args args) {
    const HudEmotionsMenuFactory& make = app().local<Registered>().make;
    return make ? make(std::move(args)) : nullptr;
}

} // namespace dv::game
