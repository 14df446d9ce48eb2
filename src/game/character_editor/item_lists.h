#pragma once

// The item buttons of one sub-category of the character editor: which items each kind of group lists, in what order,
// which is the selected one, and what a tap on one does to the shown character.

#include "core/reactive/subject.h"
#include "game/character_editor/history.h"
#include "game/character_editor/item_id.h"
#include "kit/buttons/ui_button.h"
#include "kit/preferences/stored_value.h"

namespace dv::game {

class CharacterEditorHistory;
class ITovoSpineCharacterEmotion;

enum class ItemButtonState { Regular = 0, SelectedDesign1 = 1, SelectedDesign2 = 2 };

/// What a button does when it is tapped, and how it is highlighted meanwhile.
struct ItemButtonClick {
    std::function<void()> onClick;
    kit::UIButton::OverrideVal stateOverride;
};

/// One item button.
class ItemButtonData {
public:
    ItemButtonClick button;
    RxVal<ItemButtonState> state;
    /// The item has colours to choose from.
    bool showColorableIcon = false;
    /// Hidden on a device; only the authoring tool lists it.
    bool onlyForEditor = false;
    /// How the group pictures its items; empty for voices.
    Handle<ICharacterEditorFormItemPreview> previewData;
    /// Dresses a preview model in the item for its picture. Empty where the picture needs nothing put on.
    std::function<void(SpineCharacter& preview)> applyToPreview;
    /// A voice shows its icon and its label.
    Handle<SpineCharacterVoicesAsset> voice;
    /// The list shows items in ascending order of it.
    double sortingIndex = 0;
    CharacterEditorItemId id;
    /// Asked a frame after the button is set up: the delay of its appear animation, or none to show at once.
    std::function<Option<float>()> shouldPlayAppearAnimationDelay;
    /// The new-item marker shows while the set lacks the id.
    RxVal<OrderedSet<std::string>> seenItems;
    /// The small button that takes the item off.
    Option<ItemButtonClick> unEquipButton;
    /// Only inside the authoring tool: hides the item from players, or shows it again.
    Option<ItemButtonClick> excludeButton;

    std::string ToString() const;
};

using ItemButtonDataPtr = std::shared_ptr<const ItemButtonData>;

/// Puts items into the order of the list. Equal keys keep the order in which they were listed.
void SortItemButtons(std::vector<ItemButtonDataPtr>& items);

/// What listing the items of a sub-category works with. It must outlive the buttons.
struct CharacterEditorItemListContext {
    Handle<SpineCharacter> spineCharacter;
    CharacterEditorInstance instance;
    /// Fires after every applied edit.
    Observable<Unit> anythingChangedObs;
    const CharacterEditorFormData::SubCategoryData* subCat = nullptr;
    /// The item whose colours the colour bar edits.
    RxRef<Option<SelectedItem>> selectedItemRx{None};
    /// Set by a slider group; the last one wins.
    Option<SliderShowData> showSlider;
    std::vector<CharacterFormDataResolved> formDatas;
    kit::StoredValue<OrderedSet<std::string>> seenItems;
    ItemButtonState selectedState = ItemButtonState::SelectedDesign1;
    /// Pushing it lists the sub-category again.
    Subject2<Unit> forceUpdate;
    CharacterEditorHistory* history = nullptr;
    Handle<ITemplatesCache> templatesCache;
    std::shared_ptr<const ClothesCatalogue> clothesSettings;
    CharacterEditorColorMemory* colorMemory = nullptr;
    /// What a voice plays to be heard.
    Handle<const ITovoSpineCharacterEmotion> emotionForTestingVoice;
    /// Open, with some value, while a freshly made list plays its appear animations.
    std::shared_ptr<Option<float>> shouldPlayAppearAnimation = std::make_shared<Option<float>>(None);
    float appearAnimationDelay = 0.03f;
    /// The scroll positions and indices of the screen, for the entry of a switch to another form.
    std::function<CharacterEditorPlace()> currentPlace;
    /// The character that the screen shows now, which a switch to another form replaces.
    std::function<Option<CharacterEditorInstance>()> currentVisual;
};

/// Appends the items of the group at `filterIdx` of the sub-category to `itemsToShow`. A group that takes the next one
/// along advances `filterIdx` past it. What it subscribes lasts as long as `subTracker`.
void AddFilteredItems(const IItemsToShow* filterGroup, std::vector<ItemButtonDataPtr>& itemsToShow, int& filterIdx,
                      CharacterEditorItemListContext& ctx, const ITracker& subTracker);

/// All the items of a sub-category, sorted.
std::vector<ItemButtonDataPtr> MakeItemList(CharacterEditorItemListContext& ctx, const ITracker& subTracker);

} // namespace dv::game
