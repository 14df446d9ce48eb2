/*
 * Turns what the player does in the open room editor into the next selection state.
 * `CreateStateRx` builds one reducer and one reactive state and subscribes to the clicks,
 * pick-ups, drops, destructions and timeouts; each event goes through `HandleStateChange` with the
 * current state, and the result replaces it. The reducer never changes the state it is given, yet
 * it has side effects: it logs category clicks, plays the click sound and stores an object's
 * present paints among the remembered colours. For a clicked or picked-up object it settles the
 * colour target and category first, then the panel's folding.
 */
#include "game/room_editor/state_reducer.h"

#include "core/values/unmatched_case.h"
#include "engine/loop/clocks.h"
#include "game/audio/audio_container.h"
#include "game/dragging/draggable_interface.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/house/room_items.h"
#include "game/house/wall.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/room_editor/category_ui_init.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/scene_data.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/snap_references.h"
#include "services/analytics/analytics.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {
namespace {

using Event = IStateEvent;

// Looks at every page, not just the first, so one wall page anywhere in the sub-category makes
// `HandleClickOnCategory` fold the panel.
bool hasWallEditPage(const RoomEditorSubCategoryData& subCategory) {
    return std::ranges::any_of(subCategory.showDatasNonEmpty(), [](const Owned<IRoomEditorShowData>& page) {
        return dynamic_cast<const room_editor_pages::WallEditMode*>(page.get()) != nullptr;
    });
}

bool listsAsset(const RoomEditorSubCategoryData& subCategory, const InteractableObjectHolderBundleAssetRef& ref) {
    return std::ranges::any_of(subCategory.showDatasNonEmpty(), [&ref](const Owned<IRoomEditorShowData>& page) {
        return page->canContainAssets() && page->ContainsAsset(ref);
    });
}

/// The first page decides the mode; a sub-category has at least one.
RoomEditorMode modeOf(const RoomEditorCategoryData& category, const RoomEditorSubCategoryData& subCategory) {
    const auto pages = subCategory.showDatasNonEmpty();
    if (pages.empty()) {
        throw std::runtime_error("Sub category " + subCategory.analyticsName() + " has no pages");
    }
    return pages.front()->ToModeEnum(category, subCategory);
}

} // namespace

// The drop time is set 100 before now, so the state starts as not dragging, with a drop already
// well past: at game time 30 it holds -70. None here would mean that something is being dragged.
SelectionStatePtr RoomEditorStateReducer::InitialState() const {
    return std::make_shared<const RoomEditorSelectionState>(ExpandState::Expanded, Some(_context.now() - 100),
                                                            RoomEditorMode::Regular,
                                                            IPackSelection::AllAssets::instance(), None, None, None);
}

SelectionStatePtr RoomEditorStateReducer::HandleStateChange(const IStateEvent& event,
                                                            const SelectionStatePtr& prev) const {
    if (const auto* c = dynamic_cast<const Event::ClickedOnCategory*>(&event)) {
        Emit(*c, prev);
        return HandleClickOnCategory(*c, prev);
    }
    if (const auto* click = dynamic_cast<const Event::ClickedOnItem*>(&event)) {
        return HandleClickedOrDraggedItem(*click->item, click->triggerForwarder, true, prev);
    }
    if (const auto* packItem = dynamic_cast<const Event::ClickedOnPackItem*>(&event)) {
        // Both branches give a non-null pack, which `Copy` needs: a null one would leave the old
        // filter in force. Choosing a pack also ends the packs menu, as the new value takes the
        // place of `UserIsChoosingPack`.
        const PackSelectionPtr pack =
            packItem->pack ? PackSelectionPtr(std::make_shared<const IPackSelection::Pack>(*packItem->pack))
                           : PackSelectionPtr(IPackSelection::AllAssets::instance());
        return prev->Copy({.pack = pack, .maybeSelectedAssetInScene = Some(Option<SelectedAssetInScene>())});
    }
    if (dynamic_cast<const Event::ClickedOnPacksButton*>(&event)) {
        return HandleClickOnPacks(prev);
    }
    if (dynamic_cast<const Event::MovedOutsideOfItemLayoutDraggedItem*>(&event)) {
        return prev->Copy(
            {.expanded = ExpandState::CollapsedAutoExpandLater, .lastItemWasDroppedAtTime = Some(Option<float>())});
    }
    if (dynamic_cast<const Event::ClickOnExpandButton*>(&event)) {
        return HandleClickOnExpand(prev);
    }
    if (dynamic_cast<const Event::TimeoutExpandButton*>(&event)) {
        return prev->WithExpanded(ExpandState::Expanded);
    }
    if (dynamic_cast<const Event::HasDroppedAllItems*>(&event)) {
        return prev->WithLastItemWasDroppedAtTime(Some(_context.now()));
    }
    if (const auto* pickUp = dynamic_cast<const Event::HasPickedUpItem*>(&event)) {
        return HandleClickedOrDraggedItem(*pickUp->item, None, false, prev);
    }
    if (const auto* destroyed = dynamic_cast<const Event::ObjectGotDestroyed*>(&event)) {
        // Losing the selected object clears the selection and counts as a drop now, so the state
        // does not go on as dragging something that is gone. The colour target and category stay.
        // The loss of another object leaves the values as they are, though `Copy` still makes a
        // new state object.
        if (prev->maybeSelectedAssetInScene && prev->maybeSelectedAssetInScene->first == destroyed->item) {
            return prev->Copy({.lastItemWasDroppedAtTime = Some(Some(_context.now())),
                               .maybeSelectedAssetInScene = Some(Option<SelectedAssetInScene>())});
        }
        return prev->Copy();
    }
    // Reached by an event type that no branch above handles: a new one needs its own branch.
    throw UnmatchedCase(shortTypeName(typeid(event)));
}

// Opening the editor, from a saved state or for the first time, is always logged; a click is
// logged only when it changes what it names. A `CategoryClick` compares panels alone, so clicking
// the panel already chosen sends nothing even if its sub-category differs.
void RoomEditorStateReducer::Emit(const IStateEvent::ClickedOnCategory& c, const SelectionStatePtr& prev) {
    bool send = false;
    switch (c.type) {
    case OnCategoryClickType::SavedState:
    case OnCategoryClickType::FirstTimeOpen:
        send = true;
        break;
    case OnCategoryClickType::SubCategoryClick:
        send = !prev->selectedCategory || prev->selectedCategory->second != c.subCategory;
        break;
    case OnCategoryClickType::CategoryClick:
        send = !prev->selectedCategory || prev->selectedCategory->first != c.category;
        break;
    default:
        throw UnmatchedCase(c.type);
    }
    if (!send) {
        return;
    }
    services::Analytics::instance().LogEvent("RE_categoryClick",
                                             {{"category", c.category->categoryData()->analyticsName()},
                                              {"subCategory", c.subCategory->analyticsName()},
                                              {"type", enumName(c.type)}});
}

SelectionStatePtr RoomEditorStateReducer::HandleClickOnCategory(const IStateEvent::ClickedOnCategory& c,
                                                                const SelectionStatePtr& prev) const {
    const RoomEditorSubCategoryData& subCategory = *c.subCategory;
    return prev->Copy({
        .expanded = hasWallEditPage(subCategory) ? ExpandState::CollapsedManual : ExpandState::Expanded,
        .mode = modeOf(*c.category->categoryData(), subCategory),
        .selectedColorableThing = Some(Option<SelectableItemDataPtr>()),
        .selectedCategory = Some(Some(SelectedCategory(c.category, c.subCategory))),
        .maybeSelectedAssetInScene = Some(Option<SelectedAssetInScene>()),
    });
}

// Works as a toggle: from `AllAssets` or a `Pack` it opens the menu and remembers the filter, and
// from the open menu it puts that filter back. With pack A: `Pack(A)`, then
// `UserIsChoosingPack(A)`, then `Pack(A)` again. Either way the selected object is let go.
SelectionStatePtr RoomEditorStateReducer::HandleClickOnPacks(const SelectionStatePtr& prev) {
    PackSelectionPtr next;
    if (dynamic_cast<const IPackSelection::AllAssets*>(prev->pack.get())) {
        next = std::make_shared<const IPackSelection::UserIsChoosingPack>(None);
    } else if (const auto* pack = dynamic_cast<const IPackSelection::Pack*>(prev->pack.get())) {
        next = std::make_shared<const IPackSelection::UserIsChoosingPack>(Some(pack->pack));
    } else if (const auto* choosing = dynamic_cast<const IPackSelection::UserIsChoosingPack*>(prev->pack.get())) {
        next = choosing->previousPack
                   ? PackSelectionPtr(std::make_shared<const IPackSelection::Pack>(*choosing->previousPack))
                   : PackSelectionPtr(IPackSelection::AllAssets::instance());
    } else {
        const IPackSelection* unknown = prev->pack.get();
        throw UnmatchedCase(std::string(unknown ? shortTypeName(typeid(*unknown)) : "null"));
    }
    return prev->Copy({.pack = next, .maybeSelectedAssetInScene = Some(Option<SelectedAssetInScene>())});
}

// Either folded state opens, and an open panel folds as `CollapsedManual`, which a later pick-up
// leaves as it is.
SelectionStatePtr RoomEditorStateReducer::HandleClickOnExpand(const SelectionStatePtr& prev) {
    switch (prev->expanded) {
    case ExpandState::CollapsedManual:
        return prev->WithExpanded(ExpandState::Expanded);
    case ExpandState::Expanded:
        return prev->WithExpanded(ExpandState::CollapsedManual);
    case ExpandState::CollapsedAutoExpandLater:
        return prev->WithExpanded(ExpandState::Expanded);
    }
    throw UnmatchedCase(prev->expanded);
}

// Looks on the item itself, then, for a wall, on the owner of the holder behind its forwarder,
// then on a floor separator's owner. The order matters: a wall without a forwarder or owner gives
// null at once and is not tried as a separator. Callers must expect null.
Handle<RoomEditorPaintReceiver> RoomEditorStateReducer::FindPaintReceiver(InteractableObjectBaseInit& item) {
    if (const auto own = item.GetProperty<RoomEditorPaintReceiver>()) {
        return own;
    }
    if (const auto wall = item.GetProperty<RoomEditorWall>()) {
        if (const auto& forwarder = wall->snapperHolderForwarder()) {
            const auto holder = forwarder->GetProperty();
            const auto owner = holder ? holder->maybeOwner() : Handle<InteractableObjectBaseInit>();
            return owner ? owner->GetProperty<RoomEditorPaintReceiver>() : Handle<RoomEditorPaintReceiver>();
        }
        return {};
    }
    if (const auto separator = item.GetProperty<RoomEditorFloorSeparatorVisual>()) {
        const auto owner = separator->init();
        return owner ? owner->GetProperty<RoomEditorPaintReceiver>() : Handle<RoomEditorPaintReceiver>();
    }
    return {};
}

// Records under `key` what the item wears now. It starts from what is already stored and
// overwrites only the sets that pass `filter` and have an index, so the other stored choices
// survive. The result is stored as a new object, and the old one is left unchanged for whoever
// still holds it.
void RoomEditorStateReducer::CopyPalettes(
    const SelectedPalettesKey& key, PaintableUsingSpinePalette& paintable, InteractableObjectBaseInit& item,
    const std::function<bool(const Handle<PaintableUsingSpinePaletteAssets>&)>& filter) const {
    const Option<AssetPaintDataPtr> current = _context.selectedPalettesRx.Get(key).value();
    RoomEditorAssetPaintData::Palettes palettes =
        current && *current ? (*current)->palettes : RoomEditorAssetPaintData::Palettes();
    RoomEditorAssetPaintData::Assets assets =
        current && *current ? (*current)->assets : RoomEditorAssetPaintData::Assets();
    const PaintableUsingSpinePalette::EntriesState state =
        *paintable.GetCurrentState(*_context.bundleCache, false, item.sceneObjectTracker());
    for (const auto& [set, entry] : state.states) {
        if (!filter(set) || !entry.index) {
            continue;
        }
        // The asset may be null even where there is an index; then no palette index is kept, but
        // the set is still recorded with the null asset.
        if (entry.asset && entry.asset->palette()) {
            palettes.set(entry.asset->palette(), *entry.index);
        }
        assets.set(set, entry.asset);
    }
    StorePaintChoice(_context.selectedPalettesRx, key,
                     std::make_shared<const RoomEditorAssetPaintData>(std::move(palettes), std::move(assets)));
}

SelectionStatePtr RoomEditorStateReducer::HandleClickedOrDraggedItem(InteractableObjectBaseInit& item,
                                                                     const Option<Handle<TriggerForwarder>>& trigger,
                                                                     bool clicked,
                                                                     const SelectionStatePtr& prev) const {
    const Handle<InteractableObjectBaseInit> itemHandle(&item);
    // A paint transmitter takes a short way out: it becomes the selected object and the drop time
    // is cleared, so the state counts as dragging even on a click. The colour target, category,
    // mode and panel stay, and no sound is played.
    if (item.HasProperty<RoomEditorPaintTransmitter>()) {
        return prev->Copy({.lastItemWasDroppedAtTime = Some(Option<float>()),
                           .maybeSelectedAssetInScene = Some(Some(SelectedAssetInScene(itemHandle, trigger)))});
    }
    if (clicked && _context.clickSound) {
        if (const auto sound = _context.clickSound->GetSound(*_context.bundleCache)) {
            sound->PlayForUI();
        }
    }

    Option<SelectableItemDataPtr> colourTarget = prev->selectedColorableThing;
    Option<SelectedCategory> category = prev->selectedCategory;
    RoomEditorMode mode = prev->mode;

    const auto* spawnId = item.objectId().as<SpawnableObjectId>();
    if (spawnId && item.HasProperty<IDraggable>()) {
        const InteractableObjectHolderBundleAssetRef ref(spawnId->templateAddress.v);
        const auto loaded = (*_context.allSpawnableItemsMemo)[ref];
        // An item that the memo does not know clears the colour target instead of leaving the
        // previous item's colours up.
        colourTarget = loaded ? Some(SelectableItemDataPtr(*loaded)) : Option<SelectableItemDataPtr>();
        if (loaded) {
            if (const auto paintable = item.GetProperty<PaintableUsingSpinePalette>()) {
                CopyPalettes((*loaded)->selectedPalettesKey(), *paintable, item, [](const auto&) { return true; });
            }
        }
        // A pick-up keeps whatever category is open; a click keeps it only if it lists this
        // template. So with a sub-category of lamps open, dragging a chair leaves the category
        // alone, while clicking the chair moves to the sub-category that lists it. With no
        // category chosen, both search.
        const bool keepShown = (!clicked && prev->selectedCategory) ||
                               (prev->selectedCategory && listsAsset(*prev->selectedCategory->second, ref));
        if (!keepShown) {
            // The first sub-category in panel order wins, and `found` carries the inner `break`
            // out to the outer loop. If none lists the template, the category and mode stay as
            // they were.
            bool found = false;
            for (const Handle<RoomEditorCategoryUIInit>& panel : _context.itemsLayout->categories) {
                for (const Owned<RoomEditorSubCategoryData>& sub : panel->categoryData()->subCategories()) {
                    if (listsAsset(*sub, ref)) {
                        category = Some(SelectedCategory(panel, Handle<RoomEditorSubCategoryData>(sub.get())));
                        mode = modeOf(*panel->categoryData(), *sub);
                        found = true;
                        break;
                    }
                }
                if (found) {
                    break;
                }
            }
        }
    } else if (const auto receiver = FindPaintReceiver(item)) {
        // Without a paintable the previous colour target stays, but a `Create` that gives none
        // clears it.
        if (const auto paintable = PaintableWallOrFloor::FindPaintableUsingSpinePalette(item)) {
            const auto created =
                PaintableWallOrFloor::Create(*receiver, **paintable, _context.settings->backing(),
                                             *_context.bundleCache, trigger, item.sceneObjectTracker());
            colourTarget = created ? Some(SelectableItemDataPtr(*created)) : Option<SelectableItemDataPtr>();
            if (created) {
                const auto& triggers = receiver->specificAssetTriggers();
                const Option<Handle<TriggerForwarder>> clickedTrigger = trigger;
                CopyPalettes((*created)->selectedPalettesKey(), **paintable, item,
                             [&triggers, &clickedTrigger](const Handle<PaintableUsingSpinePaletteAssets>& set) {
                                 // A set tied to a trigger of its own is copied only when that
                                 // trigger was touched; a set without one always passes. With X
                                 // tied to trigger A and Y untied, a touch on A copies X and Y, a
                                 // touch on B only Y, and a pick-up, which brings no trigger, only
                                 // Y.
                                 const Handle<TriggerForwarder>* specific = triggers.find(set);
                                 return !specific || (clickedTrigger && *specific == *clickedTrigger);
                             });
            }
        }
    }

    ExpandState expanded = prev->expanded;
    Option<float> droppedAt = prev->lastItemWasDroppedAtTime;
    if (!clicked) {
        // A pick-up folds the panel so that it can reopen later, unless the player folded it by
        // hand, which is kept. The empty drop time marks the drag.
        expanded = prev->expanded == ExpandState::CollapsedManual ? ExpandState::CollapsedManual
                                                                  : ExpandState::CollapsedAutoExpandLater;
        droppedAt = None;
    } else {
        const Option<SelectedAssetInScene> listed = _context.itemsLayout->maybeSelectedAssetInScene.value();
        // A second click on the selected object deselects it, but only while the colour target is
        // also the same: clicking another part of a wall that gives a different target moves the
        // selection instead. `SameSelectable` goes by `Equals`, so targets created separately can
        // still match. What is selected is read from the items layout, not from `prev`.
        if (SameSelectable(colourTarget, prev->selectedColorableThing) && listed && listed->first == itemHandle) {
            return std::make_shared<const RoomEditorSelectionState>(prev->expanded, prev->lastItemWasDroppedAtTime,
                                                                    mode, prev->pack, prev->selectedColorableThing,
                                                                    category, None);
        }
    }
    return std::make_shared<const RoomEditorSelectionState>(expanded, droppedAt, mode, prev->pack, colourTarget,
                                                            category, Some(SelectedAssetInScene(itemHandle, trigger)));
}

} // namespace dv::game

namespace dv::game {

RxVal<SelectionStatePtr> RoomEditorUIInit::CreateStateRx(
    RoomEditorSceneData& args, const PostLoadInitCommonArgs& commonArgs, Observable<Unit> toggleCollapseSubj,
    Observable<Unit> collapseTimeoutSubj, const ITracker& tracker,
    std::shared_ptr<SpawnableItemsMemo> allSpawnableItemsMemo, Observable<Unit> onPacksButtonClick,
    Observable<Option<Handle<RoomEditorPack>>> onPackButtonClick, RoomEditorUI& backing,
    const RoomEditorItemsLayoutLinks& itemsLayout, const SelectedPalettesDict& selectedPalettesRx) {
    // The reducer keeps the address of `itemsLayout` and not a copy, so the layout must outlive
    // the subscriptions made below.
    const auto reducer = std::make_shared<const RoomEditorStateReducer>(RoomEditorStateReducer::Context{
        .settings = Handle<RoomEditorSettingsInit>(&args.settings()),
        .bundleCache = Handle<IBundleCache>(&commonArgs.bundleCache()),
        .allSpawnableItemsMemo = std::move(allSpawnableItemsMemo),
        .clickSound = backing.clickOnObjectInSceneSound(),
        .itemsLayout = &itemsLayout,
        .selectedPalettesRx = selectedPalettesRx,
        .now = [] { return clocks().gameTime(); },
    });
    const RxRef<SelectionStatePtr> state(reducer->InitialState());
    // The captures are copied into each subscription, which keeps the reducer alive after this
    // function returns. Each event reads the latest state, so events build on one another.
    const auto handle = [reducer, state](const StateEventPtr& event) {
        state.setValue(reducer->HandleStateChange(*event, state.value()));
    };

    itemsLayout.onCategoryClick.Subscribe(tracker, [handle](const CategoryClick& click) {
        handle(std::make_shared<const IStateEvent::ClickedOnCategory>(click.category, click.subCategory, click.type));
    });
    const RxVal<PickedUpObjects> pickedUp = commonArgs.initParameters->pickedUpObjectsRx;
    pickedUp.Map([](const PickedUpObjects& held) { return !held.empty(); })
        .Subscribe(tracker, [handle, pickedUp](bool holding) {
            const PickedUpObjects held = pickedUp.value();
            // The subscription brings only a yes or no, so the list is read again here; if it is
            // empty by now, the event is treated as a drop and `front()` is not called on nothing.
            if (holding && !held.empty()) {
                handle(std::make_shared<const IStateEvent::HasPickedUpItem>(held.front()));
            } else {
                handle(IStateEvent::HasDroppedAllItems::instance());
            }
        });
    commonArgs.resolver->preObjectDestroy().Subscribe(
        tracker, [handle](const Handle<InteractableObjectBaseInit>& destroyed) {
            handle(std::make_shared<const IStateEvent::ObjectGotDestroyed>(destroyed));
        });
    toggleCollapseSubj.Subscribe(tracker,
                                 [handle](const Unit&) { handle(IStateEvent::ClickOnExpandButton::instance()); });
    itemsLayout.onMovedOutsideOfViewport.Subscribe(
        tracker, [handle](const Unit&) { handle(IStateEvent::MovedOutsideOfItemLayoutDraggedItem::instance()); });
    collapseTimeoutSubj.Subscribe(tracker,
                                  [handle](const Unit&) { handle(IStateEvent::TimeoutExpandButton::instance()); });
    onPacksButtonClick.Subscribe(tracker,
                                 [handle](const Unit&) { handle(IStateEvent::ClickedOnPacksButton::instance()); });
    // A none pack is passed on as it is and becomes `AllAssets` in the reducer.
    onPackButtonClick.Subscribe(tracker, [handle](const Option<Handle<RoomEditorPack>>& pack) {
        handle(std::make_shared<const IStateEvent::ClickedOnPackItem>(pack));
    });
    args.clickedAssetInScene().Subscribe(tracker, [handle](const ClickedAssetEvent& click) {
        handle(std::make_shared<const IStateEvent::ClickedOnItem>(click.first, click.second));
    });
    return state;
}

} // namespace dv::game
