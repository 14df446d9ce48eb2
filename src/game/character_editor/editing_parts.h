#pragma once

// The editing screen as the window's template authors it: the shown character with its tabs and the taps on its body,
// the item grid with its pictures, the colour row, the selector and the eyes that follow a finger.

#include "game/character_editor/colour_bar.h"
#include "game/character_editor/item_lists.h"
#include "game/character_editor/navigation.h"
#include "game/character_editor/previews.h"
#include "game/character_editor/screen.h"

namespace dv::kit {
class IDynamicLayoutEntry;
}

namespace dv::game {

class CategoryButton;
class CharacterEditorUI;
class ItemButton;

/// One colour of the colour row, as the row's layout holds it.
struct CharacterEditorColorRowEntry {
    CharacterEditorColorEntryData data;

    std::int32_t GetHashCode() const;
    bool operator==(const CharacterEditorColorRowEntry&) const = default;
};

/// The order of the item grid and of the colour row: items by their sorting index, colours by their place in the
/// palette, anything else by its hash. Compared in double precision.
Option<double> CharacterEditorLayoutKey(const kit::IDynamicLayoutEntry& entry);
bool CharacterEditorLayoutOrder(const kit::IDynamicLayoutEntry& a, const kit::IDynamicLayoutEntry& b);

/// The side of one square cell of the item grid with that many items a row.
float CharacterEditorItemCellSide(float viewportWidth, float paddingLeft, float paddingRight, float spacingX,
                                  int itemsPerRow);

/// The item whose button the grid scrolls to when a sub-category opens with it selected.
Option<CharacterEditorItemId> ItemIdToScrollTo(const SelectedItem& item);

/// Every form of the clothes settings that loads, with its template and the record that a new character of it starts
/// from, in the settings' order. A form whose template or asset does not load is logged and left out.
std::vector<CharacterFormDataResolved> ResolveCharacterForms(const ClothesSettingsInit& clothesSettings,
                                                             IBundleCache& bundleCache,
                                                             ITemplatesCache& templatesCache);

class CharacterEditorScreenParts final : public CharacterEditorEditingParts {
public:
    explicit CharacterEditorScreenParts(CharacterEditorUI& window);
    ~CharacterEditorScreenParts() override;

    void ShowVisual(CharacterEditorUIInit& screen, const CharacterFormDataResolved& form,
                    const ITracker& tracker) override;
    Option<MainData> MakeMainData(CharacterEditorUIInit& screen, const CharacterEditorInstance& visual, int categoryIdx,
                                  int subCategoryIdx, bool isTablet, const ITracker& tracker) override;
    void SetupColorsLayout(CharacterEditorUIInit& screen, const RxVal<Option<MainData>>& mainRx,
                           const ITracker& tracker) override;
    void SetupItemsLayout(CharacterEditorUIInit& screen, const RxVal<Option<MainData>>& mainRx,
                          const ITracker& tracker) override;
    void FollowHeldFinger(CharacterEditorUIInit& screen, const ITracker& tracker) override;

    /// Pictures that wait to be taken.
    const ItemPictureQueue& pictures() const { return _pictures; }

private:
    void ShowCategoryButtons(CharacterEditorUIInit& screen, const CharacterEditorInstance& visual,
                             const CharacterEditorTabs& tabs, const ITracker& tracker);
    void SetupTapButtons(CharacterEditorUIInit& screen, const CharacterEditorInstance& visual, const ITracker& tracker);
    void SetupSelector(int categoryIdx, const ITracker& tracker);
    void SetupItemButton(CharacterEditorUIInit& screen, const Option<CharacterEditorInstance>& instance,
                         const ItemButtonData& data, ItemButton& view, const ITracker& viewTracker);

    Handle<CharacterEditorUI> _window;
    kit::StoredValue<OrderedSet<std::string>> _seenItems = SeenItems::Create();
    CharacterEditorAllItems _allItems;
    /// The category buttons by their category's index.
    OrderedMap<int, Handle<CategoryButton>> _categoryButtons;
    /// Open, with some value, while freshly made colour and item buttons play their appear animations.
    std::shared_ptr<Option<float>> _appearWindow = std::make_shared<Option<float>>(Some(0.f));
    std::unique_ptr<SpineCharacterScreenshotMaker> _screenshots;
    ItemPictureQueue _pictures;
    std::uint64_t _pictureRequests = 0;
    CharacterEditorGaze _gaze;
};

} // namespace dv::game
