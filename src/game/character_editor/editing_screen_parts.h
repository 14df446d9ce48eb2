#pragma once

// What the editing screen asks of its item lists, colour bar and shown character. The screen owns the state, the
// history and the buttons around them; these parts show the character and what can be put on it.

#include "game/character_editor/editing_data.h"

namespace dv::game {

class CharacterEditorUI;
class CharacterEditorUIInit;

class CharacterEditorEditingParts {
public:
    virtual ~CharacterEditorEditingParts() = default;

    /// Makes the character of `form` under the screen's character target, with its category and sub-category buttons,
    /// and keeps it in step with the newest history entry: each entry is applied to it, after which the screen's
    /// `instantiatedVisualRx` holds it. Everything goes, the character too, when `tracker` ends.
    virtual void ShowVisual(CharacterEditorUIInit& screen, const CharacterFormDataResolved& form,
                            const ITracker& tracker) = 0;

    /// The item buttons of one sub-category of the shown character, its slider and its colour source. None where an
    /// index lies outside its list. What it subscribes ends with `tracker`.
    virtual Option<MainData> MakeMainData(CharacterEditorUIInit& screen, const CharacterEditorInstance& visual,
                                          int categoryIdx, int subCategoryIdx, bool isTablet,
                                          const ITracker& tracker) = 0;

    /// The colour buttons and the item buttons, following the main data.
    virtual void SetupColorsLayout(CharacterEditorUIInit& screen, const RxVal<Option<MainData>>& mainRx,
                                   const ITracker& tracker) = 0;
    virtual void SetupItemsLayout(CharacterEditorUIInit& screen, const RxVal<Option<MainData>>& mainRx,
                                  const ITracker& tracker) = 0;

    /// Every frame: the shown character's eyes follow a finger that is held down.
    virtual void FollowHeldFinger(CharacterEditorUIInit& screen, const ITracker& tracker) = 0;
};

/// Makes the parts for one opening of the window. A registered factory stands in for the window's own parts, which
/// show what the window's template authors.
using CharacterEditorEditingPartsFactory =
    std::function<std::unique_ptr<CharacterEditorEditingParts>(CharacterEditorUI& window)>;
void RegisterCharacterEditorEditingParts(CharacterEditorEditingPartsFactory factory);
std::unique_ptr<CharacterEditorEditingParts> MakeCharacterEditorEditingParts(CharacterEditorUI& window);
/// The parts that the window's template authors.
std::unique_ptr<CharacterEditorEditingParts> MakeCharacterEditorScreenParts(CharacterEditorUI& window);

} // namespace dv::game
