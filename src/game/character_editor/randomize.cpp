// A random look of what a form offers: the randomize button of the editor, and the characters that actions spawn.

#include "core/collections/pooled.h"
#include "core/collections/random_choice.h"
#include "core/values/unmatched_case.h"
#include "game/character_editor/item_groups.h"
#include "game/characters/character.h"
#include "game/characters/character_save_data.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions/emotions_settings.h"
#include "game/emotions/voices.h"
#include "game/figures/figure.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_presence.h"
#include "game/figures/skin_templates.h"
#include "game/poses/character_runtime.h"

namespace dv::game {
namespace {

using Skins = std::vector<Handle<TovoSpineAnimationSkinAsset>>;
using Kind = IItemsToShow::Case;

/// Colours closer than this, as the sum of the red, green and blue differences, count as the same.
constexpr float COPY_COLOR_DISTANCE = 0.2f;

// Slots are matched by asset name, not by handle. An empty result means that this character has no
// such part, and callers then leave the group alone.
Handle<BodyPart> bodyPartFor(const SpineCharacter& character, const Handle<TovoSpineAnimationSkinPartsGroup>& group) {
    for (const Owned<BodyPart>& bodyPart : character.bodyParts()) {
        if (ByAssetName()(bodyPart->slot(), group)) {
            return bodyPart.handle();
        }
    }
    return {};
}

// A skin asset without skins is the choice of wearing nothing in its slot.
bool nonEmpty(const TovoSpineAnimationSkinAssetBase& skin) {
    return !skin.skins().empty();
}

bool passes(const Option<CharacterEditorFormData::SubGroupFilter>& filter, const TovoSpineAnimationSkinAsset& skin) {
    return !filter || filter->Passes(skin.subGroup());
}

/// What one run shares between its groups.
struct Run {
    // These are references into the caller's arguments and locals, so a Run must not outlive the
    // call to Randomize that builds it.
    SpineCharacter& character;
    TovoSpineAnimationInit& runtime;
    const ClothesCatalogue& catalogue;
    const GetCachedColorPalette& getCachedColorPalette;
    const ActiveClothing& activeClothing;
    ITemplatesCache& templatesCache;
    const TovoSpineConditions::IContainsSkinAsset& skinsPresent;

    bool conditionsHold(TovoSpineConditions::ConditionList conditions, bool useOrLogic) const {
        // No conditions means no restriction, whichever way the list would be combined.
        if (conditions.empty()) {
            return true;
        }
        // Built anew for each check, so that a group's conditions see the variables which earlier
        // groups of the same run have set.
        const TovoSpineConditions::Data data{.variables = runtime.variables(),
                                             .skinsPresent = skinsPresent,
                                             .animationNames =
                                                 TovoSpineConditions::IContainsPlayingAnimationNames::NoOp(),
                                             .animationController = &runtime.animationsController(),
                                             .templatesCache = &templatesCache};
        return TovoSpineConditions::CheckIfConditionsAreMet(conditions, data, true, useOrLogic);
    }

    /// The skin with this slot's colours drawn anew, and the figure's shared colours kept where it has them.
    void putOn(BodyPart& bodyPart, const Handle<TovoSpineAnimationSkinAsset>& skin) const {
        // Copied before SetSkin is called, because that call is also handed the runtime that owns
        // these choices.
        const PaletteChoices shared = runtime.activeSharedColorPalettes();
        bodyPart.SetSkin(skin, templatesCache,
                         {.setupSharedPalettes = &runtime,
                          .setupThisPalettes = true,
                          .maybeSharedPalettesToCopyFrom = &shared,
                          .overrideSamePalettes = false});
    }
};

/// Gives each palette the entry nearest to any of the colours, if one is near enough.
void copyColors(std::span<const Color> available,
                std::span<const std::pair<Handle<TovoAnimationColorsPalette>, TovoAnimationColorsPaletteIndex>> current,
                const std::function<void(const Handle<TovoAnimationColorsPalette>&,
                                         const TovoAnimationColorsPaletteIndex&)>& setter) {
    if (available.empty()) {
        return;
    }
    // Each palette is judged by itself. With red (1, 0, 0) available, an entry of (0.95, 0.05,
    // 0.05) is 0.15 away and is taken, while (0.9, 0.1, 0.1) is 0.3 away and is not. A palette
    // without a near entry keeps its present choice. Alpha plays no part.
    for (const auto& [palette, index] : current) {
        Option<TovoAnimationColorsPaletteIndex> best;
        float bestDistance = COPY_COLOR_DISTANCE;
        for (const auto& [entryIndex, entry] : palette->entriesPairsInSerializedOrder_slow()) {
            const Color c = entry->FirstNonTransparentColor();
            for (const Color& a : available) {
                const float distance = std::abs(c.r - a.r) + std::abs(c.g - a.g) + std::abs(c.b - a.b);
                // The comparison is strict, so of entries equally near the first in serialized
                // order wins, and a distance of exactly the limit is refused.
                if (distance < bestDistance) {
                    best = entryIndex;
                    bestDistance = distance;
                }
            }
        }
        if (best) {
            setter(palette, *best);
        }
    }
}

/// Makes the body part's colours, of its own and shared, those nearest to the colours of the other body part.
void copyColorsFrom(const Run& run, BodyPart& target, const BodyPart& source) {
    // Works in two rounds that do not mix: first the colours that belong to the parts themselves,
    // then the shared ones that the figure holds for the skins they wear.
    std::vector<Color> available;
    for (const auto& [palette, index] : source.palettes().value()) {
        if (const ColorEntry* entry = palette ? palette->Get(index) : nullptr) {
            available.push_back(entry->FirstNonTransparentColor());
        }
    }
    const PaletteChoices targetChoices = target.palettes().value();
    // A separate list, since SetPalette changes the target's choices while copyColors is still
    // walking them.
    const std::vector<std::pair<Handle<TovoAnimationColorsPalette>, TovoAnimationColorsPaletteIndex>> own(
        targetChoices.begin(), targetChoices.end());
    copyColors(available, own, [&](const auto& palette, const auto& index) { target.SetPalette(palette, index); });

    Pooled<Palettes> sourceShared;
    Pooled<Palettes> targetShared;
    if (const auto skin = source.skin().value()) {
        skin->GetSharedColorPalettes_CanHaveDuplicates(*sourceShared, run.templatesCache);
    }
    if (const auto skin = target.skin().value()) {
        skin->GetSharedColorPalettes_CanHaveDuplicates(*targetShared, run.templatesCache);
    }
    // The source's own colours are dropped here, so that shared palettes are compared with shared
    // colours alone.
    available.clear();
    std::vector<Handle<TovoAnimationColorsPalette>> seen;
    for (const auto& palette : *sourceShared) {
        // Skins may list a palette more than once. The target's list below needs no such test,
        // because a repeated palette is compared with the same colours and gets the same entry.
        if (Contains(seen, palette)) {
            continue;
        }
        seen.push_back(palette);
        if (const auto choice = run.runtime.GetSharedColorPalette(palette)) {
            if (const ColorEntry* entry = palette->Get(*choice)) {
                available.push_back(entry->FirstNonTransparentColor());
            }
        }
    }
    std::vector<std::pair<Handle<TovoAnimationColorsPalette>, TovoAnimationColorsPaletteIndex>> shared;
    for (const auto& palette : *targetShared) {
        // A palette for which the figure has no valid choice is left out, so this step changes
        // existing choices and adds none.
        if (const auto choice = run.runtime.GetSharedColorPalette(palette); choice && palette->Get(*choice)) {
            shared.emplace_back(palette, *choice);
        }
    }
    // The choice is stored on the figure and not on the body part, so other parts drawn with the
    // same palette change colour too.
    copyColors(available, shared,
               [&](const auto& palette, const auto& index) { run.runtime.SetSharedColorPalette(palette, index); });
}

/// Gives how many groups it used: 2 for a pair of skins, else 1.
int randomizeSkin(const Run& run, const IItemsToShow::SkinPartsGroup& group,
                  std::span<const Owned<IItemsToShow>> groups, std::size_t i) {
    // Returning early in this method leaves the part with the random default that Randomize gave
    // it beforehand.
    if (!run.conditionsHold(group.conditionsForRandomizing(), group.useOrLogicForRandomizing())) {
        return 1;
    }
    const Skins* list = run.catalogue.allSkinItemsByGroup.find(group.group());
    const Handle<BodyPart> bodyPart = bodyPartFor(run.character, group.group());
    if (!list || !bodyPart) {
        return 1;
    }
    // A failed chance ends the draw just when the list has an empty skin, meaning the slot may be
    // bare. Where it has none, the draw goes on whatever the chance said. Hidden skins still count
    // in this test, as they are removed further down.
    if (!group.chanceToRandomizeNonEmpty().checkRandomChance() &&
        std::ranges::any_of(*list, [](const auto& skin) { return skin && !nonEmpty(*skin); })) {
        return 1;
    }
    Skins working;
    // Removing null entries here is what lets `candidatesOf` use each skin without testing it.
    std::ranges::copy_if(*list, std::back_inserter(working),
                         [](const auto& skin) { return skin && !skin->hideInCharacterEditor(); });
    const auto candidatesOf = [](const Skins& skins, const IItemsToShow::SkinPartsGroup& of) {
        Skins candidates;
        std::ranges::copy_if(skins, std::back_inserter(candidates),
                             [&](const auto& skin) { return passes(of.subGroup(), *skin) && nonEmpty(*skin); });
        return candidates;
    };

    const auto* next = i + 1 < groups.size() && groups[i + 1]->kind() == Kind::SkinPartsGroup
                           ? static_cast<const IItemsToShow::SkinPartsGroup*>(groups[i + 1].get())
                           : nullptr;
    const Skins* nextList = next ? run.catalogue.allSkinItemsByGroup.find(next->group()) : nullptr;
    const Handle<BodyPart> nextBodyPart = next ? bodyPartFor(run.character, next->group()) : Handle<BodyPart>();
    // When a pair is drawn, this group's conditions and chance decide for both: those of the next
    // group are not looked at. If the next group has no list or the character lacks its part, the
    // group is drawn alone below.
    if (group.preferToBeUsedWithNextGroupTogether() && nextList && nextBodyPart) {
        // The second list loses its hidden skins too, or a hidden skin could be given, and the pairs would shift.
        Skins nextWorking;
        std::ranges::copy_if(*nextList, std::back_inserter(nextWorking),
                             [](const auto& skin) { return skin && !skin->hideInCharacterEditor(); });
        const Skins first = candidatesOf(working, group);
        const Skins second = candidatesOf(nextWorking, *next);
        std::vector<std::pair<Handle<TovoSpineAnimationSkinAsset>, Handle<TovoSpineAnimationSkinAsset>>> pairs;
        // Skins are paired by their position among the candidates, so the two lists must be kept
        // in matching order. The surplus of the longer one is dropped: 5 and 3 candidates give 3
        // pairs.
        for (std::size_t k = 0; k < std::min(first.size(), second.size()); ++k) {
            pairs.emplace_back(first[k], second[k]);
        }
        // A pair weighs the sum of its halves, so weights of 1 and 3 make it four times as likely
        // as a pair weighing 1.
        const auto pair = RandomWeightedSafe(
            pairs, [](const auto& p) { return p.first->weightToRandomize() + p.second->weightToRandomize(); });
        if (!pair) {
            Log::Error(format("Failed to randomize skin for {} and {}", assetNameOr(group.group(), "null"),
                              assetNameOr(next->group(), "null")));
            // One group is reported as used, so the next one still gets its own turn.
            return 1;
        }
        run.putOn(*bodyPart, pair->first);
        // Read after the first skin is on, so that these are the colours just drawn for it; the
        // second skin copies them and the halves match.
        const PaletteChoices firstColors = bodyPart->palettes().value();
        nextBodyPart->SetSkin(pair->second, run.templatesCache,
                              {.setupSharedPalettes = nullptr,
                               .setupThisPalettes = true,
                               .maybeThisPalettesToCopyFrom = &firstColors,
                               .overrideSamePalettes = false});
        // The caller then steps over the next group. Giving it a turn of its own would replace the
        // second half of the pair.
        return 2;
    }

    const auto chosen =
        RandomWeightedSafe(candidatesOf(working, group), [](const auto& skin) { return skin->weightToRandomize(); });
    if (!chosen) {
        return 1;
    }
    run.putOn(*bodyPart, *chosen);
    if (const auto from = group.tryToCopyColorFrom()) {
        // The colours drawn by `putOn` are now pulled towards those of the source as it looks at
        // this moment. A source whose group comes later in the walk still shows its default here
        // and may be redrawn afterwards.
        if (const Handle<BodyPart> source = bodyPartFor(run.character, *from)) {
            copyColorsFrom(run, *bodyPart, *source);
        }
    }
    return 1;
}

void randomizeClothing(const Run& run, const IItemsToShow::ClothingGroup& group) {
    // The chance is rolled before the conditions are checked, so a group uses up a random draw
    // even when its conditions fail.
    if (!group.chanceToRandomize().checkRandomChance() ||
        !run.conditionsHold(group.conditionsForRandomizing(), group.useOrLogicForRandomizing())) {
        return;
    }
    std::vector<Handle<ClothingLibrarySingleSpineAsset>> members;
    Handle<ClothingSupport> support;
    // Fills both the garments and the clothing support of the slot; on false neither is used and
    // the slot keeps what it wears.
    if (!group.CollectAllItemsThatBelongInThisGroup(run.catalogue, run.activeClothing, members, support)) {
        return;
    }
    // Also removes garments without an asset, since the weights below are read through it.
    std::erase_if(members,
                  [](const auto& garment) { return !garment->asset() || garment->asset()->hideInCharacterEditor(); });
    // RandomWeighted gives an element and not an Option, so it must not be reached with an empty
    // list.
    if (members.empty()) {
        return;
    }
    const auto chosen =
        RandomWeighted(members, [](const auto& garment) { return garment->asset()->weightToRandomize(); });
    Pooled<Palettes> palettes;
    chosen->AllPalettes_canHaveDuplicates(*palettes, run.templatesCache);
    PaletteChoices colors;
    for (const auto& palette : *palettes) {
        // The colours come from the caller's function, asked by group and palette, and are not
        // drawn here. A palette listed twice simply sets the same key again.
        colors.set(palette, run.getCachedColorPalette(group.group(), palette));
    }
    support->SetState(EquipState{chosen, std::move(colors), 0}, group.group() ? group.group()->name() : "");
}

void randomizeMultiSlot(const Run& run, const IItemsToShow::ClothingMultiSlotGroup& group) {
    if (!group.chanceToRandomize().checkRandomChance() ||
        !run.conditionsHold(group.conditionsForRandomizing(), group.useOrLogicForRandomizing())) {
        return;
    }
    std::vector<Handle<ClothingLibrarySpineMultiSlotAsset>> members;
    group.CollectAllItemsThatBelongInThisGroup(run.catalogue, members);
    // One hidden skin is enough to rule out the whole garment, since its parts are put on
    // together.
    std::erase_if(members, [](const auto& garment) {
        return std::ranges::any_of(garment->assets(),
                                   [](const auto& skin) { return skin && skin->hideInCharacterEditor(); });
    });
    if (members.empty()) {
        return;
    }
    const auto chosen = RandomWeighted(members, [](const auto& garment) {
        float weight = 0;
        for (const auto& skin : garment->assets()) {
            // The weights of the parts add up and a missing part counts nothing: 1, none and 2
            // make 3.
            weight += skin ? skin->weightToRandomize() : 0;
        }
        return weight;
    });
    // One set of colours serves all parts of the garment. A palette used by two parts may be drawn
    // twice, but the last draw replaces the first before anything is put on, so the parts agree.
    PaletteChoices colors;
    Pooled<Palettes> palettes;
    for (const auto& skin : chosen->assets()) {
        if (!skin) {
            continue;
        }
        palettes->clear();
        skin->GetThisSlotColorPalettes_CanHaveDuplicates(*palettes, run.templatesCache);
        for (const auto& palette : *palettes) {
            colors.set(palette, palette->randomEntryOrDefaultIdx());
        }
    }
    const auto& parts = chosen->assets();
    // The index matters beyond the loop: it is stored in the equip state to tell which part of the
    // garment a slot wears.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Handle<ClothingSupport>* support =
            parts[k] && parts[k]->hasGroup() ? run.activeClothing.find(parts[k]->group()) : nullptr;
        // A part with no skin, no group or no slot on this character is passed over, and the
        // others are still put on.
        if (!support || !*support) {
            continue;
        }
        const Option<EquipState> worn = (*support)->equippedClothing();
        const bool wearsThisPart = worn && worn->clothingAsset == Handle<ClothingLibraryAssetSpineBase>(chosen) &&
                                   worn->equippedSkinAssetIdx == static_cast<int>(k);
        (*support)->SetState(wearsThisPart ? Option<EquipState>()
                                           : Some(EquipState{chosen, colors, static_cast<int>(k)}),
                             "char editor");
    }
}

void randomizeVoice(const Run& run, const IItemsToShow::Emotions& group) {
    Handle<SpineCharacterEmotionsSettings> settings;
    Handle<SpineCharacterInit> emotions;
    if (!group.CollectAllItemsThatBelongInThisGroup(run.character, settings, emotions)) {
        return;
    }
    std::vector<Handle<SpineCharacterVoicesAsset>> voices;
    std::ranges::copy_if(settings->voiceAssets(), std::back_inserter(voices),
                         [](const auto& voice) { return voice && !voice->hideInCharacterEditor(); });
    // With no voice left to choose from, the character keeps the one it has.
    if (const auto voice = RandomItemSafe(voices)) {
        emotions->voiceAsset.setValue(*voice);
    }
}

/// Gives how many groups it used.
int randomizeGroup(const Run& run, std::span<const Owned<IItemsToShow>> groups, std::size_t i) {
    // Randomize has already refused a null entry at `i`, so it can be dereferenced here.
    const IItemsToShow& group = *groups[i];
    switch (group.kind()) {
    case Kind::BoolVariable: {
        const auto& variable = static_cast<const IItemsToShow::BoolVariable&>(group);
        if (!variable.hideInCharacterEditor()) {
            // The result of the roll is written either way, so a variable that was true can become
            // false.
            run.character.SetBool(variable.boolVar().asset, variable.chanceToRandomizeTrue().checkRandomChance());
        }
        return 1;
    }
    case Kind::ClothingGroup:
        randomizeClothing(run, static_cast<const IItemsToShow::ClothingGroup&>(group));
        return 1;
    case Kind::ClothingMultiSlotGroup:
        randomizeMultiSlot(run, static_cast<const IItemsToShow::ClothingMultiSlotGroup&>(group));
        return 1;
    case Kind::Emotions:
        randomizeVoice(run, static_cast<const IItemsToShow::Emotions&>(group));
        return 1;
    case Kind::EnumVariable: {
        const auto& variable = static_cast<const IItemsToShow::EnumVariable&>(group);
        // Each group stands for one case of an enum: if the roll succeeds that case is set,
        // otherwise the enum stays as it is.
        if (variable.chanceToRandomize().checkRandomChance() && !variable.hideInCharacterEditor()) {
            run.character.SetEnum(variable.enumCase().enumCase());
        }
        return 1;
    }
    case Kind::OtherCharacterForm:
        // Nothing is drawn for this kind, but it counts as one group so that the walk moves on.
        return 1;
    case Kind::SkinPartsGroup:
        return randomizeSkin(run, static_cast<const IItemsToShow::SkinPartsGroup&>(group), groups, i);
    case Kind::Slider: {
        const auto& slider = static_cast<const IItemsToShow::Slider&>(group);
        run.runtime.SetFloat(slider.variable(), rng().range(slider.min(), slider.max()));
        return 1;
    }
    }
    // Every handled kind returns above. The exception is caught in Randomize, which logs it and
    // goes on with the next group.
    throw UnmatchedCase(group.kind());
}

} // namespace

// Works from the general to the particular: reset the look, give every part a random default, then
// let the form's groups draw over it in the order of the categories. A group that is skipped or
// fails therefore leaves a default behind and not the previous look.
void CharacterEditorFormData::Randomize(SpineCharacter& spineCharacterInstance, const ClothesCatalogue& clothesSettings,
                                        const GetCachedColorPalette& getCachedColorPalette,
                                        const ActiveClothing& activeClothing, const Object* logContext,
                                        ITemplatesCache& templatesCache) const {
    TovoSpineAnimationInit& runtime = spineCharacterInstance.animationInit();
    runtime.ClearSharedColorPalettes();
    // The present variables are copied out, because applying the empty record below resets the
    // state they are read from. They are set again right after it.
    const std::vector<Handle<TovoSpineBoolAsset>> bools(runtime.getBools().begin(), runtime.getBools().end());
    const std::vector<Handle<TovoSpineEnumCaseAsset>> enums = runtime.getEnums();

    spineCharacterInstance.SetStateFromSave(CharacterSaveDataResolved(), {.gameplayArgs = nullptr,
                                                                          .applyJustAppearanceProperties = true,
                                                                          .addCustomizableEnums = false,
                                                                          .setPregnancy = true});
    for (const auto& variable : bools) {
        runtime.SetBool(variable, true);
    }
    for (const auto& value : enums) {
        runtime.SetEnum(value);
    }
    // The empty record chooses no colours, while one read from a file gives the skins that every character wears
    // (its skin itself) a colour when it names none: without that the character would stand there white.
    Palettes worn;
    for (const auto& skin : spineCharacterInstance.characterAnimation().skinsToApplyByDefault()) {
        if (skin) {
            skin->GetSharedColorPalettes_CanHaveDuplicates(worn, templatesCache);
        }
    }
    for (const auto& palette : worn) {
        // Palettes that already have a colour are left alone, which also covers one listed twice:
        // it has its colour by the second time.
        if (palette && !runtime.GetSharedColorPalette(palette)) {
            runtime.SetSharedColorPalette(palette, palette->randomEntryOrDefaultIdx());
        }
    }

    const TovoSpineConditions::SampleFromDictionary skinsPresent(runtime.activeSkins());
    // This has to come before the walk over the groups, since it would overwrite whatever they
    // choose. It also covers parts that no group mentions.
    for (const Owned<BodyPart>& bodyPart : spineCharacterInstance.bodyParts()) {
        bodyPart->SetRandomDefault(templatesCache);
        if (bodyPart->clothing()) {
            bodyPart->clothing()->SetRandomDefault(templatesCache);
        }
    }

    // The fields are filled by position, so this list must follow the order in which Run declares
    // them.
    const Run run{spineCharacterInstance, runtime,        clothesSettings, getCachedColorPalette,
                  activeClothing,         templatesCache, skinsPresent};
    for (const CategoryData* category : CreateCategoriesArray()) {
        if (category->hideInCharacterEditor()) {
            continue;
        }
        for (const SubCategoryData& subCategory : category->subCategories()) {
            if (subCategory.hideInCharacterEditor()) {
                continue;
            }
            const std::span<const Owned<IItemsToShow>> groups = subCategory.groupFilter();
            // The step is not in the loop's head because a group may use up its neighbour: a pair
            // of skins at 0 and 1 reports 2, and the walk goes on at 2.
            for (std::size_t i = 0; i < groups.size();) {
                // Stays 1 when the group throws, so that the walk gets past it; with 0 the loop
                // would try the same group for ever.
                int used = 1;
                try {
                    if (!groups[i]) {
                        // Thrown so that an empty entry is logged with its index and labels in the
                        // same way as any other failure.
                        throw UnmatchedCase(std::string("null"));
                    }
                    used = randomizeGroup(run, groups, i);
                } catch (const std::exception&) {
                    Log::Error(format("Failed to randomize filter {} in {} in {}. See next exception.", i,
                                      subCategory.label(), category->label()),
                               logContext);
                    Log::Exception(std::current_exception());
                }
                i += used;
            }
        }
    }
    // Marks the skins as changed; this method does not run an update of the character itself.
    spineCharacterInstance.skinsAreDirty = true;
}

} // namespace dv::game
