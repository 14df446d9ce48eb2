#include "game/menu/character_editor_launch.h"

#include "engine/loop/application.h"

namespace dv::game {
namespace {

struct Registered {
    MenuCharacterEditorLaunch launch;
};

} // namespace

void RegisterMenuCharacterEditorLaunch(MenuCharacterEditorLaunch launch) {
    app().local<Registered>().launch = std::move(launch);
}

bool LaunchCharacterEditorFromMenu(const MenuCharacterEditorArgs& args) {
    const MenuCharacterEditorLaunch& launch = app().local<Registered>().launch;
    if (!launch) {
        return false;
    }
    launch(args);
    return true;
}

} // namespace dv::game
