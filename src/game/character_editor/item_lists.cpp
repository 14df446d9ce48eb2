/*
 * Builds the sorted item buttons for the character editor's current sub category. `MakeItemList`
 * walks the groups of the sub category and gives each to a short-lived `Lister`, which switches on
 * the group's kind and turns its members into buttons. The handlers of those buttons share one
 * `ListCore`, which holds the context by reference, so the context must outlive them. Button
 * states are derived from the character or its instance and worked out again after changes, not
 * set by the clicks. A garment or skin group can take in the group after it by advancing the
 * caller's index. A slider group makes no button and fills `showSlider` in the context instead.
 */
#include "game/character_editor/item_lists.h"

#include "core/reactive/to_rx_val.h"
#include "game/character_editor/history.h"
#include "game/character_editor/item_groups.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/emotions/emotions_settings.h"
#include "game/emotions/interactions_controller.h"
#include "game/emotions/voices.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_assets.h"
#include "game/figures/skin_templates.h"
#include "game/poses/character_runtime.h"
#include "services/analytics/analytics.h"

namespace dv::game {

using StateOverride = kit::UIButton::StateOverride;
using Palettes = ITovoSpineAnimationSkinNonSerializeReference::Palettes;

std::string ItemButtonData::ToString() const {
    return format("ItemButtonData(id: {}, sortingIndex: {}, onlyForEditor: {}, showColorableIcon: {})", id.ToString(),
                  sortingIndex, onlyForEditor, showColorableIcon);
}

// The sort has to be stable: items with equal indices keep the order in which they were listed,
// and the alternation of two staggered groups lives in that order alone.
void SortItemButtons(std::vector<ItemButtonDataPtr>& items) {
    std::ranges::stable_sort(items, {}, [](const ItemButtonDataPtr& item) { return item->sortingIndex; });
}

namespace {

/// What the buttons of one listing share, for as long as they last.
struct ListCore {
    using Blacklist = std::vector<Handle<TovoAnimationColorsPalette>>;

    // A reference, not a copy: a click handler reads the context as it is at the time of the
    // click. The buttons hold this core by shared pointer, but that does not keep the context
    // itself alive.
    CharacterEditorItemListContext& ctx;

    // Dereferenced without a check, here and for the templates cache, so both must be set in the
    // context before a listing starts.
    SpineCharacter& character() const { return *ctx.spineCharacter; }
    ITemplatesCache& templatesCache() const { return *ctx.templatesCache; }

    void SetAsSeen(const CharacterEditorItemId& id) const { SeenItems::SetAsSeen(ctx.seenItems, id); }

    // Without a sub category the tab is sent as an empty string, so the event has the same two
    // keys either way.
    void LogItemClickAnalyticsEvent(const std::string& item) const {
        services::Analytics::instance().LogEvent(
            "ce_item_click", {{"tab", ctx.subCat ? ctx.subCat->analyticsName() : std::string()}, {"item", item}});
    }

    // Lets the player hear the current voice through a short emotion. Nothing happens when the
    // character has no emotions or the context names no emotion for testing.
    void Emote() const {
        if (const auto emotions = character().emotions(); emotions && ctx.emotionForTestingVoice) {
            emotions->PlayTemporaryEmotion(ctx.emotionForTestingVoice);
        }
    }

    // Opens an undo step. It has to run before the character is touched, since `RecordAfterChange`
    // closes the step with the state that the character has by then.
    void RecordBeforeChange() const { ctx.history->RecordBeforeChange(ctx.instance.formData); }
    void RecordAfterChange() const {
        ctx.history->RecordAfterChange(ctx.instance.formData, character(), None, templatesCache());
    }
    /// One undo step around `change`.
    template <class F>
    void Recorded(F change) const {
        // `change` runs synchronously between the two records, so whatever it does to the
        // character, be it one call or several, falls into a single step.
        RecordBeforeChange();
        change();
        RecordAfterChange();
    }

    // Replaces the selection as a whole. The blacklist travels with the item, so the palettes to
    // hide are those of the group that listed the selected item and not those of an earlier
    // selection.
    void Select(SelectedItemUnion item, Blacklist blacklist) const {
        ctx.selectedItemRx.setValue(Some(SelectedItem{std::move(item), std::move(blacklist)}));
    }
};

/// One call of `AddFilteredItems`: the shared pieces of the items it makes.
class Lister {
public:
    // `filterIdx` is kept twice: as a reference, through which a staggered group tells the
    // caller's loop to skip ahead, and as a copy that keeps the starting value for the sorting
    // indices.
    Lister(std::vector<ItemButtonDataPtr>& items, int& filterIdx, CharacterEditorItemListContext& ctx,
           const ITracker& tracker)
        : core(std::make_shared<const ListCore>(ListCore{ctx})),
          _items(items),
          _filterIdx(filterIdx),
          _filterIdxCopy(filterIdx),
          _tracker(tracker) {}

    // Picks the method by `kind()` and casts without a check, so a group's kind must match its
    // real type. The item methods may add any number of buttons, including none. A null group
    // throws.
    void Add(const IItemsToShow* group) {
        if (!group) {
            throw UnmatchedCase(group);
        }
        // No default case, so that a compiler can warn when a new kind is added to the enum and
        // not handled here.
        switch (group->kind()) {
        case IItemsToShow::Case::BoolVariable:
            return BoolVariable(static_cast<const IItemsToShow::BoolVariable&>(*group));
        case IItemsToShow::Case::ClothingGroup:
            return ClothingFilter(static_cast<const IItemsToShow::ClothingGroup&>(*group));
        case IItemsToShow::Case::ClothingMultiSlotGroup:
            return ClothingMultiSlotGroup(static_cast<const IItemsToShow::ClothingMultiSlotGroup&>(*group));
        case IItemsToShow::Case::Emotions:
            return Voice(static_cast<const IItemsToShow::Emotions&>(*group));
        case IItemsToShow::Case::EnumVariable:
            return EnumVariable(static_cast<const IItemsToShow::EnumVariable&>(*group));
        case IItemsToShow::Case::OtherCharacterForm:
            return OtherCharacterForm(static_cast<const IItemsToShow::OtherCharacterForm&>(*group));
        case IItemsToShow::Case::SkinPartsGroup:
            return SkinPartsGroup(static_cast<const IItemsToShow::SkinPartsGroup&>(*group));
        case IItemsToShow::Case::Slider:
            return Slider(static_cast<const IItemsToShow::Slider&>(*group));
        }
        // Reached only when `kind()` holds a value outside the cases above, since each of them
        // returns.
        throw UnmatchedCase(group->kind());
    }

private:
    using Blacklist = std::vector<Handle<TovoAnimationColorsPalette>>;

    // Gives a function that a button calls later, with the delay fixed now but the window read at
    // the time of the call. An empty window gives no delay and stays empty; a filled one is set to
    // the delay again by each call, so it is not used up by the first button.
    std::function<Option<float>()> ShouldPlayAppearAnimationDelay() const {
        return
            [window = core->ctx.shouldPlayAppearAnimation, delay = core->ctx.appearAnimationDelay]() -> Option<float> {
                if (!*window) {
                    return None;
                }
                *window = Some(delay);
                return Some(delay);
            };
    }

    /// Worked out now and again after every applied edit.
    template <class F>
    auto AfterEveryChange(F compute) const {
        // `compute` outlives this `Lister`, so it must capture what it needs by value and not
        // refer to the `Lister` or to locals of the method that made it.
        return ToRxVal(core->ctx.anythingChangedObs, std::move(compute));
    }
    template <class F>
    RxVal<Option<StateOverride>> OverrideWhile(StateOverride state, F condition) const {
        // No override while the condition fails, which leaves the button its normal look. The same
        // helper serves `Alternative` on main buttons and `Disabled` on unequip buttons, the
        // latter with the condition negated.
        return AfterEveryChange([state, condition]() -> Option<StateOverride> {
            return condition() ? Some(state) : Option<StateOverride>();
        });
    }
    template <class F>
    RxVal<ItemButtonState> StateWhile(F condition) const {
        // The selected state is copied out of the context now, so a later change of
        // `selectedState` there does not reach a list that is already built.
        return AfterEveryChange([selected = core->ctx.selectedState, condition] {
            return condition() ? selected : ItemButtonState::Regular;
        });
    }
    /// Runs now, and after every applied edit while the list lasts.
    template <class F>
    void Recalculate(F recalculate) const {
        // The direct call sets up the selection and the seen mark for what is worn when the list
        // opens; the subscription repeats it for later edits. The subscription is tied to the
        // tracker, so it ends with the list and not with this object, and `recalculate` is copied
        // into it.
        recalculate();
        core->ctx.anythingChangedObs.Subscribe(_tracker, [recalculate] { recalculate(); });
    }

    // The button that hides an item from players or shows it again. Players get none: it exists
    // only inside the authoring tool. `markForms` is for flags that need the forms marked as
    // dirty; voices pass false.
    Option<ItemButtonClick> ExcludeButton(std::function<void()> toggle, bool markForms) const {
        if (!InsideAuthoringTool()) {
            return None;
        }
        // The flag is flipped first and `forceUpdate` is pushed last, so that a list rebuilt in
        // answer to it sees the new flag. The context is captured by address, as the core holds
        // only a reference to it.
        return Some(ItemButtonClick{[toggle, markForms, ctx = &core->ctx] {
                                        toggle();
                                        if (markForms) {
                                            for (const auto& form : ctx->formDatas) {
                                                form.formData->SetDirtyForAllRelatedObjects();
                                            }
                                        }
                                        ctx->forceUpdate.Push(Unit());
                                    },
                                    RxVal<Option<StateOverride>>()});
    }

    // The one place where buttons enter the list. It fills in the appear delay and the seen items,
    // so callers leave both out. The returned reference points at the shared object and not into
    // the vector, so it stays valid when more items are added.
    ItemButtonData& Push(ItemButtonData data) {
        data.shouldPlayAppearAnimationDelay = ShouldPlayAppearAnimationDelay();
        data.seenItems = core->ctx.seenItems.rx();
        auto item = std::make_shared<ItemButtonData>(std::move(data));
        _items.push_back(item);
        return *item;
    }

    // One entry leaves nothing to choose, so a colours marker needs at least two. A null palette
    // gives false instead of being read.
    static bool HasChoice(const Handle<TovoAnimationColorsPalette>& palette) {
        return palette && palette->entriesCount() >= 2;
    }

    // Bools and enums

    void BoolVariable(const IItemsToShow::BoolVariable& group) {
        // A hidden bool is still listed inside the authoring tool, where its exclude button is the
        // way to show it again.
        if (group.hideInCharacterEditor() && !InsideAuthoringTool()) {
            return;
        }
        const Handle<TovoSpineBoolAsset> asset = group.boolVar().asset;
        const CharacterEditorItemId id(asset);
        const RxVal<CharacterEditorBools> bools = core->ctx.instance.bools;
        // A bool that is on when the list is made counts as seen at once, so that the player's
        // present look does not show as new.
        if (bools.value().contains(asset)) {
            core->SetAsSeen(id);
        }
        const Handle<SpineCharacter> sc = core->ctx.spineCharacter;
        // The highlight follows the character's own variables and is worked out when they change.
        // The `Alternative` look below follows the editor's set of bools instead, so the two have
        // different sources.
        auto state = ToRxVal(sc->animationInit().variables().variablesChanged(),
                             [sc, asset, selected = core->ctx.selectedState] {
                                 return sc->GetBool(asset) ? selected : ItemButtonState::Regular;
                             });
        const RxVal<bool> isOn = bools.Map([asset](const CharacterEditorBools& set) { return set.contains(asset); });
        Push({.button = {[core = core, asset, sc] {
                             core->LogItemClickAnalyticsEvent(asset->address());
                             // The value is read at the click and not when the list is made, so a
                             // second click on the same button turns the bool off again.
                             core->Recorded([&] { sc->SetBool(asset, !sc->GetBool(asset)); });
                         },
                         isOn.Map([](bool on) { return on ? Some(StateOverride::Alternative) : None; })},
              .state = state,
              .onlyForEditor = group.hideInCharacterEditor(),
              .previewData = group.itemPreviewData(),
              .applyToPreview = [asset](SpineCharacter& preview) { preview.SetBool(asset, true); },
              .sortingIndex = CharacterEditorSortingIndex::BoolVariable(_filterIdxCopy, group.hideInCharacterEditor()),
              .id = id,
              .unEquipButton = Some(ItemButtonClick{
                  [core = core, asset, id, sc] {
                      // Unlike the main button this sets false outright and does not toggle, so
                      // using it on a bool that is already off leaves it off.
                      core->SetAsSeen(id);
                      core->Recorded([&] { sc->SetBool(asset, false); });
                  },
                  isOn.Map([](bool on) { return on ? Option<StateOverride>() : Some(StateOverride::Disabled); })}),
              .excludeButton = ExcludeButton(
                  [group = Handle<IItemsToShow::BoolVariable>(const_cast<IItemsToShow::BoolVariable*>(&group))] {
                      // The flag belongs to the authored group, which reaches this method as
                      // const; hence the cast in the capture above. Each click flips it, so a
                      // second click undoes the first.
                      group->setHideInCharacterEditor(!group->hideInCharacterEditor());
                  },
                  true)});
    }

    void EnumVariable(const IItemsToShow::EnumVariable& group) {
        if (group.hideInCharacterEditor() && !InsideAuthoringTool()) {
            return;
        }
        const TovoSpineEnumCase enumCase = group.enumCase();
        const Handle<TovoSpineEnumCaseAsset> asset = enumCase.enumCase();
        const CharacterEditorItemId id(asset);
        const RxVal<CharacterEditorEnums> enums = core->ctx.instance.enums;
        // The instance maps each enum type to its current case, so this looks through the values
        // for the button's own case. With two types set to A and B, the buttons of A and of B are
        // both current, and any third case is not.
        const auto isCurrent = [enums, asset] {
            for (const auto& [type, current] : enums.value()) {
                if (current == asset) {
                    return true;
                }
            }
            return false;
        };
        // Runs again after edits, so a case that becomes current by another route than its own
        // button is marked as seen too.
        Recalculate([core = core, isCurrent, id] {
            if (isCurrent()) {
                core->SetAsSeen(id);
            }
        });
        const Handle<SpineCharacter> sc = core->ctx.spineCharacter;
        Push({.button = {[core = core, asset, id, sc] {
                             core->LogItemClickAnalyticsEvent(asset->address());
                             // The step is opened before `SetEnum` and closed right after it. The
                             // seen mark in between belongs to the seen items and not to the
                             // character.
                             core->RecordBeforeChange();
                             core->SetAsSeen(id);
                             sc->SetEnum(asset);
                             core->RecordAfterChange();
                         },
                         OverrideWhile(StateOverride::Alternative, isCurrent)},
              .state = AfterEveryChange([sc, enumCase, selected = core->ctx.selectedState] {
                  // Looks up the case now set for this enum type. A type with no entry gives null,
                  // which shows as `Regular` and is not an error.
                  const auto* current = sc->animationInit().variables().GetEnumState_Unsafe().find(enumCase.enumType());
                  return current && *current == enumCase.enumCase() ? selected : ItemButtonState::Regular;
              }),
              .onlyForEditor = group.hideInCharacterEditor(),
              .previewData = group.itemPreviewData(),
              .applyToPreview = [asset](SpineCharacter& preview) { preview.SetEnum(asset); },
              .sortingIndex = CharacterEditorSortingIndex::EnumVariable(_filterIdxCopy, group.hideInCharacterEditor()),
              .id = id,
              .excludeButton = ExcludeButton(
                  [group = Handle<IItemsToShow::EnumVariable>(const_cast<IItemsToShow::EnumVariable*>(&group))] {
                      group->setHideInCharacterEditor(!group->hideInCharacterEditor());
                  },
                  true)});
    }

    // Single garments

    /// The members of a clothing group that pass its sub-group filter, with its support; none when it lists nothing.
    struct ClothingMembers {
        // Kept beside the items so that in a staggered listing each garment is still filtered and
        // added under its own group's settings, not under those of the group that was listed
        // first.
        const IItemsToShow::ClothingGroup* group;
        std::vector<Handle<ClothingLibrarySingleSpineAsset>> items;
        Handle<ClothingSupport> support;
    };
    // None means that the group's collector returned false. That differs from a group with an
    // empty item list, which still counts as present and can be staggered with its neighbour.
    Option<ClothingMembers> CollectClothing(const IItemsToShow::ClothingGroup& group) const {
        ClothingMembers members{&group, {}, {}};
        if (!group.CollectAllItemsThatBelongInThisGroup(*core->ctx.clothesSettings, core->ctx.instance.activeClothing,
                                                        members.items, members.support)) {
            return None;
        }
        return Some(std::move(members));
    }
    static bool PassesSubGroup(const IItemsToShow::ClothingGroup& group,
                               const Handle<ClothingLibrarySingleSpineAsset>& item) {
        // Without a filter everything passes. With one, a garment that has no asset fails, because
        // there is no sub group to test.
        const auto& filter = group.subGroup();
        return !filter || (item->asset() && filter->Passes(item->asset()->subGroup()));
    }

    // Lists one clothing group, or two of them in turn when the group asks for it and the group
    // after it is a clothing group too. If this group lists nothing it returns before looking
    // ahead, and the next group is then listed on its own turn.
    void ClothingFilter(const IItemsToShow::ClothingGroup& group) {
        const Option<ClothingMembers> these = CollectClothing(group);
        if (!these) {
            return;
        }
        const auto groups = core->ctx.subCat ? core->ctx.subCat->groupFilter() : std::span<const Owned<IItemsToShow>>();
        Option<ClothingMembers> next;
        // The sum is compared with the group count before indexing, so the last group has no
        // successor and is listed alone. The same holds without a sub category, where the span is
        // empty.
        if (group.staggerNextGroupItemsTogetherWithThis() && _filterIdx + 1 < int(groups.size())) {
            const IItemsToShow* following = groups[std::size_t(_filterIdx + 1)].get();
            if (following && following->kind() == IItemsToShow::Case::ClothingGroup) {
                // May still give None. The group is then listed alone, and the index is not
                // advanced.
                next = CollectClothing(static_cast<const IItemsToShow::ClothingGroup&>(*following));
            }
        }
        if (!next) {
            for (const auto& item : these->items) {
                if (PassesSubGroup(group, item)) {
                    AddSingleClothingAsset(item, these->support, group);
                }
            }
            return;
        }
        // Runs to the longer of the two lists, so the rest of it follows once the shorter one is
        // used up. With garments A0, A1, A2 and B0 the order is A0, B0, A1, A2.
        const std::size_t count = std::max(these->items.size(), next->items.size());
        for (std::size_t k = 0; k < count; ++k) {
            for (const ClothingMembers* members : {&*these, static_cast<const ClothingMembers*>(&*next)}) {
                // Positions are counted before the sub-group filter, so a garment that fails
                // leaves its turn empty and does not pull the later ones forward. If A1 fails, A0,
                // B0, B1 follow each other.
                if (k < members->items.size() && PassesSubGroup(*members->group, members->items[k])) {
                    AddSingleClothingAsset(members->items[k], members->support, *members->group);
                }
            }
        }
        // The next group has been listed here, so the caller must not list it again. If this was
        // group 2, the index becomes 3 and the loop's own increment goes on to group 4.
        ++_filterIdx;
    }

    // Makes the button of one garment. A click puts it on or, if it is already worn, takes it off,
    // unless the group forbids that; such a group also gets no unequip button.
    void AddSingleClothingAsset(const Handle<ClothingLibrarySingleSpineAsset>& c, const Handle<ClothingSupport>& s,
                                const IItemsToShow::ClothingGroup& group) {
        const CharacterEditorItemId id(c);
        const bool preventDeEquip = group.preventFromDeEquipping();
        const Blacklist blacklist(group.hideSharedPalettes().begin(), group.hideSharedPalettes().end());
        // Asks the support each time, so the answer stays right when the garment is changed by
        // another button. The handle is converted to the base type because that is what the worn
        // state holds.
        const auto wears = [s, c] {
            const Option<EquipState> worn = s->equippedClothing();
            return worn && worn->clothingAsset == Handle<ClothingLibraryAssetSpineBase>(c);
        };
        const auto select = [core = core, c, s, blacklist] { core->Select(ClothesEntrySimple{c, s}, blacklist); };
        // Whatever is worn becomes the selection, when the list opens and after later edits, so
        // the selection follows the garment and not just the clicks. A garment that is not worn
        // leaves the selection alone.
        Recalculate([core = core, wears, select, id] {
            if (wears()) {
                select();
                core->SetAsSeen(id);
            }
        });

        const Handle<SpineCharacter> sc = core->ctx.spineCharacter;
        const auto regularClick = [core = core, c, s, sc, id, wears, select, preventDeEquip] {
            core->LogItemClickAnalyticsEvent(c->address());
            core->RecordBeforeChange();
            if (wears()) {
                if (!preventDeEquip) {
                    s->SetState(None, "char editor");
                }
            } else {
                // Before the garment goes on, a garment whose overridden slots include this one's
                // group is taken off. This runs inside the open undo step, so one undo covers both
                // the removal and the new garment.
                for (const auto& part : sc->bodyParts()) {
                    const Handle<ClothingSupport> other = part->clothing();
                    if (other && other->equippedClothing() &&
                        std::ranges::find(other->overridesSlots(), c->asset() ? c->asset()->group() : nullptr) !=
                            other->overridesSlots().end()) {
                        other->SetState(None, part->name());
                    }
                }
                core->SetAsSeen(id);
                // Each palette of the garment in the colour last chosen for it.
                Palettes palettes;
                // A palette can turn up twice. That does no harm here, because the choice is
                // looked up by garment and palette and so is the same both times.
                c->AllPalettes_canHaveDuplicates(palettes, core->templatesCache());
                PaletteChoices choices;
                for (const auto& palette : palettes) {
                    choices.set(palette, core->ctx.colorMemory->get(Handle<ClothingLibraryAssetSpineBase>(c), palette));
                }
                // The last field is the index of the equipped part. A single garment has just one,
                // so it is 0; a multi-slot garment stores the position of the part for each slot.
                s->SetState(Some(EquipState{c, std::move(choices), 0}), "char editor");
            }
            core->RecordAfterChange();
            // Also runs when the garment has just been taken off, so the clicked garment stays the
            // selection even though it is no longer worn.
            select();
        };

        // Collected once, while the button is made, and used only for the colours marker. The
        // click handler collects its own list.
        Palettes palettes;
        c->AllPalettes_canHaveDuplicates(palettes, core->templatesCache());
        CharacterEditorColorMemory* memory = core->ctx.colorMemory;
        Push({.button = {regularClick, OverrideWhile(StateOverride::Alternative, wears)},
              .state = StateWhile(wears),
              .showColorableIcon = std::ranges::any_of(palettes, HasChoice),
              .onlyForEditor = c->hideInCharacterEditor(),
              .previewData = group.itemPreviewData(),
              .applyToPreview =
                  [c, s, memory, cache = core->ctx.templatesCache](SpineCharacter& preview) {
                      // Runs when a preview asks for it, and reads the colour memory through the
                      // function passed in, so the preview uses the colours remembered at that
                      // moment and not those from when the list was made.
                      IItemsToShow::ClothingGroup::ApplyThisItemPropertiesStatic(
                          preview, c, s.get(),
                          [memory](const Handle<ClothingLibraryAssetSpineBase>& asset,
                                   const Handle<TovoAnimationColorsPalette>& palette) {
                              return memory->get(asset, palette);
                          },
                          *cache);
                  },
              .sortingIndex =
                  CharacterEditorSortingIndex::Clothing(c->orderInCharacterEditor(), c->hideInCharacterEditor()),
              .id = id,
              .unEquipButton = preventDeEquip ? Option<ItemButtonClick>()
                                              : Some(ItemButtonClick{[core = core, s, wears, select] {
                                                                         // The garment is checked again at the click, so if
                                                                         // the support has since received another garment,
                                                                         // that one is not removed.
                                                                         core->RecordBeforeChange();
                                                                         if (wears()) {
                                                                             s->SetState(None, "char editor");
                                                                         }
                                                                         core->RecordAfterChange();
                                                                         select();
                                                                     },
                                                                     OverrideWhile(StateOverride::Disabled,
                                                                                   [wears] { return !wears(); })})});
    }

    // Multi-slot garments

    void ClothingMultiSlotGroup(const IItemsToShow::ClothingMultiSlotGroup& group) {
        std::vector<Handle<ClothingLibrarySpineMultiSlotAsset>> members;
        group.CollectAllItemsThatBelongInThisGroup(*core->ctx.clothesSettings, members);
        const Blacklist blacklist(group.hideSharedPalettes().begin(), group.hideSharedPalettes().end());
        // Separate parts are listed as skins, one button for each part, and not as one button for
        // the whole garment.
        if (group.equipSeparately()) {
            for (const auto& m : members) {
                for (const auto& part : m->assets()) {
                    if (!part) {
                        continue;
                    }
                    // A part is listed only if the character has both a body part and a clothing
                    // support for its group. The body part is what the skin goes on; the support
                    // is just tested for.
                    if (const auto* body = core->ctx.instance.activeSkins.find(part->group());
                        body && core->ctx.instance.activeClothing.find(part->group())) {
                        // The None means that there is no empty skin to fall back on, so these
                        // buttons get no unequip button, and a click on a part that already shows
                        // changes nothing.
                        AddSkinAsset(part, *body, group.itemPreviewData(), part->group(), None, blacklist);
                    }
                }
            }
            return;
        }
        for (const auto& m : members) {
            AddMultiSlotAsset(m, group, blacklist);
        }
    }

    // Makes one button for a garment that covers several slots. Wearing it means that each slot's
    // support holds this same garment, with the position of its own part.
    void AddMultiSlotAsset(const Handle<ClothingLibrarySpineMultiSlotAsset>& m,
                           const IItemsToShow::ClothingMultiSlotGroup& group, const Blacklist& blacklist) {
        const CharacterEditorItemId id(m);
        // Stays parallel to the garment's parts: a part that is null or has no support gets an
        // empty handle and is not left out. With supports for parts 0 and 2 only, the list is
        // support, empty, support, so position 2 still means part 2.
        std::vector<Handle<ClothingSupport>> supports;
        for (const auto& part : m->assets()) {
            const auto* support = part ? core->ctx.instance.activeClothing.find(part->group()) : nullptr;
            supports.push_back(support ? *support : Handle<ClothingSupport>());
        }
        // An empty support counts as not worn, so a single one is enough to make `allWorn` false.
        const auto partWorn = [m](const Handle<ClothingSupport>& support) {
            const Option<EquipState> worn = support ? support->equippedClothing() : None;
            return worn && worn->clothingAsset == Handle<ClothingLibraryAssetSpineBase>(m);
        };
        const auto allWorn = [supports, partWorn] { return std::ranges::all_of(supports, partWorn); };
        // Selects the garment and marks it as seen only when it is worn in full. The clicks below
        // call it too, so taking the garment off does not select it again.
        const auto selectIfThis = [core = core, m, supports, allWorn, blacklist, id] {
            if (allWorn()) {
                core->Select(ClothesEntryMultiSlot{m, supports}, blacklist);
                core->SetAsSeen(id);
            }
        };
        Recalculate(selectIfThis);

        const auto regularClick = [core = core, m, supports, id, selectIfThis] {
            core->LogItemClickAnalyticsEvent(m->address());
            core->RecordBeforeChange();
            core->SetAsSeen(id);
            // One set of choices for the whole garment, filled from all the parts before any slot
            // is changed, so a palette that two parts share has the same colour on both.
            PaletteChoices choices;
            for (const auto& part : m->assets()) {
                Palettes own;
                if (part) {
                    part->GetThisSlotColorPalettes_CanHaveDuplicates(own, core->templatesCache());
                }
                for (const auto& palette : own) {
                    choices.set(palette, core->ctx.colorMemory->get(Handle<ClothingLibraryAssetSpineBase>(m), palette));
                }
            }
            for (std::size_t k = 0; k < supports.size(); ++k) {
                const Handle<ClothingSupport>& support = supports[k];
                if (!support) {
                    continue;
                }
                // Each slot decides for itself: one that already wears this garment with this part
                // is emptied, another puts it on. A click on a fully worn garment thus takes it
                // off in all its slots. The index is compared as well, because the garment alone
                // does not tell which part is in the slot.
                const Option<EquipState> worn = support->equippedClothing();
                if (worn && worn->clothingAsset == Handle<ClothingLibraryAssetSpineBase>(m) &&
                    worn->equippedSkinAssetIdx == int(k)) {
                    support->SetState(None, "char editor");
                } else {
                    support->SetState(Some(EquipState{m, choices, int(k)}), "char editor");
                }
            }
            core->RecordAfterChange();
            // Comes after all slots have been set, since `allWorn` would be false while the
            // garment is only partly on.
            selectIfThis();
        };

        // Both flags build up over the parts: one palette with a choice is enough for the colours
        // marker, and one hidden part is enough to hide the whole garment.
        bool colorable = false;
        bool hidden = false;
        for (const auto& part : m->assets()) {
            if (!part) {
                continue;
            }
            Palettes own;
            part->GetThisSlotColorPalettes_CanHaveDuplicates(own, core->templatesCache());
            colorable = colorable || std::ranges::any_of(own, HasChoice);
            hidden = hidden || part->hideInCharacterEditor();
        }
        const RxRef<Option<SelectedItem>> selectedRx = core->ctx.selectedItemRx;
        CharacterEditorColorMemory* memory = core->ctx.colorMemory;
        // The preview calls a member function of the group, which happens after this method has
        // returned, so the handle is captured in place of the reference.
        const Handle<IItemsToShow::ClothingMultiSlotGroup> groupHandle(
            const_cast<IItemsToShow::ClothingMultiSlotGroup*>(&group));
        Push({.button = {regularClick, OverrideWhile(StateOverride::Alternative, allWorn)},
              .state = StateWhile([selectedRx, m, allWorn] {
                  // The highlight needs both: the garment must be the current selection and be
                  // worn in full. With nothing selected, or with a skin or single garment
                  // selected, `entry` is empty and the button stays `Regular`.
                  const Option<SelectedItem> selected = selectedRx.value();
                  const auto entry = selected ? selected->union_.AsMultiSlot() : None;
                  return entry && entry->asset == m && allWorn();
              }),
              .showColorableIcon = colorable,
              .onlyForEditor = hidden,
              .previewData = group.itemPreviewData(),
              .applyToPreview =
                  [groupHandle, m, memory, cache = core->ctx.templatesCache](SpineCharacter& preview) {
                      groupHandle->ApplyThisItemProperties(
                          preview, m,
                          [memory](const Handle<ClothingLibraryAssetSpineBase>& asset,
                                   const Handle<TovoAnimationColorsPalette>& palette) {
                              return memory->get(asset, palette);
                          },
                          *cache);
                  },
              .sortingIndex = CharacterEditorSortingIndex::Clothing(m->orderInCharacterEditor(), hidden),
              .id = id,
              .unEquipButton = Some(ItemButtonClick{
                  [core = core, m, supports, selectIfThis] {
                      core->RecordBeforeChange();
                      for (std::size_t k = 0; k < supports.size(); ++k) {
                          // Empties only the slots that hold this garment with the matching part.
                          // A slot that holds something else, or has no support, is left as it is.
                          const Option<EquipState> worn = supports[k] ? supports[k]->equippedClothing() : None;
                          if (worn && worn->clothingAsset == Handle<ClothingLibraryAssetSpineBase>(m) &&
                              worn->equippedSkinAssetIdx == int(k)) {
                              supports[k]->SetState(None, "char editor");
                          }
                      }
                      core->RecordAfterChange();
                      selectIfThis();
                  },
                  OverrideWhile(StateOverride::Disabled, [allWorn] { return !allWorn(); })})});
    }

    // Skins

    struct SkinMembers {
        // As with garments, the group stays with its items, so that both halves of a staggered
        // listing keep their own filter, preview and hidden palettes.
        const IItemsToShow::SkinPartsGroup* group;
        std::vector<Handle<TovoSpineAnimationSkinAsset>> items;
        Handle<BodyPart> bodyPart;
    };
    // The collector also gives the body part that all the skins of the group go on. If it returns
    // false there is nothing to list.
    Option<SkinMembers> CollectSkins(const IItemsToShow::SkinPartsGroup& group) const {
        SkinMembers members{&group, {}, {}};
        if (!group.CollectAllItemsThatBelongInThisGroup(*core->ctx.clothesSettings, members.items, members.bodyPart,
                                                        core->ctx.instance.activeSkins)) {
            return None;
        }
        return Some(std::move(members));
    }
    // Applies the group's sub-group filter, if it has one, and then adds the skin with that
    // group's settings.
    void AddSkinMember(const SkinMembers& members, const Handle<TovoSpineAnimationSkinAsset>& skin) {
        const IItemsToShow::SkinPartsGroup& group = *members.group;
        if (group.subGroup() && !group.subGroup()->Passes(skin->subGroup())) {
            return;
        }
        AddSkinAsset(skin, members.bodyPart, group.itemPreviewData(), group.group(), group.dedicatedEmptyAsset(),
                     Blacklist(group.hideSharedPalettes().begin(), group.hideSharedPalettes().end()));
    }
    // The extra skin skips the sub-group filter and is added under its own parts group, not that
    // of the listing. The double test is needed because the option can hold a null handle.
    void AddExtraSkin(const SkinMembers& members) {
        const IItemsToShow::SkinPartsGroup& group = *members.group;
        if (const auto extra = group.extraAssetsToAdd(); extra && *extra) {
            AddSkinAsset(*extra, members.bodyPart, group.itemPreviewData(), (*extra)->group(),
                         group.dedicatedEmptyAsset(),
                         Blacklist(group.hideSharedPalettes().begin(), group.hideSharedPalettes().end()));
        }
    }

    // Works as for garments: two neighbouring skin groups are listed in turn if the first one asks
    // for it, and the index then skips the second.
    void SkinPartsGroup(const IItemsToShow::SkinPartsGroup& group) {
        const Option<SkinMembers> these = CollectSkins(group);
        if (!these) {
            return;
        }
        const auto groups = core->ctx.subCat ? core->ctx.subCat->groupFilter() : std::span<const Owned<IItemsToShow>>();
        Option<SkinMembers> next;
        if (group.staggerNextGroupItemsTogetherWithThis() && _filterIdx + 1 < int(groups.size())) {
            const IItemsToShow* following = groups[std::size_t(_filterIdx + 1)].get();
            if (following && following->kind() == IItemsToShow::Case::SkinPartsGroup) {
                next = CollectSkins(static_cast<const IItemsToShow::SkinPartsGroup&>(*following));
            }
        }
        if (!next) {
            for (const auto& skin : these->items) {
                AddSkinMember(*these, skin);
            }
            // Added after the group's own skins. That is just the listing order; the sorting index
            // can still move it when the whole list is sorted.
            AddExtraSkin(*these);
            return;
        }
        const std::size_t count = std::max(these->items.size(), next->items.size());
        // With skins S0, S1 and T0, T1, T2 the order is S0, T0, S1, T1, T2. Both groups are given
        // the same starting index for sorting, so the index of the second group does not push its
        // skins behind the first.
        for (std::size_t k = 0; k < count; ++k) {
            for (const SkinMembers* members : {&*these, static_cast<const SkinMembers*>(&*next)}) {
                if (k < members->items.size()) {
                    AddSkinMember(*members, members->items[k]);
                }
            }
        }
        AddExtraSkin(*these);
        // Marks the second group as listed, so that the loop in `MakeItemList` goes on behind it.
        ++_filterIdx;
    }

    // Makes the button of one skin `a` on body part `b`. `e` is the skin that stands for wearing
    // nothing: if it is given, the shown skin can be taken off, by a second click or by the
    // unequip button. Without it, the way to change is to pick another skin.
    void AddSkinAsset(const Handle<TovoSpineAnimationSkinAsset>& a, const Handle<BodyPart>& b,
                      const Handle<ICharacterEditorFormItemPreview>& previewData,
                      const Handle<TovoSpineAnimationSkinPartsGroup>& g,
                      const Option<Handle<TovoSpineAnimationSkinAsset>>& e, const Blacklist& blacklist) {
        const Handle<TovoSpineAnimationSkinAssetBase> asBase(a);
        const CharacterEditorItemId id(asBase);
        const auto shows = [b, asBase] { return b->skin().value() == asBase; };
        const RxRef<Option<SelectedItem>> selectedRx = core->ctx.selectedItemRx;
        Recalculate([core = core, shows, b, selectedRx, blacklist, id] {
            if (!shows()) {
                return;
            }
            const Option<SelectedItem> selected = selectedRx.value();
            const auto selectedPart = selected ? selected->union_.AsSkin() : None;
            // One list can hold skins of several slots, each with a skin that shows. A skin
            // therefore takes the selection only when nothing is selected or when the selected
            // skin is in the same slot; otherwise the last one to be recalculated would win after
            // each edit. A selected garment or voice is left alone as well.
            if (!selected || (selectedPart && *selectedPart && (*selectedPart)->slot() == b->slot())) {
                core->Select(b, blacklist);
                core->SetAsSeen(id);
            }
        });

        const Handle<SpineCharacter> sc = core->ctx.spineCharacter;
        const auto putOn = [b, sc, cache = core->ctx.templatesCache](const Handle<TovoSpineAnimationSkinAssetBase>& x) {
            // Both sets are copied before `SetSkin` and passed by address. The colours to carry
            // over are thus read from the state before the change, even while the call alters the
            // body part and the shared palettes.
            const PaletteChoices own = b->palettes().value();
            const PaletteChoices shared = sc->animationInit().activeSharedColorPalettes();
            b->SetSkin(x, *cache,
                       {.setupSharedPalettes = &sc->animationInit(),
                        .setupThisPalettes = true,
                        .maybeThisPalettesToCopyFrom = &own,
                        .maybeSharedPalettesToCopyFrom = &shared,
                        .overrideSamePalettes = false});
        };
        const auto regularClick = [core = core, a, asBase, b, e, id, shows, putOn, blacklist] {
            core->LogItemClickAnalyticsEvent(a->address());
            // The skin shows already: with an empty skin the click takes it off, and without one
            // the click is logged and nothing else happens.
            if (shows()) {
                if (e) {
                    // Cleared before the edit, so the recalculation that follows the edit finds
                    // nothing selected and the skin that shows by then may take the selection.
                    // Clearing it afterwards would wipe out that choice.
                    core->ctx.selectedItemRx.setValue(None);
                    core->Recorded([&] { putOn(Handle<TovoSpineAnimationSkinAssetBase>(*e)); });
                }
                return;
            }
            core->SetAsSeen(id);
            // The selection comes after the skin is on, so it refers to a body part that already
            // shows the new skin.
            core->Recorded([&] { putOn(asBase); });
            core->Select(b, blacklist);
        };

        // The colours marker: the skin's own palettes but the hidden shared ones, then its shared palettes.
        Palettes palettes;
        a->GetThisSlotColorPalettes_CanHaveDuplicates(palettes, core->templatesCache());
        std::erase_if(palettes, [&](const auto& p) { return std::ranges::find(blacklist, p) != blacklist.end(); });
        // These are added after the hidden ones were erased, so a hidden shared palette can come
        // back into the list here. The test below deals with that.
        a->GetSharedColorPalettes_CanHaveDuplicates(palettes, core->templatesCache());
        // Just the first palette decides. If the skin has an own palette with 3 entries, it is in
        // front and the marker shows. If the only palette is a hidden shared one, it is erased
        // above, added again as shared and ends up in front, so the last condition keeps the
        // marker off.
        const bool colorable = !palettes.empty() && HasChoice(palettes.front()) &&
                               !(palettes.front()->purpose() == TovoAnimationColorsPalette::Purpose::SkinShared &&
                                 std::ranges::find(blacklist, palettes.front()) != blacklist.end());

        CharacterEditorColorMemory* memory = core->ctx.colorMemory;
        Push({.button = {regularClick, OverrideWhile(StateOverride::Alternative, shows)},
              .state = StateWhile(shows),
              .showColorableIcon = colorable,
              .onlyForEditor = a->hideInCharacterEditor(),
              .previewData = previewData,
              .applyToPreview =
                  [asBase, g, sc, memory, cache = core->ctx.templatesCache](SpineCharacter& preview) {
                      // The live character is passed along with the preview one. Colours come from
                      // the colour memory when the preview is drawn, looked up by skin and
                      // palette.
                      IItemsToShow::SkinPartsGroup::ApplyThisItemPropertiesStatic(
                          preview, asBase,
                          [memory](const Handle<TovoSpineAnimationSkinAssetBase>& skin,
                                   const Handle<TovoAnimationColorsPalette>& palette) {
                              return memory->get(skin, palette);
                          },
                          *sc, g, *cache);
                  },
              .sortingIndex = CharacterEditorSortingIndex::Skin(a->orderInCharacterEditor(), _filterIdxCopy,
                                                                a->hideInCharacterEditor()),
              .id = id,
              .unEquipButton =
                  e ? Some(ItemButtonClick{[core = core, e, putOn] {
                                               // Same steps as a second click on the main button,
                                               // but without asking whether the skin shows. The
                                               // selection is again cleared before the empty skin
                                               // goes on.
                                               core->RecordBeforeChange();
                                               core->ctx.selectedItemRx.setValue(None);
                                               putOn(Handle<TovoSpineAnimationSkinAssetBase>(*e));
                                               core->RecordAfterChange();
                                           },
                                           OverrideWhile(StateOverride::Disabled, [shows] { return !shows(); })})
                    : None,
              .excludeButton = ExcludeButton([a] { a->setHideInCharacterEditor(!a->hideInCharacterEditor()); }, true)});
    }

    // Voices

    void Voice(const IItemsToShow::Emotions& group) {
        Handle<SpineCharacterEmotionsSettings> settings;
        Handle<SpineCharacterInit> emotions;
        if (!group.CollectAllItemsThatBelongInThisGroup(core->character(), settings, emotions)) {
            return;
        }
        // A new pitch is heard at once.
        if (const auto pitch = settings->audioPitchMultiplier()) {
            // Subscribes without the first value, so that opening the list does not play a sound;
            // only a later move of the pitch slider does. The tracker ends the subscription with
            // the list.
            if (const SliderData* slider = core->ctx.instance.sliders.find(*pitch)) {
                slider->value.SubscribeWithoutEmit(_tracker, [core = core] { core->Emote(); });
            }
        }
        for (const auto& v : settings->voiceAssets()) {
            // Null entries are skipped, and hidden voices are listed only inside the authoring
            // tool.
            if (!v || (v->hideInCharacterEditor() && !InsideAuthoringTool())) {
                continue;
            }
            const CharacterEditorItemId id(v);
            const auto isCurrent = [emotions, v] { return emotions->voiceAsset.value() == v; };
            // The voice in use becomes the selection. A voice has no palettes, so its blacklist is
            // empty.
            Recalculate([core = core, isCurrent, v, id] {
                if (isCurrent()) {
                    core->Select(v, {});
                    core->SetAsSeen(id);
                }
            });
            Push({.button = {[core = core, v, id, emotions, isCurrent] {
                                 core->LogItemClickAnalyticsEvent(v->address());
                                 core->RecordBeforeChange();
                                 if (isCurrent()) {
                                     // A click on the voice in use just plays it again, and
                                     // neither the voice nor the seen items change.
                                     core->Emote();
                                     return;
                                 }
                                 core->SetAsSeen(id);
                                 // Set before `Emote`, so that the emotion is played with the new
                                 // voice. `Emote` comes after the undo step is closed and is
                                 // therefore not part of it.
                                 emotions->voiceAsset.setValue(v);
                                 core->RecordAfterChange();
                                 core->Emote();
                             },
                             OverrideWhile(StateOverride::Alternative, isCurrent)},
                  .state = StateWhile(isCurrent),
                  .onlyForEditor = v->hideInCharacterEditor(),
                  .voice = v,
                  .sortingIndex =
                      CharacterEditorSortingIndex::Voice(v->orderInCharacterEditor(), v->hideInCharacterEditor()),
                  .id = id,
                  .excludeButton =
                      ExcludeButton([v] { v->setHideInCharacterEditor(!v->hideInCharacterEditor()); }, false)});
        }
    }

    // Forms

    void OtherCharacterForm(const IItemsToShow::OtherCharacterForm& group) {
        // The group picks its target among the forms in the context. None means that there is no
        // such form to switch to, and no button is made.
        const Option<CharacterFormDataResolved> target =
            group.CollectAllItemsThatBelongInThisGroup(core->ctx.formDatas);
        if (!target) {
            return;
        }
        const CharacterEditorItemId id(target->formData);
        if (core->ctx.instance.formData.formData == target->formData) {
            core->SetAsSeen(id);
        }
        const Handle<IItemsToShow::OtherCharacterForm> groupHandle(
            const_cast<IItemsToShow::OtherCharacterForm*>(&group));
        // Compares with the form on screen at that moment, not with the instance that this list
        // was built for. `currentVisual` may be an unset function and is tested before the call.
        const auto showsTarget = [ctx = &core->ctx, form = target->formData] {
            const auto visual = ctx->currentVisual ? ctx->currentVisual() : None;
            return visual && visual->formData.formData == form;
        };
        const bool hidden = target->formData->hideInCharacterEditor();
        Push(
            {.button = {[core = core, target = *target, id, groupHandle] {
                            core->LogItemClickAnalyticsEvent(target.formData->characterTemplateMesh().address().v);
                            // The form that is being edited is not opened again; the click is
                            // still logged.
                            if (core->ctx.instance.formData.formData == target.formData) {
                                return;
                            }
                            core->SetAsSeen(id);
                            // Scroll positions and category indices are taken before the switch
                            // and stored in the new entry, so that the target form opens at the
                            // same place. Without a function for it, a default place is used.
                            const CharacterEditorPlace place =
                                core->ctx.currentPlace ? core->ctx.currentPlace() : CharacterEditorPlace{};
                            CharacterEditorHistoryEntry entry{target,
                                                              target.defaultCharacterSaveData,
                                                              place.colorScroll,
                                                              place.itemsScroll,
                                                              place.categoriesScroll,
                                                              place.categoryIdx,
                                                              place.subCategoryIdx,
                                                              None};
                            // The list and this button may be gone once the entry is applied: keep what is needed.
                            CharacterEditorHistory* history = core->ctx.history;
                            const auto currentVisual = core->ctx.currentVisual;
                            // This applies the entry and so switches the form. From here on the
                            // handler uses its own captures and locals, and no longer the core.
                            history->PushWithoutLimit(entry);
                            // Asked only after the push, because the instance to change is the one
                            // that the push has brought up.
                            const auto visual = currentVisual ? currentVisual() : None;
                            // Guards against changing the wrong character: if the visual does not
                            // show the target form, the variables are not applied and an error is
                            // logged.
                            if (visual && visual->formData.formData == target.formData) {
                                groupHandle->variablesChange().Invoke(*visual->instance, true, true);
                                // The pushed entry holds the form's default data from before the
                                // variables were set. Replacing it with a snapshot makes the top
                                // of the history match what is now on screen, so a later return to
                                // this entry keeps the variables.
                                history->ReplaceTop(
                                    entry.WithData(CharacterEditorHistory::Snapshot(*visual->instance)));
                            } else {
                                Log::Error("Failed to find instance to apply variables to");
                            }
                        },
                        RxVal<Option<StateOverride>>()},
             .state = StateWhile(showsTarget),
             .onlyForEditor = hidden,
             .previewData = group.itemPreviewData(),
             .sortingIndex = CharacterEditorSortingIndex::OtherCharacterForm(_filterIdxCopy, hidden),
             .id = id,
             .excludeButton = ExcludeButton(
                 [form = target->formData] { form->setHideInCharacterEditor(!form->hideInCharacterEditor()); }, true)});
    }

    // Makes no button. It writes the slider's range and value to the context, and the latest
    // slider group listed wins. A variable that the character has no slider for clears the field.
    void Slider(const IItemsToShow::Slider& group) {
        const SliderData* data = core->ctx.instance.sliders.find(group.variable());
        core->ctx.showSlider =
            data ? Some(SliderShowData{group.min(), group.max(), *data, group.variable().name()}) : None;
    }

    // Shared with the handlers of the buttons, which is what lets them run after this object is
    // gone.
    std::shared_ptr<const ListCore> core;
    // The references from here on are used only during the call that made this object. Handlers
    // must not capture them, or `this`.
    std::vector<ItemButtonDataPtr>& _items;
    int& _filterIdx;
    // Stays at the starting value when a staggered group advances `_filterIdx`, so the sorting
    // indices do not depend on whether the next group was taken in.
    const int _filterIdxCopy;
    const ITracker& _tracker;
};

} // namespace

void AddFilteredItems(const IItemsToShow* filterGroup, std::vector<ItemButtonDataPtr>& itemsToShow, int& filterIdx,
                      CharacterEditorItemListContext& ctx, const ITracker& subTracker) {
    // A new `Lister`, and with it a new `ListCore`, for each call. It is destroyed at the end of
    // this statement, while the buttons keep the core.
    Lister(itemsToShow, filterIdx, ctx, subTracker).Add(filterGroup);
}

std::vector<ItemButtonDataPtr> MakeItemList(CharacterEditorItemListContext& ctx, const ITracker& subTracker) {
    std::vector<ItemButtonDataPtr> items;
    // Reset before the early return, so a slider from an earlier sub category does not stay on
    // screen when the new one has none or when no sub category is open.
    ctx.showSlider = None;
    if (!ctx.subCat) {
        return items;
    }
    const auto groups = ctx.subCat->groupFilter();
    for (int filterIdx = 0; filterIdx < int(groups.size()); ++filterIdx) {
        // The index is passed by reference and may come back one higher. With groups 0, 1, 2 where
        // 0 takes in 1, the loop body runs for 0 and 2 only.
        AddFilteredItems(groups[std::size_t(filterIdx)].get(), items, filterIdx, ctx, subTracker);
    }
    // Sorted once, after all groups are in, since the sorting index orders items across groups and
    // not just within one.
    SortItemButtons(items);
    return items;
}

} // namespace dv::game
