#pragma once

// Finding one's way in the character editor: which category and sub-category tabs a shown character offers, and which
// of them carry new items; what a tap on a tab or on a body part selects; the change that a sub-category makes to the
// character while it is open; following a held finger with the eyes; and bringing the editor in line with the newest
// undo step.

#include "game/character_editor/history.h"
#include "game/character_editor/item_id.h"
#include "game/figures/skin_assets.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/stored_value.h"

namespace dv::game {

/// The items of each sub-category of each category of a shown character.
using CharacterEditorItemIds = std::vector<CharacterEditorItemId>;
using CharacterEditorAllItems =
    OrderedMap<const CharacterEditorFormData::CategoryData*,
               OrderedMap<const CharacterEditorFormData::SubCategoryData*, CharacterEditorItemIds>>;

CharacterEditorAllItems CollectAllItems(const CharacterEditorInstance& visual, const ClothesCatalogue& clothesSettings,
                                        std::span<const CharacterFormDataResolved> formDatas);

/// Whether a tab with these items is worth a button: more than one item, or a single one that can be taken off or
/// moved.
bool HasItems(std::span<const CharacterEditorItemId> ids);

/// One tab button of the category row or of the sub-category row.
struct CategoryButtonData {
    std::function<void()> onClick;
    kit::UIButton::OverrideVal stateOverride;
    Handle<Sprite> sprite;
    Handle<Sprite> spriteSelected;
    RxVal<bool> isSelected;
    CategoryButtonDesignType designType = CategoryButtonDesignType::Design1;
    /// The tab's place in its row.
    int categoryIdx = 0;
    /// Some item of the tab is new.
    bool showNotification = false;
    /// Shown only inside the authoring tool.
    bool forEditorOnly = false;
};

/// Where the tab buttons take the player.
struct CharacterEditorTabs {
    RxRef<int> categoryIdx{0};
    RxRef<int> subCategoryIdx{0};
};

/// The category buttons, in the order of the categories; a hidden or empty category has none.
std::vector<RxVal<CategoryButtonData>> MakeCategoryButtons(const CharacterEditorInstance& visual,
                                                           const CharacterEditorAllItems& allItems,
                                                           const CharacterEditorTabs& tabs,
                                                           const kit::StoredValue<OrderedSet<std::string>>& seenItems);
/// The sub-category buttons of the selected category.
RxVal<std::vector<CategoryButtonData>>
MakeSubCategoryButtons(const CharacterEditorInstance& visual, const CharacterEditorAllItems& allItems,
                       const CharacterEditorTabs& tabs, const kit::StoredValue<OrderedSet<std::string>>& seenItems);

/// "ce_" and the sub-category's analytics name; none where an index does not resolve.
Option<std::string> AnalyticsZoneName(const CharacterEditorInstance& visual, int categoryIdx, int subCategoryIdx);

/// Applies the variables change of the open sub-category to the shown character, and takes it back when `tracker`
/// ends, if that character is still the one shown.
void ApplySubCategoryActivation(const RxVal<Option<CharacterEditorInstance>>& visualRx, int categoryIdx,
                                int subCategoryIdx, const ITracker& tracker);

/// The tab that lists what the character wears or shows on that body-part group.
Option<std::pair<int, int>> FindCategoryForItem(const CharacterEditorInstance& visual,
                                                const Handle<TovoSpineAnimationSkinPartsGroup>& target,
                                                const ClothesCatalogue& clothesSettings);
/// The first tab with a group for that body-part group at all.
Option<std::pair<int, int>> FindCategoryForItemFallback(const CharacterEditorInstance& visual,
                                                        const Handle<TovoSpineAnimationSkinPartsGroup>& target);
/// What each body part of the shown character wears or shows, by its group, for the conditions of the taps on it:
/// taken from the body parts themselves, since the character puts its skins together only at its next update.
ActiveSkins SkinsShownForTaps(const CharacterEditorInstance& visual);
/// A tap on a body part opens its tab, without logging a tab click; an error names a group without one.
void GoToCategoryOfBodyPart(const CharacterEditorInstance& visual,
                            const Handle<TovoSpineAnimationSkinPartsGroup>& target,
                            const ClothesCatalogue& clothesSettings, const CharacterEditorTabs& tabs);

/// The eyes of the shown character follow a finger held down for longer than `DELAY`.
class CharacterEditorGaze {
public:
    static constexpr float DELAY = 0.15f;

    /// Once a frame. `pressedAt` is the world point under the finger, none while nothing is pressed.
    void Update(float now, const Option<Vector3>& pressedAt, const Option<CharacterEditorInstance>& visual);

private:
    Option<float> _touchStartedAt;
};

/// What the newest undo step is applied to, besides the shown character.
struct CharacterEditorVisualTargets {
    CharacterEditorTabs tabs;
    RxRef<Option<CharacterEditorInstance>> instantiatedVisualRx{None};
    Subject2<Unit> anythingChangedSubj;
    CharacterEditorColorMemory* colorMemory = nullptr;
    /// Sets the items' and the colours' scroll positions.
    std::function<void(float itemsScroll, float colorScroll)> setScrolls;
};

/// Shows the step on the character, remembers the colours that it wears, opens the step's tab, publishes the shown
/// character and tells the lists. Nothing happens without a step.
void ApplyHistoryEntry(const Option<CharacterEditorHistoryEntry>& entry, const CharacterEditorInstance& visual,
                       CharacterEditorVisualTargets& targets);

/// The colours that the character shows become those that its groups, skins and garments start from; shared choices
/// win for the groups.
void RememberShownColors(const SpineCharacter& character, const PaletteChoices& shared,
                         CharacterEditorColorMemory& memory);

} // namespace dv::game
