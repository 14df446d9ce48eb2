#pragma once

#include "game/character_editor/history.h"
#include "game/character_editor/item_groups.h"
#include "game/clothing/clothes_settings.h"
#include "support/game/character_test.h"

namespace dv::test {

/// A `CharacterTest` whose clothes settings offer two forms to the character editor: "test/doll", whose form is
/// "editor/forms/doll", and "test/tall", a doll of another template, whose form is "editor/forms/tall". The doll's
/// form has one category "Look" with a sub-category "Head" that lists the head's skins.
///
/// `addFile("editor/forms.assets.json", ...)` replaces the forms; `catalogue()` is filled by hand.
class CharacterEditorTest : public CharacterTest {
protected:
    static constexpr auto DOLL = "test/doll";
    static constexpr auto TALL = "test/tall";

    CharacterEditorTest();

    void SetUp() override;

    /// The form, resolved as the editor resolves it, with the empty record as its default.
    game::CharacterFormDataResolved form(const std::string& name = "doll") const;
    static Handle<game::CharacterEditorFormData> formAsset(const std::string& name);
    /// What was read from a file with this text.
    game::CharacterEditorSaveFile loadFileWith(const std::string& text);
    /// A slot's record of the doll as it is now.
    game::CharacterEditorSaveDataResolved recordOf(const game::SpineCharacter& character, std::int64_t at = 7,
                                                   const std::string& templateAddress = DOLL) const;
    /// The doll with the id of that slot, standing at x.
    game::SpineCharacter& spawnSlotDoll(int idx, float x = 0, const std::string& templateAddress = DOLL);

    /// The head's skins, the cap and the shirt, and the gloves.
    game::ClothesCatalogue catalogue() const;
    std::string headSkin(const game::SpineCharacter& character) const;
    /// Gives the head that skin of "test/doll/wardrobe".
    void paint(game::SpineCharacter& character, const std::string& skin = "painted_head") const;
};

} // namespace dv::test
