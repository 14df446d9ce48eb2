#pragma once

// The character editor inside a location's HUD.

#include "game/character_editor/editing_data.h"
#include "game/character_editor/screen_args.h"
#include "game/hud/character_editor_hooks.h"

namespace dv::game {

class CharacterEditorHudOpener final : public HudCharacterEditor {
public:
    /// Null when the clothes settings lack one of the three pictures of the drawer's tab: the location then offers no
    /// editor.
    static std::unique_ptr<HudCharacterEditor> Create(Args args);

    CharacterEditorHudOpener(Args args, TabData tabData);

    /// The future is given at once, and completes once the window has been closed and is gone. A window that cannot
    /// be made is logged; the loading screen lifts and the future completes all the same.
    static Future<Unit> ShowCharacterEditorUI(const Args& args, const ShowWindowArgs& windowArgs,
                                              Option<CharacterToEditData> toEdit,
                                              Option<CharacterSelectionData::Target> target);

    MakeCharacterEditorTab drawerTab() override;
    void Bind(Handle<UIButton> charEditorButton, CharacterSelectionInit& drawer,
              std::function<bool()> openDrawer) override;
    void SaveCharactersToDisk() override;
    void OpenCharacterEditorTabIfNeeded() override;

    const std::shared_ptr<CharacterSelectionData>& characterSelectionData() const { return _ced; }

private:
    Args _args;
    std::shared_ptr<CharacterSelectionData> _ced;
};

} // namespace dv::game
