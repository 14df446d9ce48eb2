/*
 * Decides which entries the character editor offers for each kind of item group, where those
 * entries sort, and how a chosen skin or garment is put on a character. AllItemsIds turns a group
 * into editor ids, usually through a collecting method that looks up candidates and drops the
 * hidden or unsuitable ones. The ApplyThisItemProperties methods work the other way: they find the
 * body part for a slot group, ask the caller's callback for a colour index per palette, and pass
 * the result to the body part or its clothing. The groups themselves stay unchanged; the effects
 * land on the characters passed in.
 */
#include "game/character_editor/item_groups.h"

#include "core/collections/pooled.h"
#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions/emotions_settings.h"
#include "game/emotions/voices.h"
#include "game/figures/figure_runtime.h"
#include "game/poses/character_runtime.h"

namespace dv::game {
namespace {

using Ids = std::vector<CharacterEditorItemId>;

// An item that is not hidden always passes; a hidden one passes only when InsideAuthoringTool says
// so. The collecting code below goes through this test or repeats its logic.
bool shownHere(bool hidden) {
    return !hidden || InsideAuthoringTool();
}

/// The first body part of the character for that group.
Handle<BodyPart> bodyPartFor(const SpineCharacter& character, const Handle<TovoSpineAnimationSkinPartsGroup>& group) {
    // Slots are compared through ByAssetName instead of by handle, and the search stops at the
    // first match, so a second body part with the same slot is never reached. The character keeps
    // ownership of the part.
    for (const Owned<BodyPart>& bodyPart : character.bodyParts()) {
        if (ByAssetName()(bodyPart->slot(), group)) {
            return bodyPart.handle();
        }
    }
    // An empty handle means that the character has no such slot; callers must test for it before
    // use.
    return {};
}

/// Keeps the first of each.
Palettes withoutDuplicates(const Palettes& palettes) {
    // The order of first appearance is kept: red, blue, red becomes red, blue. Callers use this so
    // that the palette callback is asked once per palette and cannot give two answers for the same
    // one.
    Palettes unique;
    for (const auto& palette : palettes) {
        if (!Contains(unique, palette)) {
            unique.push_back(palette);
        }
    }
    return unique;
}

} // namespace

namespace CharacterEditorSortingIndex {
namespace {

double hiddenLater(bool hidden) {
    return hidden ? 10000 : 0;
}

} // namespace

// The order is squeezed into a small fraction so that it ranks voices without leaving their range:
// orders 3 and 40 give 0.0003 and 0.004. Any order from 0 up to 1,000,000 stays below 100, where
// visible clothing begins.
double Voice(int order, bool hidden) {
    return order / 10000.0 + hiddenLater(hidden);
}

double Clothing(int order, bool hidden) {
    return order / 10000.0 + 100 + hiddenLater(hidden);
}

// Each group gets a band 555 wide, and the order only moves an item inside it. Group 2 with order
// 30 gives 90000 + 1110 + 100 + 0.003 = 91210.003, while group 3 starts at 91765, so items of
// neighbouring groups do not mix.
double Skin(int order, int groupIdx, bool hidden) {
    return order / 10000.0 + 90000 + 555.0 * groupIdx + 100 + hiddenLater(hidden);
}

// There is no order parameter because such a group yields at most one entry, so the group index
// alone places it: index 3 gives 96665.
double OtherCharacterForm(int groupIdx, bool hidden) {
    return 95000 + 555.0 * groupIdx + hiddenLater(hidden);
}

// For equal group index and visibility, a bool entry comes exactly 10000 before an enum entry:
// index 4 gives 112220 here and 122220 in EnumVariable.
double BoolVariable(int groupIdx, bool hidden) {
    return 110000 + 555.0 * groupIdx + hiddenLater(hidden);
}

double EnumVariable(int groupIdx, bool hidden) {
    return 120000 + 555.0 * groupIdx + hiddenLater(hidden);
}

} // namespace CharacterEditorSortingIndex

// The constant false makes every hide flag in this file take effect. Returning true would let
// shownHere accept hidden items and would also bypass the hidden-part test for multi-slot
// garments.
bool InsideAuthoringTool() {
    return false;
}

// Applying typeid to the dereferenced object picks the concrete group class at run time, so the
// derived groups need no naming code of their own.
std::string IItemsToShow::ToString() const {
    return format("{}", shortTypeName(typeid(*this)));
}

// Skins

void IItemsToShow::SkinPartsGroup::describe(TypeBuilder<SkinPartsGroup>& type) {
    using Self = SkinPartsGroup;
    // The group is the key for the catalogue and body part lookups below, which use it without a
    // null test of their own, hence notNull.
    type.field("_group", &Self::_group).notNull();
    type.field("_hideSharedPalettes", &Self::_hideSharedPalettes).notNull();
    type.field("_conditionsForRandomizing", &Self::_conditionsForRandomizing).notNull();
    type.field("_useOrLogicForRandomizing", &Self::_useOrLogicForRandomizing);
    type.field("_chanceToRandomizeNonEmpty", &Self::_chanceToRandomizeNonEmpty);
    type.field("_staggerNextGroupItemsTogetherWithThis", &Self::_staggerNextGroupItemsTogetherWithThis);
    type.field("_preferToBeUsedWithNextGroupTogether", &Self::_preferToBeUsedWithNextGroupTogether);
    type.field("_checkSubGroup", &Self::_checkSubGroup);
    // This one may be null. When set, it names a skin that is left out of the group's list even
    // though its slot group matches.
    type.field("_dedicatedEmptyAsset", &Self::_dedicatedEmptyAsset);
    type.field("_tryToCopyColorFrom", &Self::_tryToCopyColorFrom);
    type.field("_extraAssetsToAdd", &Self::_extraAssetsToAdd);
    type.field("_itemPreviewData", &Self::_itemPreviewData);
}

// With hideEditorParts false, the hide flag is ignored but the other two conditions still apply.
// The dedicated empty asset is compared by address, so another skin with the same name is not
// excluded by it.
bool IItemsToShow::SkinPartsGroup::DoesThisItemBelongInThisGroup(const TovoSpineAnimationSkinAsset& skinAsset,
                                                                 bool hideEditorParts) const {
    return skinAsset.hasGroup() && ByAssetName()(skinAsset.group(), _group) &&
           !(hideEditorParts && !shownHere(skinAsset.hideInCharacterEditor())) &&
           !(_dedicatedEmptyAsset && _dedicatedEmptyAsset == &skinAsset);
}

// Both outputs are reset first, so a false result leaves an empty list and an empty handle. True
// means that the catalogue knows the group and the character has an active body part for it; the
// list can still be empty if the filter rejects every skin.
bool IItemsToShow::SkinPartsGroup::CollectAllItemsThatBelongInThisGroup(
    const ClothesCatalogue& clothesSettings, std::vector<Handle<TovoSpineAnimationSkinAsset>>& itemsInGroup,
    Handle<BodyPart>& instanceEquipDataForThisGroup, const ActiveBodyParts& activeSkins) const {
    itemsInGroup.clear();
    instanceEquipDataForThisGroup = {};
    const auto* skins = clothesSettings.allSkinItemsByGroup.find(_group);
    const Handle<BodyPart>* bodyPart = activeSkins.find(_group);
    if (!skins || !bodyPart || !*bodyPart) {
        return false;
    }
    instanceEquipDataForThisGroup = *bodyPart;
    // A garment is drawn with a skin of its own, and that skin may also be listed under the slot
    // group. Leaving it out here keeps clothing from showing up a second time as a bare skin.
    const auto isAGarmentsSkin = [&](const TovoSpineAnimationSkinAsset& skin) {
        const auto* garments = clothesSettings.allSingleClothingItemsByGroup.find(skin.group());
        return garments && std::ranges::any_of(
                               *garments, [&](const auto& garment) { return garment && garment->asset() == &skin; });
    };
    for (const Handle<TovoSpineAnimationSkinAsset>& skin : *skins) {
        if (skin && !isAGarmentsSkin(*skin) && DoesThisItemBelongInThisGroup(*skin, true)) {
            itemsInGroup.push_back(skin);
        }
    }
    return true;
}

std::vector<CharacterEditorItemId>
IItemsToShow::SkinPartsGroup::AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts& activeSkins,
                                          const ActiveClothing&, const SpineCharacter&,
                                          std::span<const CharacterFormDataResolved>) const {
    std::vector<Handle<TovoSpineAnimationSkinAsset>> members;
    Handle<BodyPart> bodyPart;
    // The returned flag can be ignored because on failure the list is already cleared, and an
    // empty list converts to an empty result.
    CollectAllItemsThatBelongInThisGroup(settings, members, bodyPart, activeSkins);
    return ToVector(
        members, [](const auto& skin) { return CharacterEditorItemId(Handle<TovoSpineAnimationSkinAssetBase>(skin)); });
}

void IItemsToShow::SkinPartsGroup::ApplyThisItemProperties(SpineCharacter& f,
                                                           const Handle<TovoSpineAnimationSkinAssetBase>& asset,
                                                           const GetSkinPaletteIdx& getPaletteIdx,
                                                           SpineCharacter& spineCharacter,
                                                           ITemplatesCache& templatesCache) const {
    ApplyThisItemPropertiesStatic(f, asset, getPaletteIdx, spineCharacter, _group, templatesCache);
}

// Two characters take part: f receives the skin, while the shared colours are read from
// spineCharacter and completed there. The call can therefore change spineCharacter as well as f.
// The asset must not be null.
void IItemsToShow::SkinPartsGroup::ApplyThisItemPropertiesStatic(SpineCharacter& f,
                                                                 const Handle<TovoSpineAnimationSkinAssetBase>& asset,
                                                                 const GetSkinPaletteIdx& getPaletteIdx,
                                                                 SpineCharacter& spineCharacter,
                                                                 const Handle<TovoSpineAnimationSkinPartsGroup>& group,
                                                                 ITemplatesCache& templatesCache) {
    // Without a matching body part the call logs and returns before any colour is chosen, so
    // neither character is touched.
    const Handle<BodyPart> bodyPart = bodyPartFor(f, group);
    if (!bodyPart) {
        Log::Error(format("Failed to find body part for skin: `{}`", assetNameOr(group, "null")));
        return;
    }
    Pooled<Palettes> palettes;
    asset->GetThisSlotColorPalettes_CanHaveDuplicates(*palettes, templatesCache);
    PaletteChoices thisSlot;
    for (const auto& palette : withoutDuplicates(*palettes)) {
        thisSlot.set(palette, getPaletteIdx(asset, palette));
    }

    // The pooled buffer is used twice, so the slot's own palettes have to go before the shared
    // ones are collected; otherwise they would be treated as shared colours.
    palettes->clear();
    asset->GetSharedColorPalettes_CanHaveDuplicates(*palettes, templatesCache);
    TovoSpineAnimationInit& source = spineCharacter.animationInit();
    for (const auto& palette : *palettes) {
        // A shared colour that is already set wins over the callback, so changing one skin does
        // not recolour other parts that use the same palette. This test also makes a separate pass
        // against duplicates unnecessary.
        if (!source.GetSharedColorPalette(palette)) {
            source.SetSharedColorPalette(palette, getPaletteIdx(asset, palette));
        }
    }
    // Taken after the loop so that it includes the colours just filled in.
    const PaletteChoices shared = source.activeSharedColorPalettes();
    bodyPart->SetSkin(asset, templatesCache,
                      {.setupSharedPalettes = &f.animationInit(),
                       .setupThisPalettes = true,
                       .maybeThisPalettesToCopyFrom = &thisSlot,
                       .maybeSharedPalettesToCopyFrom = &shared,
                       .overrideSamePalettes = true});
    // Set after the skin has been changed, and on f only, since f is the character whose skin was
    // replaced.
    f.skinsAreDirty = true;
}

// Garments of one slot

void IItemsToShow::ClothingGroup::describe(TypeBuilder<ClothingGroup>& type) {
    using Self = ClothingGroup;
    type.field("_group", &Self::_group).notNull();
    type.field("_chanceToRandomize", &Self::_chanceToRandomize);
    type.field("_checkSubGroup", &Self::_checkSubGroup);
    type.field("_conditionsForRandomizing", &Self::_conditionsForRandomizing).notNull();
    type.field("_useOrLogicForRandomizing", &Self::_useOrLogicForRandomizing);
    type.field("_staggerNextGroupItemsTogetherWithThis", &Self::_staggerNextGroupItemsTogetherWithThis);
    type.field("_preventFromDeEquipping", &Self::_preventFromDeEquipping);
    type.field("_hideSharedPalettes", &Self::_hideSharedPalettes).notNull();
    type.field("_itemPreviewData", &Self::_itemPreviewData);
}

// A garment is judged by its underlying skin: a missing skin, or one without a group, never
// belongs. The optional sub-group test narrows the match further, and a null _checkSubGroup
// accepts any sub-group.
bool IItemsToShow::ClothingGroup::DoesThisItemBelongInThisGroup(const ClothingLibrarySingleSpineAsset& clothingAsset,
                                                                bool hideEditorParts) const {
    const Handle<TovoSpineAnimationSkinAsset>& skin = clothingAsset.asset();
    if (!skin || !skin->hasGroup() || !ByAssetName()(skin->group(), _group)) {
        return false;
    }
    if (_checkSubGroup && !_checkSubGroup->Passes(skin->subGroup())) {
        return false;
    }
    return !hideEditorParts || shownHere(skin->hideInCharacterEditor());
}

// True needs both a non-empty list and active clothing support for the slot. If only the support
// is missing, the list stays filled although the result is false, so callers must check the result
// and not just the list.
bool IItemsToShow::ClothingGroup::CollectAllItemsThatBelongInThisGroup(
    const ClothesCatalogue& clothesSettings, const ActiveClothing& activeClothing,
    std::vector<Handle<ClothingLibrarySingleSpineAsset>>& itemsInGroup,
    Handle<ClothingSupport>& instanceEquipDataForThisGroup) const {
    itemsInGroup.clear();
    instanceEquipDataForThisGroup = {};
    const auto* garments = clothesSettings.allSingleClothingItemsByGroup.find(_group);
    if (!garments) {
        return false;
    }
    for (const Handle<ClothingLibrarySingleSpineAsset>& garment : *garments) {
        if (garment && DoesThisItemBelongInThisGroup(*garment, true)) {
            itemsInGroup.push_back(garment);
        }
    }
    if (itemsInGroup.empty()) {
        return false;
    }
    const Handle<ClothingSupport>* support = activeClothing.find(_group);
    if (!support || !*support) {
        return false;
    }
    instanceEquipDataForThisGroup = *support;
    return true;
}

std::vector<CharacterEditorItemId>
IItemsToShow::ClothingGroup::AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts&,
                                         const ActiveClothing& activeClothing, const SpineCharacter&,
                                         std::span<const CharacterFormDataResolved>) const {
    std::vector<Handle<ClothingLibrarySingleSpineAsset>> members;
    Handle<ClothingSupport> support;
    if (!CollectAllItemsThatBelongInThisGroup(settings, activeClothing, members, support)) {
        return {};
    }
    return ToVector(members, [](const auto& garment) { return CharacterEditorItemId(garment); });
}

void IItemsToShow::ClothingGroup::ApplyThisItemProperties(SpineCharacter& f,
                                                          const Handle<ClothingLibrarySingleSpineAsset>& asset,
                                                          const ClothingSupport* clothingSupport,
                                                          const GetClothingPaletteIdx& getPaletteIdx,
                                                          ITemplatesCache& templatesCache) const {
    ApplyThisItemPropertiesStatic(f, asset, clothingSupport, getPaletteIdx, templatesCache);
}

// A garment without a usable skin, or a character without a clothing-capable body part for its
// slot, makes this return silently with nothing changed. The asset itself must not be null.
void IItemsToShow::ClothingGroup::ApplyThisItemPropertiesStatic(SpineCharacter& f,
                                                                const Handle<ClothingLibrarySingleSpineAsset>& asset,
                                                                const ClothingSupport* clothingSupport,
                                                                const GetClothingPaletteIdx& getPaletteIdx,
                                                                ITemplatesCache& templatesCache) {
    const Handle<TovoSpineAnimationSkinAsset>& skin = asset->asset();
    if (!skin || !skin->hasGroup()) {
        return;
    }
    const Handle<BodyPart> bodyPart = bodyPartFor(f, skin->group());
    if (!bodyPart || !bodyPart->clothing()) {
        return;
    }
    Pooled<Palettes> palettes;
    asset->AllPalettes_canHaveDuplicates(*palettes, templatesCache);
    const Option<EquipState> worn = clothingSupport ? clothingSupport->equippedClothing() : None;
    // Picking the garment that is already worn keeps its present colours, and the callback is
    // asked only for palettes the worn state lacks. For a different garment, or with no support
    // given, each colour comes from the callback.
    const bool wearsThis = worn && worn->clothingAsset == Handle<ClothingLibraryAssetSpineBase>(asset);
    PaletteChoices colors;
    for (const auto& palette : *palettes) {
        const TovoAnimationColorsPaletteIndex* kept = wearsThis ? worn->thisSlotColorPalettes.find(palette) : nullptr;
        colors.set(palette, kept ? *kept : getPaletteIdx(asset, palette));
    }
    // The last value is the index of the part within the garment, as in the multi-slot version; a
    // single-slot garment has one part, so it is 0.
    bodyPart->clothing()->SetState(EquipState{asset, std::move(colors), 0}, "char editor");
}

// Garments of several slots

void IItemsToShow::ClothingMultiSlotGroup::describe(TypeBuilder<ClothingMultiSlotGroup>& type) {
    using Self = ClothingMultiSlotGroup;
    type.field("_groups", &Self::_groups).notNull();
    type.field("_anyOfTheGroupsMustBePresent", &Self::_anyOfTheGroupsMustBePresent);
    type.field("_equipSeparately", &Self::_equipSeparately);
    type.field("_chanceToRandomize", &Self::_chanceToRandomize);
    type.field("_conditionsForRandomizing", &Self::_conditionsForRandomizing).notNull();
    type.field("_useOrLogicForRandomizing", &Self::_useOrLogicForRandomizing);
    type.field("_checkSubGroup", &Self::_checkSubGroup);
    type.field("_hideSharedPalettes", &Self::_hideSharedPalettes).notNull();
    type.field("_itemPreviewData", &Self::_itemPreviewData);
}

bool IItemsToShow::ClothingMultiSlotGroup::DoesThisItemBelongInThisGroup(
    const ClothingLibrarySpineMultiSlotAsset& multiSlotAsset, const GroupSet& filterGroups,
    bool hideEditorParts) const {
    // Being a set, this counts a slot once even if several parts of the garment use it, which the
    // size comparison below relies on.
    GroupSet itsGroups;
    for (const auto& skin : multiSlotAsset.assets()) {
        if (skin && skin->hasGroup()) {
            itsGroups.insert(skin->group());
        }
    }
    const auto inFilter = [&](const auto& group) { return filterGroups.contains(group); };
    // With the flag, one common group is enough. Without it, the two sets must be equal, shown by
    // equal size plus membership: for a filter of A and B, a garment with only A fails on size,
    // one with A and C fails on membership, and one with A and B passes.
    if (_anyOfTheGroupsMustBePresent) {
        if (!std::ranges::any_of(itsGroups, inFilter)) {
            return false;
        }
    } else if (itsGroups.size() != filterGroups.size() || !std::ranges::all_of(itsGroups, inFilter)) {
        return false;
    }
    // A null part fails this test, although it was skipped when the groups were gathered. So, once
    // a sub-group check is set, a garment with an empty part is rejected.
    if (_checkSubGroup && !std::ranges::all_of(multiSlotAsset.assets(), [&](const auto& skin) {
            return skin && _checkSubGroup->Passes(skin->subGroup());
        })) {
        return false;
    }
    // A single hidden part hides the whole garment, since it is offered as one entry.
    return !hideEditorParts || InsideAuthoringTool() ||
           std::ranges::none_of(multiSlotAsset.assets(),
                                [](const auto& skin) { return skin && skin->hideInCharacterEditor(); });
}

void IItemsToShow::ClothingMultiSlotGroup::CollectAllItemsThatBelongInThisGroup(
    const ClothesCatalogue& clothesSettings,
    std::vector<Handle<ClothingLibrarySpineMultiSlotAsset>>& itemsInGroup) const {
    itemsInGroup.clear();
    // Built once per call and shared by all the garments tested, which also folds repeated entries
    // of _groups into one.
    GroupSet filterGroups;
    for (const auto& group : _groups) {
        filterGroups.insert(group);
    }
    for (const auto& garment : clothesSettings.allClothingLibrarySpineMultiSlotAssets) {
        if (garment && DoesThisItemBelongInThisGroup(*garment, filterGroups, true)) {
            itemsInGroup.push_back(garment);
        }
    }
}

std::vector<CharacterEditorItemId>
IItemsToShow::ClothingMultiSlotGroup::AllItemsIds(const ClothesCatalogue& settings, const ActiveBodyParts&,
                                                  const ActiveClothing&, const SpineCharacter&,
                                                  std::span<const CharacterFormDataResolved>) const {
    std::vector<Handle<ClothingLibrarySpineMultiSlotAsset>> members;
    CollectAllItemsThatBelongInThisGroup(settings, members);
    return ToVector(members, [](const auto& garment) { return CharacterEditorItemId(garment); });
}

void IItemsToShow::ClothingMultiSlotGroup::ApplyThisItemProperties(
    SpineCharacter& f, const Handle<ClothingLibrarySpineMultiSlotAsset>& multiSlotAsset,
    const GetClothingPaletteIdx& getPaletteIdx, ITemplatesCache& templatesCache) const {
    // One colour table serves the whole garment, so parts that share a palette get the same index;
    // the first part to mention a palette triggers the callback, and later ones reuse the answer.
    PaletteChoices colors;
    Pooled<Palettes> palettes;
    for (const auto& skin : multiSlotAsset->assets()) {
        if (!skin) {
            continue;
        }
        palettes->clear();
        skin->GetThisSlotColorPalettes_CanHaveDuplicates(*palettes, templatesCache);
        for (const auto& palette : withoutDuplicates(*palettes)) {
            if (!colors.contains(palette)) {
                colors.set(palette, getPaletteIdx(multiSlotAsset, palette));
            }
        }
    }
    const auto& parts = multiSlotAsset->assets();
    // The index counts skipped parts too, because it must point into the garment's full list: with
    // an empty middle part, the outer two are equipped as 0 and 2. Slots the character lacks are
    // passed over and the rest are still dressed. The colours are copied each time because the
    // next part needs them again.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (!parts[k] || !parts[k]->hasGroup()) {
            continue;
        }
        const Handle<BodyPart> bodyPart = bodyPartFor(f, parts[k]->group());
        if (bodyPart && bodyPart->clothing()) {
            bodyPart->clothing()->SetState(EquipState{multiSlotAsset, colors, static_cast<int>(k)}, bodyPart->name());
        }
    }
}

// Variables, forms and voices

void IItemsToShow::EnumVariable::describe(TypeBuilder<EnumVariable>& type) {
    using Self = EnumVariable;
    type.field("_hideInCharacterEditor", &Self::_hideInCharacterEditor);
    type.field("_enumCase", &Self::_enumCase);
    type.field("_chanceToRandomize", &Self::_chanceToRandomize);
    type.field("_itemPreviewData", &Self::_itemPreviewData);
}

std::vector<CharacterEditorItemId>
IItemsToShow::EnumVariable::AllItemsIds(const ClothesCatalogue&, const ActiveBodyParts&, const ActiveClothing&,
                                        const SpineCharacter&, std::span<const CharacterFormDataResolved>) const {
    // A hidden variable yields no ids at all; a visible one yields a single id, for its one enum
    // case.
    if (!shownHere(_hideInCharacterEditor)) {
        return {};
    }
    return {CharacterEditorItemId(_enumCase.enumCase())};
}

void IItemsToShow::OtherCharacterForm::describe(TypeBuilder<OtherCharacterForm>& type) {
    using Self = OtherCharacterForm;
    type.field("_itemPreviewData", &Self::_itemPreviewData);
    type.field("_characterEditorFormData", &Self::_characterEditorFormData).notNull();
    type.field("_variablesChange", &Self::_variablesChange);
}

Option<CharacterFormDataResolved> IItemsToShow::OtherCharacterForm::CollectAllItemsThatBelongInThisGroup(
    std::span<const CharacterFormDataResolved> formDatas) const {
    const Handle<CharacterEditorFormData>& target = _characterEditorFormData;
    if (!target || !shownHere(target->hideInCharacterEditor())) {
        return None;
    }
    for (const CharacterFormDataResolved& resolved : formDatas) {
        if (!resolved.formData) {
            continue;
        }
        // Each form is asked through its own substitution table. With target A, form B matches if
        // its table maps A to B, while form A does not match if its own table maps A to something
        // else. Without an entry, the form must be the target itself.
        const Handle<CharacterEditorFormData>* substitute = resolved.formData->formSubstitutions().find(target);
        if (resolved.formData == (substitute ? *substitute : target)) {
            return resolved;
        }
    }
    return None;
}

std::vector<CharacterEditorItemId>
IItemsToShow::OtherCharacterForm::AllItemsIds(const ClothesCatalogue&, const ActiveBodyParts&, const ActiveClothing&,
                                              const SpineCharacter&,
                                              std::span<const CharacterFormDataResolved> formDatas) const {
    const Option<CharacterFormDataResolved> member = CollectAllItemsThatBelongInThisGroup(formDatas);
    if (!member) {
        return {};
    }
    // The id carries the configured target even when a substitute matched, so the entry keeps the
    // same identity whichever form is in use.
    return {CharacterEditorItemId(_characterEditorFormData)};
}

void IItemsToShow::BoolVariable::describe(TypeBuilder<BoolVariable>& type) {
    using Self = BoolVariable;
    type.field("_bool", &Self::_bool);
    type.field("_hideInCharacterEditor", &Self::_hideInCharacterEditor);
    type.field("_chanceToRandomizeTrue", &Self::_chanceToRandomizeTrue);
    type.field("_itemPreviewData", &Self::_itemPreviewData);
}

std::vector<CharacterEditorItemId>
IItemsToShow::BoolVariable::AllItemsIds(const ClothesCatalogue&, const ActiveBodyParts&, const ActiveClothing&,
                                        const SpineCharacter&, std::span<const CharacterFormDataResolved>) const {
    if (!shownHere(_hideInCharacterEditor)) {
        return {};
    }
    return {CharacterEditorItemId(_bool.asset)};
}

void IItemsToShow::Slider::describe(TypeBuilder<Slider>& type) {
    using Self = Slider;
    type.field("_variable", &Self::_variable);
    type.field("_min", &Self::_min);
    type.field("_max", &Self::_max);
}

std::vector<CharacterEditorItemId> IItemsToShow::Slider::AllItemsIds(const ClothesCatalogue&, const ActiveBodyParts&,
                                                                     const ActiveClothing&, const SpineCharacter&,
                                                                     std::span<const CharacterFormDataResolved>) const {
    // A slider has no hide flag, so its variable is always offered; the range limits play no part
    // in the id.
    return {CharacterEditorItemId(_variable)};
}

// True only if the character has both the emotions object and its settings. When just the settings
// are missing, emotionsInit remains filled although the result is false.
bool IItemsToShow::Emotions::CollectAllItemsThatBelongInThisGroup(const SpineCharacter& spineCharacterInstance,
                                                                  Handle<SpineCharacterEmotionsSettings>& hasEmotions,
                                                                  Handle<SpineCharacterInit>& emotionsInit) const {
    emotionsInit = spineCharacterInstance.emotions();
    hasEmotions = {};
    if (!emotionsInit) {
        return false;
    }
    hasEmotions = spineCharacterInstance.hasEmotions();
    return static_cast<bool>(hasEmotions);
}

std::vector<CharacterEditorItemId>
IItemsToShow::Emotions::AllItemsIds(const ClothesCatalogue&, const ActiveBodyParts&, const ActiveClothing&,
                                    const SpineCharacter& spineCharacterInstance,
                                    std::span<const CharacterFormDataResolved>) const {
    Handle<SpineCharacterEmotionsSettings> settings;
    Handle<SpineCharacterInit> runtime;
    if (!CollectAllItemsThatBelongInThisGroup(spineCharacterInstance, settings, runtime)) {
        return {};
    }
    Ids ids;
    // The entries are the voices from the emotions settings, in their listed order; null and
    // hidden ones are left out, so the result may be empty even when emotions exist.
    for (const auto& voice : settings->voiceAssets()) {
        if (voice && shownHere(voice->hideInCharacterEditor())) {
            ids.emplace_back(voice);
        }
    }
    return ids;
}

} // namespace dv::game
