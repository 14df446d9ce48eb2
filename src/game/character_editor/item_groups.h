#pragma once

// The kinds of item group that a sub-category of a character form lists: which items each offers, which assets of the
// catalogue belong to it, and how one of its items is put on a character.

#include "core/collections/ordered_set.h"
#include "game/character_editor/editing_data.h"
#include "game/character_editor/item_id.h"

namespace dv::game {

/// The caller's colour for a palette of an item: the editor's remembered colours, for instance.
using GetSkinPaletteIdx = std::function<TovoAnimationColorsPaletteIndex(
    const Handle<TovoSpineAnimationSkinAssetBase>& asset, const Handle<TovoAnimationColorsPalette>& palette)>;
using GetClothingPaletteIdx = std::function<TovoAnimationColorsPaletteIndex(
    const Handle<ClothingLibraryAssetSpineBase>& asset, const Handle<TovoAnimationColorsPalette>& palette)>;

using GroupSet = OrderedSet<Handle<TovoSpineAnimationSkinPartsGroup>, ByAssetName, ByAssetName>;

/// Where an item comes in a list, lowest first: voices and garments in their authored order, then skins by the place
/// of their group in the sub-category, then forms, bools and enums. A hidden item comes 10000 later. `groupIdx` is the
/// index of the item's group. Kept in double precision, so that the order of one group's skins survives the sum.
namespace CharacterEditorSortingIndex {

double Voice(int order, bool hidden);
double Clothing(int order, bool hidden);
double Skin(int order, int groupIdx, bool hidden);
double OtherCharacterForm(int groupIdx, bool hidden);
double BoolVariable(int groupIdx, bool hidden);
double EnumVariable(int groupIdx, bool hidden);

} // namespace CharacterEditorSortingIndex

/// True while the game runs inside the authoring tool, which offers the hidden items too. Never on a device.
bool InsideAuthoringTool();

/// One group of items of a sub-category. The kinds are a closed set; a dispatch over them ends in `UnmatchedCase`.
class IItemsToShow : public Object {
public:
    enum class Case {
        SkinPartsGroup = 0,
        ClothingGroup = 1,
        ClothingMultiSlotGroup = 2,
        EnumVariable = 3,
        OtherCharacterForm = 4,
        BoolVariable = 5,
        Slider = 6,
        Emotions = 7,
    };

    class SkinPartsGroup;
    class ClothingGroup;
    class ClothingMultiSlotGroup;
    class EnumVariable;
    class OtherCharacterForm;
    class BoolVariable;
    class Slider;
    class Emotions;

    virtual Case kind() const = 0;

    /// How its items are pictured; empty for sliders and voices.
    virtual Handle<ICharacterEditorFormItemPreview> maybeItemPreviewData() const { return {}; }
    /// Shared palettes that the colour bar does not offer for an item selected here.
    virtual std::span<const Handle<TovoAnimationColorsPalette>> hideSharedPalettes() const { return {}; }
    /// The ids of all the items that it lists for that character.
    virtual std::vector<CharacterEditorItemId>
    AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts& activeSkins,
                const ActiveClothing& activeClothing, const SpineCharacter& spineCharacterInstance,
                std::span<const CharacterFormDataResolved> formDatas) const = 0;

    std::string ToString() const;
};

/// The skins of one body-part group.
class IItemsToShow::SkinPartsGroup final : public IItemsToShow {
public:
    static void describe(TypeBuilder<SkinPartsGroup>& type);

    Case kind() const override { return Case::SkinPartsGroup; }
    Handle<ICharacterEditorFormItemPreview> maybeItemPreviewData() const override { return _itemPreviewData.handle(); }
    std::span<const Handle<TovoAnimationColorsPalette>> hideSharedPalettes() const override {
        return _hideSharedPalettes;
    }
    std::vector<CharacterEditorItemId> AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts& activeSkins,
                                                   const ActiveClothing& activeClothing,
                                                   const SpineCharacter& spineCharacterInstance,
                                                   std::span<const CharacterFormDataResolved> formDatas) const override;

    const Handle<TovoSpineAnimationSkinPartsGroup>& group() const { return _group; }
    Handle<ICharacterEditorFormItemPreview> itemPreviewData() const { return _itemPreviewData.handle(); }
    bool hasConditionsForRandomizing() const { return !_conditionsForRandomizing.empty(); }
    TovoSpineConditions::ConditionList conditionsForRandomizing() const { return _conditionsForRandomizing; }
    bool useOrLogicForRandomizing() const { return _useOrLogicForRandomizing; }
    Percentage chanceToRandomizeNonEmpty() const { return _chanceToRandomizeNonEmpty; }
    const Option<CharacterEditorFormData::SubGroupFilter>& subGroup() const { return _checkSubGroup; }
    /// The item list interleaves its items with those of the next group.
    bool staggerNextGroupItemsTogetherWithThis() const { return _staggerNextGroupItemsTogetherWithThis; }
    /// The randomizer picks a matching pair of skins for it and the next group.
    bool preferToBeUsedWithNextGroupTogether() const { return _preferToBeUsedWithNextGroupTogether; }
    /// Never a member: it is put on when the shown skin is taken off.
    Option<Handle<TovoSpineAnimationSkinAsset>> dedicatedEmptyAsset() const { return OptionA(_dedicatedEmptyAsset); }
    /// The group whose colours a randomly chosen skin copies.
    Option<Handle<TovoSpineAnimationSkinPartsGroup>> tryToCopyColorFrom() const { return OptionA(_tryToCopyColorFrom); }
    /// One more skin, listed after the members.
    Option<Handle<TovoSpineAnimationSkinAsset>> extraAssetsToAdd() const { return OptionA(_extraAssetsToAdd); }

    /// Of its group, not hidden on a device when `hideEditorParts`, and not its empty skin. The sub-group is not
    /// looked at.
    bool DoesThisItemBelongInThisGroup(const TovoSpineAnimationSkinAsset& skinAsset, bool hideEditorParts) const;
    /// False when the catalogue has no skins of the group or the character no body part for it. A skin that is also
    /// a garment's is no member.
    bool CollectAllItemsThatBelongInThisGroup(const ClothesCatalogue& clothesSettings,
                                              std::vector<Handle<TovoSpineAnimationSkinAsset>>& itemsInGroup,
                                              Handle<BodyPart>& instanceEquipDataForThisGroup,
                                              const ActiveBodyParts& activeSkins) const;

    void ApplyThisItemProperties(SpineCharacter& f, const Handle<TovoSpineAnimationSkinAssetBase>& asset,
                                 const GetSkinPaletteIdx& getPaletteIdx, SpineCharacter& spineCharacter,
                                 ITemplatesCache& templatesCache) const;
    /// Puts the skin on the first body part of the group, with the caller's colours, and gives `f` every shared colour
    /// of `spineCharacter`. Without such a body part it logs an error and changes nothing.
    static void ApplyThisItemPropertiesStatic(SpineCharacter& f, const Handle<TovoSpineAnimationSkinAssetBase>& asset,
                                              const GetSkinPaletteIdx& getPaletteIdx, SpineCharacter& spineCharacter,
                                              const Handle<TovoSpineAnimationSkinPartsGroup>& group,
                                              ITemplatesCache& templatesCache);

private:
    Handle<TovoSpineAnimationSkinPartsGroup> _group;
    std::vector<Handle<TovoAnimationColorsPalette>> _hideSharedPalettes;
    std::vector<Owned<TovoSpineConditions::ICondition>> _conditionsForRandomizing;
    bool _useOrLogicForRandomizing = false;
    Percentage _chanceToRandomizeNonEmpty{0.5f};
    bool _staggerNextGroupItemsTogetherWithThis = false;
    bool _preferToBeUsedWithNextGroupTogether = false;
    Option<CharacterEditorFormData::SubGroupFilter> _checkSubGroup;
    Handle<TovoSpineAnimationSkinAsset> _dedicatedEmptyAsset;
    Handle<TovoSpineAnimationSkinPartsGroup> _tryToCopyColorFrom;
    Handle<TovoSpineAnimationSkinAsset> _extraAssetsToAdd;
    Owned<ICharacterEditorFormItemPreview> _itemPreviewData;
};

/// The single-slot garments of one body-part group.
class IItemsToShow::ClothingGroup final : public IItemsToShow {
public:
    static void describe(TypeBuilder<ClothingGroup>& type);

    Case kind() const override { return Case::ClothingGroup; }
    Handle<ICharacterEditorFormItemPreview> maybeItemPreviewData() const override { return _itemPreviewData.handle(); }
    std::span<const Handle<TovoAnimationColorsPalette>> hideSharedPalettes() const override {
        return _hideSharedPalettes;
    }
    std::vector<CharacterEditorItemId> AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts& activeSkins,
                                                   const ActiveClothing& activeClothing,
                                                   const SpineCharacter& spineCharacterInstance,
                                                   std::span<const CharacterFormDataResolved> formDatas) const override;

    const Handle<TovoSpineAnimationSkinPartsGroup>& group() const { return _group; }
    Handle<ICharacterEditorFormItemPreview> itemPreviewData() const { return _itemPreviewData.handle(); }
    bool hasConditionsForRandomizing() const { return !_conditionsForRandomizing.empty(); }
    TovoSpineConditions::ConditionList conditionsForRandomizing() const { return _conditionsForRandomizing; }
    bool useOrLogicForRandomizing() const { return _useOrLogicForRandomizing; }
    Percentage chanceToRandomize() const { return _chanceToRandomize; }
    const Option<CharacterEditorFormData::SubGroupFilter>& subGroup() const { return _checkSubGroup; }
    bool staggerNextGroupItemsTogetherWithThis() const { return _staggerNextGroupItemsTogetherWithThis; }
    /// What it shows cannot be taken off.
    bool preventFromDeEquipping() const { return _preventFromDeEquipping; }

    bool DoesThisItemBelongInThisGroup(const ClothingLibrarySingleSpineAsset& clothingAsset,
                                       bool hideEditorParts) const;
    /// False without members, or when the character has no clothing support for the group.
    bool CollectAllItemsThatBelongInThisGroup(const ClothesCatalogue& clothesSettings,
                                              const ActiveClothing& activeClothing,
                                              std::vector<Handle<ClothingLibrarySingleSpineAsset>>& itemsInGroup,
                                              Handle<ClothingSupport>& instanceEquipDataForThisGroup) const;

    void ApplyThisItemProperties(SpineCharacter& f, const Handle<ClothingLibrarySingleSpineAsset>& asset,
                                 const ClothingSupport* clothingSupport, const GetClothingPaletteIdx& getPaletteIdx,
                                 ITemplatesCache& templatesCache) const;
    /// Dresses the first body part of the garment's group. The colours that `clothingSupport` already gives this
    /// garment stay; the others are the caller's. Does nothing where there is no such body part or support.
    static void ApplyThisItemPropertiesStatic(SpineCharacter& f, const Handle<ClothingLibrarySingleSpineAsset>& asset,
                                              const ClothingSupport* clothingSupport,
                                              const GetClothingPaletteIdx& getPaletteIdx,
                                              ITemplatesCache& templatesCache);

private:
    Handle<TovoSpineAnimationSkinPartsGroup> _group;
    Percentage _chanceToRandomize{0.25f};
    Option<CharacterEditorFormData::SubGroupFilter> _checkSubGroup;
    std::vector<Owned<TovoSpineConditions::ICondition>> _conditionsForRandomizing;
    bool _useOrLogicForRandomizing = false;
    bool _staggerNextGroupItemsTogetherWithThis = false;
    bool _preventFromDeEquipping = false;
    std::vector<Handle<TovoAnimationColorsPalette>> _hideSharedPalettes;
    Owned<ICharacterEditorFormItemPreview> _itemPreviewData;
};

/// Garments that cover several body-part groups.
class IItemsToShow::ClothingMultiSlotGroup final : public IItemsToShow {
public:
    static void describe(TypeBuilder<ClothingMultiSlotGroup>& type);

    Case kind() const override { return Case::ClothingMultiSlotGroup; }
    Handle<ICharacterEditorFormItemPreview> maybeItemPreviewData() const override { return _itemPreviewData.handle(); }
    std::span<const Handle<TovoAnimationColorsPalette>> hideSharedPalettes() const override {
        return _hideSharedPalettes;
    }
    std::vector<CharacterEditorItemId> AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts& activeSkins,
                                                   const ActiveClothing& activeClothing,
                                                   const SpineCharacter& spineCharacterInstance,
                                                   std::span<const CharacterFormDataResolved> formDatas) const override;

    std::span<const Handle<TovoSpineAnimationSkinPartsGroup>> groups() const { return _groups; }
    Handle<ICharacterEditorFormItemPreview> itemPreviewData() const { return _itemPreviewData.handle(); }
    bool hasConditionsForRandomizing() const { return !_conditionsForRandomizing.empty(); }
    TovoSpineConditions::ConditionList conditionsForRandomizing() const { return _conditionsForRandomizing; }
    bool useOrLogicForRandomizing() const { return _useOrLogicForRandomizing; }
    Percentage chanceToRandomize() const { return _chanceToRandomize; }
    const Option<CharacterEditorFormData::SubGroupFilter>& subGroup() const { return _checkSubGroup; }
    /// The item list shows each part as a skin of its own.
    bool equipSeparately() const { return _equipSeparately; }

    /// Its groups are exactly `filterGroups`, or, with `anyOfTheGroupsMustBePresent`, meet them.
    bool DoesThisItemBelongInThisGroup(const ClothingLibrarySpineMultiSlotAsset& multiSlotAsset,
                                       const GroupSet& filterGroups, bool hideEditorParts) const;
    void
    CollectAllItemsThatBelongInThisGroup(const ClothesCatalogue& clothesSettings,
                                         std::vector<Handle<ClothingLibrarySpineMultiSlotAsset>>& itemsInGroup) const;

    /// Puts on every part, each with the colour of the first part that uses a palette.
    void ApplyThisItemProperties(SpineCharacter& f, const Handle<ClothingLibrarySpineMultiSlotAsset>& multiSlotAsset,
                                 const GetClothingPaletteIdx& getPaletteIdx, ITemplatesCache& templatesCache) const;

private:
    std::vector<Handle<TovoSpineAnimationSkinPartsGroup>> _groups;
    bool _anyOfTheGroupsMustBePresent = false;
    bool _equipSeparately = false;
    Percentage _chanceToRandomize{0.05f};
    std::vector<Owned<TovoSpineConditions::ICondition>> _conditionsForRandomizing;
    bool _useOrLogicForRandomizing = false;
    Option<CharacterEditorFormData::SubGroupFilter> _checkSubGroup;
    std::vector<Handle<TovoAnimationColorsPalette>> _hideSharedPalettes;
    Owned<ICharacterEditorFormItemPreview> _itemPreviewData;
};

/// One case of one of the character's enums.
class IItemsToShow::EnumVariable final : public IItemsToShow {
public:
    static void describe(TypeBuilder<EnumVariable>& type);

    Case kind() const override { return Case::EnumVariable; }
    Handle<ICharacterEditorFormItemPreview> maybeItemPreviewData() const override { return _itemPreviewData.handle(); }
    std::vector<CharacterEditorItemId> AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts& activeSkins,
                                                   const ActiveClothing& activeClothing,
                                                   const SpineCharacter& spineCharacterInstance,
                                                   std::span<const CharacterFormDataResolved> formDatas) const override;

    const TovoSpineEnumCase& enumCase() const { return _enumCase; }
    Handle<ICharacterEditorFormItemPreview> itemPreviewData() const { return _itemPreviewData.handle(); }
    bool hideInCharacterEditor() const { return _hideInCharacterEditor; }
    void setHideInCharacterEditor(bool hide) { _hideInCharacterEditor = hide; }
    Percentage chanceToRandomize() const { return _chanceToRandomize; }

private:
    bool _hideInCharacterEditor = false;
    TovoSpineEnumCase _enumCase;
    Percentage _chanceToRandomize{0.25f};
    Owned<ICharacterEditorFormItemPreview> _itemPreviewData;
};

/// A switch to another character form.
class IItemsToShow::OtherCharacterForm final : public IItemsToShow {
public:
    static void describe(TypeBuilder<OtherCharacterForm>& type);

    Case kind() const override { return Case::OtherCharacterForm; }
    Handle<ICharacterEditorFormItemPreview> maybeItemPreviewData() const override { return _itemPreviewData.handle(); }
    std::vector<CharacterEditorItemId> AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts& activeSkins,
                                                   const ActiveClothing& activeClothing,
                                                   const SpineCharacter& spineCharacterInstance,
                                                   std::span<const CharacterFormDataResolved> formDatas) const override;

    Handle<ICharacterEditorFormItemPreview> itemPreviewData() const { return _itemPreviewData.handle(); }
    const Handle<CharacterEditorFormData>& characterEditorFormData() const { return _characterEditorFormData; }
    /// Comes with the switch.
    const SpineCharacterVariablesChange& variablesChange() const { return _variablesChange; }

    /// The first resolved form that is the target, or that its own substitutions put in the target's place. None for a
    /// hidden target on a device.
    Option<CharacterFormDataResolved>
    CollectAllItemsThatBelongInThisGroup(std::span<const CharacterFormDataResolved> formDatas) const;

private:
    Owned<ICharacterEditorFormItemPreview> _itemPreviewData;
    Handle<CharacterEditorFormData> _characterEditorFormData;
    SpineCharacterVariablesChange _variablesChange;
};

/// One of the character's bools.
class IItemsToShow::BoolVariable final : public IItemsToShow {
public:
    static void describe(TypeBuilder<BoolVariable>& type);

    Case kind() const override { return Case::BoolVariable; }
    Handle<ICharacterEditorFormItemPreview> maybeItemPreviewData() const override { return _itemPreviewData.handle(); }
    std::vector<CharacterEditorItemId> AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts& activeSkins,
                                                   const ActiveClothing& activeClothing,
                                                   const SpineCharacter& spineCharacterInstance,
                                                   std::span<const CharacterFormDataResolved> formDatas) const override;

    const TovoSpineBoolSerialized& boolVar() const { return _bool; }
    Handle<ICharacterEditorFormItemPreview> itemPreviewData() const { return _itemPreviewData.handle(); }
    bool hideInCharacterEditor() const { return _hideInCharacterEditor; }
    void setHideInCharacterEditor(bool hide) { _hideInCharacterEditor = hide; }
    Percentage chanceToRandomizeTrue() const { return _chanceToRandomizeTrue; }

private:
    TovoSpineBoolSerialized _bool;
    bool _hideInCharacterEditor = false;
    Percentage _chanceToRandomizeTrue{0.5f};
    Owned<ICharacterEditorFormItemPreview> _itemPreviewData;
};

/// One of the character's float variables, shown as a slider.
class IItemsToShow::Slider final : public IItemsToShow {
public:
    static void describe(TypeBuilder<Slider>& type);

    Case kind() const override { return Case::Slider; }
    std::vector<CharacterEditorItemId> AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts& activeSkins,
                                                   const ActiveClothing& activeClothing,
                                                   const SpineCharacter& spineCharacterInstance,
                                                   std::span<const CharacterFormDataResolved> formDatas) const override;

    const TovoSpineFloat& variable() const { return _variable; }
    float min() const { return _min; }
    float max() const { return _max; }

private:
    TovoSpineFloat _variable;
    float _min = 0;
    float _max = 0;
};

/// The character's voices.
class IItemsToShow::Emotions final : public IItemsToShow {
public:
    Case kind() const override { return Case::Emotions; }
    /// The voices that are not hidden on a device.
    std::vector<CharacterEditorItemId> AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts& activeSkins,
                                                   const ActiveClothing& activeClothing,
                                                   const SpineCharacter& spineCharacterInstance,
                                                   std::span<const CharacterFormDataResolved> formDatas) const override;

    /// False unless the character has an emotions runtime and emotions settings.
    bool CollectAllItemsThatBelongInThisGroup(const SpineCharacter& spineCharacterInstance,
                                              Handle<SpineCharacterEmotionsSettings>& hasEmotions,
                                              Handle<SpineCharacterInit>& emotionsInit) const;
};

} // namespace dv::game
