/*
 * Keeps one factory in the application's local state; registering again replaces it, and later
 * makes use the new one.
 */
#include "game/hud/character_editor_hooks.h"

#include "engine/loop/application.h"

namespace dv::game {
namespace {

struct Registered {
    HudCharacterEditorFactory make;
};

} // namespace

void RegisterHudCharacterEditor(HudCharacterEditorFactory factory) {
    app().local<Registered>().make = std::move(factory);
}

std::unique_ptr<HudCharacterEditor> MakeHudCharacterEditor(HudCharacterEditor::Args args) {
    const HudCharacterEditorFactory& make = app().local<Registered>().make;
    // Calling an empty std::function would throw, hence the test.
    return make ? make(std::move(args)) : nullptr;
}

} // namespace dv::game
