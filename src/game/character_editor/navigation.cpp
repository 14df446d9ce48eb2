/*
 * Turns the form data of a shown character into tab buttons, and moves between those tabs.
 * CollectAllItems gathers the item ids first; both button makers then look them up by the
 * addresses of the categories and sub-categories, so the form data has to outlive the result and
 * the buttons. The open tab is shared state, two indexes into the full lists with hidden entries
 * counted, and clicks, taps on body parts and undo steps all write to it. The remaining functions
 * work on the character itself: its variables, its gaze, its saved state and the colours
 * remembered from it.
 */
#include "game/character_editor/navigation.h"

#include "core/reactive/to_rx_val.h"
#include "core/reactive/zip.h"
#include "game/character_editor/item_groups.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_assets.h"
#include "game/clothing/clothing_support.h"
#include "game/figures/figure_runtime.h"
#include "game/figures/skin_assets.h"
#include "game/triggers/trigger_forwarder.h"
#include "services/analytics/analytics.h"

namespace dv::game {

using CategoryData = CharacterEditorFormData::CategoryData;
using SubCategoryData = CharacterEditorFormData::SubCategoryData;

namespace {

// The first occurrence keeps its place and later duplicates are dropped, so the order of the
// groups decides the order of the items. The search is linear, which suits short lists.
void appendUnique(CharacterEditorItemIds& ids, const CharacterEditorItemId& id) {
    if (std::ranges::find(ids, id) == ids.end()) {
        ids.push_back(id);
    }
}

// An empty list is never new, so a tab without items shows no notification.
bool anyNew(const OrderedSet<std::string>& seen, std::span<const CharacterEditorItemId> ids) {
    return std::ranges::any_of(ids, [&](const auto& id) { return SeenItems::IsNew(seen, id); });
}

void logTabClick(const std::string& tab) {
    services::Analytics::instance().LogEvent("ce_tab_click", {{"tab", tab}});
}

// Null when either index is out of range or the category itself is null. The pointer outlives the
// local `subs`, so subCategories() has to give a view of the category's own storage and not a
// fresh copy.
const SubCategoryData* subCategoryAt(const CharacterEditorInstance& visual, int categoryIdx, int subCategoryIdx) {
    if (categoryIdx < 0 || categoryIdx >= int(visual.categories.size()) ||
        !visual.categories[std::size_t(categoryIdx)]) {
        return nullptr;
    }
    const auto subs = visual.categories[std::size_t(categoryIdx)]->subCategories();
    return subCategoryIdx >= 0 && subCategoryIdx < int(subs.size()) ? &subs[std::size_t(subCategoryIdx)] : nullptr;
}

/// Visits every group of every tab, in order, hidden ones too, until `hit` says so.
template <class Hit>
Option<std::pair<int, int>> findTab(const CharacterEditorInstance& visual, Hit hit) {
    // The pair holds positions in the full lists, hidden tabs included, which is the same
    // numbering that the buttons write to CharacterEditorTabs. The first hit in this order wins
    // when several tabs would match.
    for (std::size_t ci = 0; ci < visual.categories.size(); ++ci) {
        const auto subs = visual.categories[ci]->subCategories();
        for (std::size_t si = 0; si < subs.size(); ++si) {
            for (const auto& group : subs[si].groupFilter()) {
                // A null group met before the hit is an error here, while CollectAllItems passes
                // over it.
                if (!group) {
                    throw UnmatchedCase(group.get());
                }
                if (hit(*group)) {
                    return Some(std::pair(int(ci), int(si)));
                }
            }
        }
    }
    return None;
}

} // namespace

// Needs a live `visual.instance`, which is dereferenced for each group. Every category and
// sub-category gets an entry even when its list is empty, so a failed lookup later means that the
// key is foreign, not that the tab has no items.
CharacterEditorAllItems CollectAllItems(const CharacterEditorInstance& visual, const ClothesCatalogue& clothesSettings,
                                        std::span<const CharacterFormDataResolved> formDatas) {
    CharacterEditorAllItems all;
    for (const CategoryData* category : visual.categories) {
        // Keyed by address: a lookup succeeds only with a pointer to the very same sub-category
        // object, not to an equal copy.
        OrderedMap<const SubCategoryData*, CharacterEditorItemIds> subs;
        for (const SubCategoryData& sub : category->subCategories()) {
            CharacterEditorItemIds ids;
            for (const auto& group : sub.groupFilter()) {
                if (!group) {
                    continue;
                }
                for (const auto& id : group->AllItemsIds(clothesSettings, visual.activeSkins, visual.activeClothing,
                                                         *visual.instance, formDatas)) {
                    // Duplicates are removed within one sub-category only: groups giving a, b and
                    // then b, c yield a, b, c, but another sub-category may list b again.
                    appendUnique(ids, id);
                }
            }
            subs.set(&sub, std::move(ids));
        }
        all.set(category, std::move(subs));
    }
    return all;
}

bool HasItems(std::span<const CharacterEditorItemId> ids) {
    // An empty list falls in here too and gives false, since 0 > 1 does not hold; this also keeps
    // front() below from being called on an empty list.
    if (ids.size() != 1) {
        return ids.size() > 1;
    }
    switch (ids.front().itemCase()) {
    case CharacterEditorItemId::Case::BoolAsset:
    case CharacterEditorItemId::Case::SingleClothing:
    case CharacterEditorItemId::Case::MultiSlotAsset:
    case CharacterEditorItemId::Case::Slider:
        return true;
    // One emotion, enum case, form or skin leaves nothing to switch to, so it does not count as a
    // choice.
    case CharacterEditorItemId::Case::Emotion:
    case CharacterEditorItemId::Case::EnumCase:
    case CharacterEditorItemId::Case::FormData:
    case CharacterEditorItemId::Case::Skin:
        return false;
    }
    // There is no default branch, so an item case added later has to be sorted into one of the two
    // lists above, or a tab holding just that item ends here.
    throw UnmatchedCase(ids.front().itemCase());
}

// The set of buttons is fixed when this is called; afterwards each button follows the seen items
// and the selection by itself. The callbacks keep the raw category pointer, so the categories have
// to live as long as the buttons do.
std::vector<RxVal<CategoryButtonData>> MakeCategoryButtons(const CharacterEditorInstance& visual,
                                                           const CharacterEditorAllItems& allItems,
                                                           const CharacterEditorTabs& tabs,
                                                           const kit::StoredValue<OrderedSet<std::string>>& seenItems) {
    std::vector<RxVal<CategoryButtonData>> buttons;
    for (std::size_t i = 0; i < visual.categories.size(); ++i) {
        const CategoryData* c = visual.categories[i];
        const auto* subs = allItems.find(c);
        if (!subs || (c->hideInCharacterEditor() && !InsideAuthoringTool())) {
            continue;
        }
        // Listed by two sub-categories, an item counts twice.
        CharacterEditorItemIds ids;
        // Only sub-categories that can be shown contribute, so a category whose items all sit in
        // hidden ones counts as empty outside the authoring tool. The ids are joined without
        // appendUnique: one emotion listed by two sub-categories makes two ids, and HasItems is
        // then true.
        for (const auto& [sub, subIds] : *subs) {
            if (!sub->hideInCharacterEditor() || InsideAuthoringTool()) {
                ids.insert(ids.end(), subIds.begin(), subIds.end());
            }
        }
        const bool hasItems = HasItems(ids);
        if (!hasItems && !InsideAuthoringTool()) {
            continue;
        }
        // The place in `visual.categories`, not in `buttons`. With category 1 hidden, the two
        // buttons of three categories carry 0 and 2, and the second one has to write 2.
        const int idx = int(i);
        const RxVal<bool> isSelected = tabs.categoryIdx.Map([idx](int current) { return current == idx; });
        // The sub-category goes back to 0 because the old index belongs to the previous category
        // and may not exist in this one. The lambda holds a copy of `tabs` and relies on copies of
        // an RxRef sharing one value.
        const auto onClick = [tabs, idx, c] {
            tabs.categoryIdx.setValue(idx);
            tabs.subCategoryIdx.setValue(0);
            if (!c->subCategories().empty()) {
                logTabClick(c->subCategories().front().analyticsName());
            }
        };
        const kit::UIButton::OverrideVal stateOverride = isSelected.Map(
            [](bool selected) { return selected ? Some(kit::UIButton::StateOverride::Alternative) : None; });
        // `ids` is captured by value since the local list is gone when the seen items change
        // later.
        const RxVal<bool> notification =
            seenItems.rx().Map([ids](const OrderedSet<std::string>& seen) { return anyNew(seen, ids); });
        // Only a change of the notification builds the button data anew. The selection is handed
        // over as a reactive value inside it, so switching tabs does not pass through this Map.
        buttons.push_back(notification.Map([=](bool showNotification) {
            // The last field can be true only in the authoring tool, because elsewhere hidden and
            // empty categories were skipped above.
            return CategoryButtonData{onClick,
                                      stateOverride,
                                      c->icon(),
                                      c->iconSelected(),
                                      isSelected,
                                      c->designType(),
                                      idx,
                                      showNotification,
                                      c->hideInCharacterEditor() || !hasItems};
        }));
    }
    return buttons;
}

RxVal<std::vector<CategoryButtonData>>
MakeSubCategoryButtons(const CharacterEditorInstance& visual, const CharacterEditorAllItems& allItems,
                       const CharacterEditorTabs& tabs, const kit::StoredValue<OrderedSet<std::string>>& seenItems) {
    // The row is rebuilt whenever the category or the seen items change. The sub-category index is
    // left out on purpose of the Zip inputs: a click on a sub-category reaches the buttons through
    // `isSelected` without a rebuild. `visual` and `allItems` are captured by copy because the
    // lambda runs long after this call; the copied map still holds the original addresses as keys.
    return Zip(tabs.categoryIdx, seenItems.rx(),
               [visual, allItems, tabs](int categoryIdx, const OrderedSet<std::string>& seen) {
                   std::vector<CategoryButtonData> buttons;
                   // An index that does not resolve gives an empty row, not an error.
                   if (categoryIdx < 0 || categoryIdx >= int(visual.categories.size())) {
                       return buttons;
                   }
                   const CategoryData* c = visual.categories[std::size_t(categoryIdx)];
                   const auto* subs = allItems.find(c);
                   if ((c->hideInCharacterEditor() && !InsideAuthoringTool()) || !subs) {
                       return buttons;
                   }
                   const auto all = c->subCategories();
                   for (std::size_t j = 0; j < all.size(); ++j) {
                       const SubCategoryData& s = all[j];
                       const auto* ids = subs->find(&s);
                       // The authoring tool also shows hidden and empty sub-categories, but one
                       // without an entry in `allItems` is left out there as well, since `ids` is
                       // dereferenced below.
                       if (!ids || ((s.hideInCharacterEditor() || !HasItems(*ids)) && !InsideAuthoringTool())) {
                           continue;
                       }
                       const int idx = int(j);
                       const RxVal<bool> isSelected =
                           tabs.subCategoryIdx.Map([idx](int current) { return current == idx; });
                       // The notification is a plain bool here, unlike in MakeCategoryButtons,
                       // because the seen items already rebuild the whole row.
                       buttons.push_back(CategoryButtonData{
                           [tabs, idx, tab = s.analyticsName()] {
                               tabs.subCategoryIdx.setValue(idx);
                               logTabClick(tab);
                           },
                           isSelected.Map([](bool selected) {
                               return selected ? Some(kit::UIButton::StateOverride::Alternative) : None;
                           }),
                           s.icon(), s.iconSelected(), isSelected, CategoryButtonDesignType::Design1, idx,
                           anyNew(seen, *ids), s.hideInCharacterEditor() || !HasItems(*ids)});
                   }
                   return buttons;
               });
}

Option<std::string> AnalyticsZoneName(const CharacterEditorInstance& visual, int categoryIdx, int subCategoryIdx) {
    const SubCategoryData* sub = subCategoryAt(visual, categoryIdx, subCategoryIdx);
    return sub ? Some("ce_" + sub->analyticsName()) : None;
}

void ApplySubCategoryActivation(const RxVal<Option<CharacterEditorInstance>>& visualRx, int categoryIdx,
                                int subCategoryIdx, const ITracker& tracker) {
    const Option<CharacterEditorInstance> visual = visualRx.value();
    if (!visual) {
        return;
    }
    // `sub` points into the form data and is used again when the tracker ends, so that data has to
    // live at least as long as the tracker.
    const SubCategoryData* sub = subCategoryAt(*visual, categoryIdx, subCategoryIdx);
    // Without a change to apply, nothing is registered with the tracker either.
    if (!sub || !sub->variablesChangeWhenActivated().hasAny() || !visual->instance) {
        return;
    }
    const Handle<SpineCharacter> character = visual->instance;
    sub->variablesChangeWhenActivated().Invoke(*character, true, false);
    // The shown character is read again at the end, because it may have been replaced while the
    // tab was open, and a new one never received the change. Two null handles compare equal, hence
    // the last check before the dereference.
    tracker.Track([visualRx, character, sub] {
        const Option<CharacterEditorInstance> now = visualRx.value();
        if (now && now->instance == character && character) {
            sub->variablesChangeWhenActivated().Invoke(*character, false, false);
        }
    });
}

// Goes through the tabs in order and takes the first one whose group both covers `target` and
// lists the very asset found on the character. With a garment on, a clothing tab and a skin tab
// can both match; the earlier one wins. None means that no tab lists the asset, which
// GoToCategoryOfBodyPart answers with the looser search.
Option<std::pair<int, int>> FindCategoryForItem(const CharacterEditorInstance& visual,
                                                const Handle<TovoSpineAnimationSkinPartsGroup>& target,
                                                const ClothesCatalogue& clothesSettings) {
    const SpineCharacter& character = *visual.instance;
    // Several body parts may share one slot, so this is a list. Parts without clothing support, or
    // with nothing equipped, add nothing, and an empty list makes the clothing groups miss.
    const auto wornOnTarget = [&] {
        std::vector<EquipState> worn;
        for (const auto& bp : character.bodyParts()) {
            if (bp->slot() == target && bp->clothing()) {
                if (const Option<EquipState> state = bp->clothing()->equippedClothing()) {
                    worn.push_back(*state);
                }
            }
        }
        return worn;
    };
    return findTab(visual, [&](const IItemsToShow& group) {
        switch (group.kind()) {
        // These kinds are tied to no body-part group, so a tap can never lead to them.
        case IItemsToShow::Case::BoolVariable:
        case IItemsToShow::Case::Emotions:
        case IItemsToShow::Case::EnumVariable:
        case IItemsToShow::Case::OtherCharacterForm:
        case IItemsToShow::Case::Slider:
            return false;
        case IItemsToShow::Case::ClothingGroup: {
            const auto& g = static_cast<const IItemsToShow::ClothingGroup&>(group);
            if (g.group() != target) {
                return false;
            }
            for (const EquipState& state : wornOnTarget()) {
                // Made anew for each garment, so that what one collection left behind cannot count
                // for the next.
                std::vector<Handle<ClothingLibrarySingleSpineAsset>> items;
                Handle<ClothingSupport> support;
                if (g.CollectAllItemsThatBelongInThisGroup(clothesSettings, visual.activeClothing, items, support) &&
                    std::ranges::any_of(items, [&](const auto& item) {
                        return Handle<ClothingLibraryAssetSpineBase>(item) == state.clothingAsset;
                    })) {
                    return true;
                }
            }
            return false;
        }
        case IItemsToShow::Case::ClothingMultiSlotGroup: {
            const auto& g = static_cast<const IItemsToShow::ClothingMultiSlotGroup&>(group);
            if (std::ranges::find(g.groups(), target) == g.groups().end()) {
                return false;
            }
            std::vector<Handle<ClothingLibrarySpineMultiSlotAsset>> items;
            // The list does not depend on what is worn, so it is collected once, before the loop
            // over the garments.
            g.CollectAllItemsThatBelongInThisGroup(clothesSettings, items);
            for (const EquipState& state : wornOnTarget()) {
                if (std::ranges::any_of(items, [&](const auto& item) {
                        return Handle<ClothingLibraryAssetSpineBase>(item) == state.clothingAsset;
                    })) {
                    return true;
                }
            }
            return false;
        }
        case IItemsToShow::Case::SkinPartsGroup: {
            const auto& g = static_cast<const IItemsToShow::SkinPartsGroup&>(group);
            if (g.group() != target) {
                return false;
            }
            // Compares the part's own skin, even where a garment covers it.
            for (const auto& bp : character.bodyParts()) {
                if (bp->slot() != target) {
                    continue;
                }
                std::vector<Handle<TovoSpineAnimationSkinAsset>> items;
                Handle<BodyPart> part;
                if (g.CollectAllItemsThatBelongInThisGroup(clothesSettings, items, part, visual.activeSkins) &&
                    std::ranges::any_of(items, [&](const auto& item) {
                        return Handle<TovoSpineAnimationSkinAssetBase>(item) == bp->skin().value();
                    })) {
                    return true;
                }
            }
            return false;
        }
        }
        throw UnmatchedCase(group.kind());
    });
}

// Asks only whether the group covers `target` and the character has a fitting body part, not what
// that part wears. For clothing groups the part has to support clothing, but may be bare: a tap on
// an empty shoe slot can still open the shoe tab.
Option<std::pair<int, int>> FindCategoryForItemFallback(const CharacterEditorInstance& visual,
                                                        const Handle<TovoSpineAnimationSkinPartsGroup>& target) {
    const SpineCharacter& character = *visual.instance;
    const auto partOnTarget = [&](bool needsClothing) {
        return std::ranges::any_of(character.bodyParts(), [&](const Owned<BodyPart>& bp) {
            return bp->slot() == target && (!needsClothing || bp->clothing());
        });
    };
    return findTab(visual, [&](const IItemsToShow& group) {
        switch (group.kind()) {
        case IItemsToShow::Case::BoolVariable:
        case IItemsToShow::Case::Emotions:
        case IItemsToShow::Case::EnumVariable:
        case IItemsToShow::Case::OtherCharacterForm:
        case IItemsToShow::Case::Slider:
            return false;
        case IItemsToShow::Case::ClothingGroup:
            return static_cast<const IItemsToShow::ClothingGroup&>(group).group() == target && partOnTarget(true);
        case IItemsToShow::Case::ClothingMultiSlotGroup: {
            const auto groups = static_cast<const IItemsToShow::ClothingMultiSlotGroup&>(group).groups();
            return std::ranges::find(groups, target) != groups.end() && partOnTarget(true);
        }
        case IItemsToShow::Case::SkinPartsGroup:
            return static_cast<const IItemsToShow::SkinPartsGroup&>(group).group() == target && partOnTarget(false);
        }
        throw UnmatchedCase(group.kind());
    });
}

ActiveSkins SkinsShownForTaps(const CharacterEditorInstance& visual) {
    ActiveSkins shown;
    for (const auto& [group, bp] : visual.activeSkins) {
        if (!bp) {
            continue;
        }
        // The part's own skin is the starting value and stays when nothing is worn or the garment
        // has no skin asset; a garment with one replaces it. A group without a body part gets no
        // entry at all.
        Handle<TovoSpineAnimationSkinAssetBase> skin = bp->skin().value();
        if (const Handle<ClothingSupport> support = bp->clothing()) {
            if (const Option<EquipState> worn = support->equippedClothing()) {
                if (const Handle<TovoSpineAnimationSkinAsset> garment = worn->skinAsset()) {
                    skin = garment;
                }
            }
        }
        shown.set(group, SkinEntry{skin, {}});
    }
    return shown;
}

void GoToCategoryOfBodyPart(const CharacterEditorInstance& visual,
                            const Handle<TovoSpineAnimationSkinPartsGroup>& target,
                            const ClothesCatalogue& clothesSettings, const CharacterEditorTabs& tabs) {
    // The exact search comes first, since the fallback would settle for an earlier tab of the same
    // group that does not list the worn item.
    Option<std::pair<int, int>> tab = FindCategoryForItem(visual, target, clothesSettings);
    if (!tab) {
        tab = FindCategoryForItemFallback(visual, target);
    }
    // The open tab stays as it was when both searches fail.
    if (!tab) {
        Log::Error("Could not find category for item '" + (target ? target->name() : std::string("null")) + "'");
        return;
    }
    tabs.categoryIdx.setValue(tab->first);
    tabs.subCategoryIdx.setValue(tab->second);
}

void CharacterEditorGaze::Update(float now, const Option<Vector3>& pressedAt,
                                 const Option<CharacterEditorInstance>& visual) {
    if (!pressedAt) {
        // The override is cleared once, on the first frame after a press, and not on every idle
        // frame. The press is forgotten even when no character is shown at that moment.
        if (_touchStartedAt) {
            if (visual && visual->instance) {
                visual->instance->eyesDirectionOverride = None;
            }
            _touchStartedAt = None;
        }
        return;
    }
    // The clock starts with the press whether or not a character is shown, so one that appears
    // during a long press is followed at once.
    if (!_touchStartedAt) {
        _touchStartedAt = Some(now);
    }
    // `now` has to be in the same unit as DELAY. For a press at 10.0, a frame at 10.1 does nothing
    // and one at 10.2 turns the eyes, so a short tap leaves them alone.
    if (now - *_touchStartedAt <= DELAY || !visual || !visual->instance) {
        return;
    }
    SpineCharacter& character = *visual->instance;
    // The first body part with eyes decides, and the search ends there even if it has no trigger
    // forwarder; the override then keeps its value.
    for (const auto& bp : character.bodyParts()) {
        if (!bp->eyes()) {
            continue;
        }
        if (const Handle<TriggerForwarder> forwarder = bp->triggerForwarder()) {
            // Only the way counts, not how far the finger is: the eyes move as far as they may towards it.
            const Vector3 from = forwarder->transform().position();
            const Vector2 way(pressedAt->x - from.x, pressedAt->y - from.y);
            // A way of (3, 4) has length 5 and becomes (0.6, 0.8). With the finger practically on
            // the eyes the length is near zero, so the division is avoided and the eyes look
            // straight ahead.
            const float distance = glm::length(way);
            character.eyesDirectionOverride = Some(distance > 1e-5f ? way / distance : Vector2(0));
        }
        return;
    }
}

void RememberShownColors(const SpineCharacter& character, const PaletteChoices& shared,
                         CharacterEditorColorMemory& memory) {
    for (const auto& bp : character.bodyParts()) {
        const Handle<TovoSpineAnimationSkinAssetBase> skin = bp->skin().value();
        // The part's own palettes are written first and the garment's after them, so for a palette
        // that both use, the slot remembers the garment's colour.
        for (const auto& [palette, idx] : bp->palettes().value()) {
            memory.set(bp->slot(), palette, idx);
            if (skin) {
                memory.set(skin, palette, idx);
            }
        }
        if (const auto support = bp->clothing()) {
            if (const Option<EquipState> worn = support->equippedClothing()) {
                for (const auto& [palette, idx] : worn->thisSlotColorPalettes) {
                    memory.set(bp->slot(), palette, idx);
                    if (worn->clothingAsset) {
                        memory.set(worn->clothingAsset, palette, idx);
                    }
                }
            }
        }
    }
    // A copy, because `memory.set` in the loop may alter the map being walked. It is taken after
    // the body parts were stored, so their groups are included.
    const CharacterEditorColorMemory::ByGroup groups = memory.commonColorsPerGroup;
    for (const auto& [group, choices] : groups) {
        for (const auto& [palette, idx] : choices) {
            // Shared choices replace remembered ones but add none: a group holding 2 for a palette
            // shared as 5 gets 5, while a group that never had this palette stays without it. This
            // reaches every group in the memory, not just those of this character.
            if (const auto* chosen = shared.find(palette)) {
                memory.set(group, palette, *chosen);
            }
        }
    }
}

// The order matters: the saved state goes onto the character first, the colours are read back from
// it, and the shown character is published only once it, the tabs and the scrolls agree.
void ApplyHistoryEntry(const Option<CharacterEditorHistoryEntry>& entry, const CharacterEditorInstance& visual,
                       CharacterEditorVisualTargets& targets) {
    if (!entry || !visual.instance || !entry->data) {
        return;
    }
    SpineCharacter& character = *visual.instance;
    character.SetStateFromSave(
        *entry->data, {.applyJustAppearanceProperties = true, .addCustomizableEnums = true, .setPregnancy = true});
    // Read after SetStateFromSave, so that these are the step's shared colours and not those from
    // before it.
    const PaletteChoices shared = character.animationInit().activeSharedColorPalettes();
    visual.activeSharedColorPalettes.setValue(shared);
    if (targets.colorMemory) {
        RememberShownColors(character, shared, *targets.colorMemory);
    }
    // The scroll positions belong to the step's own tab, so the tab is opened before they are set.
    targets.tabs.categoryIdx.setValue(entry->categoryIdx);
    targets.tabs.subCategoryIdx.setValue(entry->subCategoryIdx);
    if (targets.setScrolls) {
        targets.setScrolls(entry->itemsScroll, entry->colorScroll);
    }
    targets.instantiatedVisualRx.setValue(Some(visual));
    targets.anythingChangedSubj.Push(Unit());
}

} // namespace dv::game
