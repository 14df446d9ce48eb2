#pragma once

// Taking clothes off through the menu. A character made from a template of the character editor's forms can take off
// what the form lets the player remove; each garment it wears of such a group is one icon, pictured on a preview
// model in the character's own look, and a tap drops it at once as a loose item.

#include "core/math/rect.h"
#include "game/emotions/take_off_emotions.h"
#include "game/emotions_menu/categories.h"

#include <map>

namespace dv::game {

class CharacterEditorFormData;
class ClothesSettingsInit;
class IItemsToShow;
class SpineCharacterScreenshotMaker;
class EmotionsMenuState;

/// One clothing group of a form whose garments can come off, with the editor's group that lists them.
struct TakeOffClothingGroup {
    TovoSpineCharacterTakeOffClothingGroupEmotion emotion;
    Handle<IItemsToShow> group;
};

/// What a kind of character may take off, and what pictures it.
struct TovoSpineCharacterTakeOffClothingData {
    /// Never empty.
    std::vector<TakeOffClothingGroup> takeOffClothingEmotions;
    /// The character's template.
    Handle<SpineCharacter> modelSpineCharForwarder;
    Handle<TovoSpineAnimationControllerBase> animationControllerScreenshots;
    /// Whose preview model draws the pictures.
    Handle<CharacterEditorFormData> form;
};
using TakeOffClothingDataPtr = std::shared_ptr<const TovoSpineCharacterTakeOffClothingData>;

/// The groups of the form, inherited ones included, in the order of its categories, sub-categories and groups:
/// garments that may be taken off, every multi-slot group, and the hidden skin groups that have an empty skin.
std::vector<TakeOffClothingGroup> CollectRemovableClothingGroups(const CharacterEditorFormData& form);

/// Finds the take-off data of a character by the template it was made from, once for each template.
class TakeOffClothingDataSource {
public:
    TakeOffClothingDataSource(Handle<ClothesSettingsInit> clothesSettings, Handle<services::IBundleCache> bundleCache);

    /// Null for a character not made from a template of the forms, or whose form has nothing to take off.
    TakeOffClothingDataPtr For(const SpineCharacter& character);

private:
    Handle<ClothesSettingsInit> _clothesSettings;
    Handle<services::IBundleCache> _bundleCache;
    std::map<std::string, TakeOffClothingDataPtr> _memo;
};

/// The garment that the character wears of the group: the first body part whose clothing the group accepts.
struct FoundClothingItem {
    AllSupportedIconGroupsDorDeEquippingClothing item;
    Handle<ClothingSupport> cs;
    EquipState equipState;
};
Option<FoundClothingItem> FindItem(const TakeOffClothingGroup& group, const SpineCharacter& currentCharacter);

/// Taking off what the character wears. New with every change of its clothing.
class EmotionsCategoryTakeOffClothes final : public EmotionsCategory {
public:
    EmotionsCategoryTakeOffClothes(Owned<TovoSpineCharacterTakeOffClothingEmotionSet> set,
                                   std::vector<Handle<IItemsToShow>> groups, int changesIdx);

    const Owned<TovoSpineCharacterTakeOffClothingEmotionSet> set;
    /// The editor's group of each emotion, in order.
    const std::vector<Handle<IItemsToShow>> groups;
    const int changesIdx;

    const ITovoSpineCharacterEmotionSet& iSet() const override { return *set; }
    const std::vector<Handle<ITovoSpineCharacterEmotion>>& iEmotionsInSerializedOrder() const override {
        return _emotions;
    }
    bool Equals(const EmotionsCategory& other) const override;
    std::string debugIdForEditor() const override { return "take off clothes"; }
    int IndexOfActiveEmotionOrZero(const NonHandsState&, const HandsState&) const override { return 0; }

private:
    std::vector<Handle<ITovoSpineCharacterEmotion>> _emotions;
};

/// What the category needs of the menu.
struct TakeOffClothesServices {
    Handle<Sprite> icon;
    std::weak_ptr<SpineCharacterScreenshotMaker> screenshotMaker;
};

/// Null when the character wears nothing that its groups take off.
std::shared_ptr<EmotionsCategoryTakeOffClothes>
CreateTakeOffClothesCategory(SpineCharacter& character, const TovoSpineCharacterTakeOffClothingData& data,
                             int changesIdx, const TakeOffClothesServices& services);

/// Drops the garment of the emotion as a loose item, or a whole set as one when all of it is worn. Only an expanded
/// state acts. `menuOnScreen` is where the menu's strip stands, in screen pixels: what comes off lands beside it rather
/// than behind it.
void SelectTakeOffClothesEmotion(const EmotionsMenuState& state,
                                 const TovoSpineCharacterTakeOffClothingEmotion& emotion, const IItemsToShow& group,
                                 const PostLoadInitCommonArgs& commonArgs, Option<Rect> menuOnScreen = None);

} // namespace dv::game
