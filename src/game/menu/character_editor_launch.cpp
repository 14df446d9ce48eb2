/*
 * Keeps two callbacks in storage local to the app, where the menu can call them without depending
 * on the editor, and where a second registration replaces both.
 */
#include "game/menu/character_editor_launch.h"

#include "engine/loop/application.h"

namespace dv::game {
namespace {

struct Registered {
    MenuCharacterEditorLaunch launch;
    std::function<RxVal<bool>()> wasEnteredOnce;
};

} // namespace

void RegisterMenuCharacterEditorLaunch(MenuCharacterEditorLaunch launch, std::function<RxVal<bool>()> wasEnteredOnce) {
    Registered& registered = app().local<Registered>();
    registered.launch = std::move(launch);
    registered.wasEnteredOnce = std::move(wasEnteredOnce);
}

bool LaunchCharacterEditorFromMenu(const MenuCharacterEditorArgs& args) {
    const MenuCharacterEditorLaunch& launch = app().local<Registered>().launch;
    // Calling an empty std::function throws, so a missing launch is turned into false here.
    if (!launch) {
        return false;
    }
    launch(args);
    return true;
}

RxVal<bool> CharacterEditorWasEnteredOnceForMenu() {
    const Registered& registered = app().local<Registered>();
    return registered.wasEnteredOnce ? registered.wasEnteredOnce() : RxValStatic(true);
}

} // namespace dv::game
