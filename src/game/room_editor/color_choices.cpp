/*
 * Works out which palette a colour bar shows and what a picked colour changes. PaletteSource finds
 * the palette of a selected thing, Entries turns a palette into buttons, and Pick writes the
 * choice into the shared dictionary before it repaints the object in the scene. A stored choice is
 * const: a change builds a new one and stores it under the thing's key, so the streams made from
 * the dictionary follow it.
 */
#include "game/room_editor/color_choices.h"

#include "core/values/unmatched_case.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/item_data.h"
#include "game/room_editor/state_reducer.h"
#include "game/saving/object_id.h"

namespace dv::game::RoomEditorColorChoices {

namespace {

using EntriesState = PaintableUsingSpinePaletteEntriesState;
using EntriesStatePtr = PaintableUsingSpinePaletteEntriesStatePtr;

// An entry without an asset matches no palette, not even a null one.
bool usesPalette(const PaintableUsingSpinePaletteEntryState& state, const Handle<TovoAnimationColorsPalette>& palette) {
    return state.asset && state.asset->palette() == palette;
}

} // namespace

std::vector<RoomEditorColorEntryData> Entries(const Handle<TovoAnimationColorsPalette>& palette) {
    std::vector<RoomEditorColorEntryData> entries;
    if (!palette) {
        return entries;
    }
    // Counts hidden entries too, so an entry keeps its number when another is hidden: with the
    // second of three hidden, the result carries 0 and 2.
    int i = 0;
    for (const auto& [index, entry] : palette->entriesPairsInSerializedOrder_slow()) {
        if (!entry->hideInProduction()) {
            entries.push_back({i, entry, index, palette});
        }
        ++i;
    }
    return entries;
}

bool IsChosen(const Option<AssetPaintDataPtr>& stored, const RoomEditorColorEntryData& entry) {
    if (!stored || !*stored) {
        return false;
    }
    // A palette that the choice does not mention gives null, so none of its entries counts as
    // chosen.
    const TovoAnimationColorsPaletteIndex* chosen = (*stored)->palettes.find(entry.pal);
    return chosen && *chosen == entry.idx;
}

AssetPaintDataPtr WithChoice(const Option<AssetPaintDataPtr>& stored, const RoomEditorColorEntryData& entry) {
    if (!stored || !*stored) {
        RoomEditorAssetPaintData::Palettes palettes;
        palettes.set(entry.pal, entry.idx);
        return std::make_shared<const RoomEditorAssetPaintData>(std::move(palettes),
                                                                RoomEditorAssetPaintData::Assets());
    }
    // Works on a copy, because the stored data is const and shared; choices for other palettes
    // carry over.
    RoomEditorAssetPaintData::Palettes palettes = (*stored)->palettes;
    palettes.set(entry.pal, entry.idx);
    return (*stored)->WithPalettes(std::move(palettes));
}

EntriesStatePtr Recolored(const EntriesState& state, const Handle<TovoAnimationColorsPalette>& palette,
                          const TovoAnimationColorsPaletteIndex& index) {
    // Starts from a copy, so sets with another palette keep their colour and every set keeps its
    // asset.
    auto next = std::make_shared<EntriesState>(state);
    for (auto& [set, entry] : next->states) {
        if (usesPalette(entry, palette)) {
            entry.index = index;
        }
    }
    return next;
}

EntriesStatePtr
RecoloredForPart(const EntriesState& state, const Handle<TovoAnimationColorsPalette>& palette,
                 const TovoAnimationColorsPaletteIndex& index, const Option<Handle<TriggerForwarder>>& touchedPart,
                 const SerializableDictionary<Handle<PaintableUsingSpinePaletteAssets>, Handle<TriggerForwarder>>&
                     specificTriggers) {
    auto next = std::make_shared<EntriesState>(state);
    for (auto& [set, entry] : next->states) {
        if (!usesPalette(entry, palette)) {
            continue;
        }
        // Without a touched part each set with the palette is recoloured. Otherwise a set bound to
        // one trigger is skipped unless that trigger was touched. With A bound to the left part, B
        // to the right and C unbound, touching the left recolours A and C.
        if (touchedPart) {
            const Handle<TriggerForwarder>* only = specificTriggers.find(set);
            if (only && *only != *touchedPart) {
                continue;
            }
        }
        entry.index = index;
    }
    return next;
}

namespace {

/// The first set of paints that the template's paintable uses.
Handle<PaintableUsingSpinePaletteAssets> firstSetOf(const Option<Handle<PaintableUsingSpinePalette>>& paintable) {
    if (!paintable || !*paintable) {
        return {};
    }
    for (const Handle<PaintableUsingSpinePaletteEntry>& entry : (*paintable)->entries()) {
        if (entry && entry->assets()) {
            return entry->assets();
        }
    }
    return {};
}

// Follows the stored choice for `key` and yields the palette of the asset stored for `set`. It
// yields none while nothing is stored or that asset has no palette.
MaybePaletteRx paletteOfStoredAsset(const SelectedPalettesDict& selectedPalettesRx, const SelectedPalettesKey& key,
                                    Handle<PaintableUsingSpinePaletteAssets> set) {
    return selectedPalettesRx.Get(key).Map([set](const Option<AssetPaintDataPtr>& stored) {
        if (!stored || !*stored) {
            return Option<Handle<TovoAnimationColorsPalette>>();
        }
        const Handle<PaintableUsingSpinePaletteAsset>* asset = (*stored)->assets.find(set);
        return asset && *asset && (*asset)->palette() ? Some((*asset)->palette())
                                                      : Option<Handle<TovoAnimationColorsPalette>>();
    });
}

} // namespace

Option<MaybePaletteRx> PaletteSource(const SelectableItemDataPtr& thing, bool onTopOfItemOnly,
                                     const SelectedPalettesDict& selectedPalettesRx,
                                     const Option<SelectedAssetInScene>& selected, IBundleCache& bundleCache) {
    // Each bar asks with its own flag, so a thing answers one of them and gives none to the other.
    if (!thing || thing->showColorPaletteOnTopOfItemOnly() != onTopOfItemOnly) {
        return None;
    }
    if (const auto* spawnable = dynamic_cast<const SpawnableItemWithNoSubCategoryEntry*>(thing.get())) {
        const auto set = firstSetOf(spawnable->templatePaintableUsingSpinePaletteOpt);
        return set ? Some(paletteOfStoredAsset(selectedPalettesRx, thing->selectedPalettesKey(), set)) : None;
    }
    if (const auto* surface = dynamic_cast<const PaintableWallOrFloor*>(thing.get())) {
        return Some(paletteOfStoredAsset(selectedPalettesRx, thing->selectedPalettesKey(), surface->assets));
    }
    if (const auto* editorEntry = dynamic_cast<const EditorAssetTemplateEntry*>(thing.get())) {
        const auto set = firstSetOf(editorEntry->templatePaintableUsingSpinePaletteOpt);
        if (!set) {
            return None;
        }
        const SelectedPalettesKey key(
            InteractableObjectHolderBundleAssetRef(editorEntry->templateAddress.addressStr()));
        // The object in the scene says what is chosen for its template.
        if (selected && selected->first) {
            if (const auto paintable = selected->first->GetProperty<PaintableUsingSpinePalette>()) {
                const auto state =
                    paintable->GetCurrentState(bundleCache, false, selected->first->sceneObjectTracker());
                RoomEditorAssetPaintData::Palettes palettes;
                RoomEditorAssetPaintData::Assets assets;
                // Paints and colours go into separate maps: a set whose asset has no palette or no
                // index still records its asset. Sets that share a palette end with the index of
                // the last one visited.
                for (const auto& [paints, e] : state->states) {
                    if (e.asset && e.asset->palette() && e.index) {
                        palettes.set(e.asset->palette(), *e.index);
                    }
                    assets.set(paints, e.asset);
                }
                // Stored before the stream below is made, so that its first value already reflects
                // the object in the scene. Asking for the palette therefore also writes to the
                // dictionary.
                StorePaintChoice(
                    selectedPalettesRx, key,
                    std::make_shared<const RoomEditorAssetPaintData>(std::move(palettes), std::move(assets)));
            }
        }
        return Some(paletteOfStoredAsset(selectedPalettesRx, key, set));
    }
    if (const auto* paint = dynamic_cast<const RoomEditorPaintAssetTemplateEntry*>(thing.get())) {
        // The entry fixes the paint's asset, so the stream needs no stored choice and has one
        // constant value.
        return Some(RxValStatic(paint->asset && paint->asset->palette()
                                    ? Some(paint->asset->palette())
                                    : Option<Handle<TovoAnimationColorsPalette>>()));
    }
    // A new kind of selectable thing needs its own branch above before a bar can ask for its
    // palette.
    throw UnmatchedCase(0);
}

void Pick(const RoomEditorColorEntryData& entry, const Option<SelectableItemDataPtr>& thing,
          const Option<SelectedAssetInScene>& selected, const SelectedPalettesDict& selectedPalettesRx,
          IBundleCache& bundleCache) {
    if (!thing || !*thing) {
        Log::Error("Selected thing is not valid!");
        return;
    }
    const SelectedPalettesKey key = (*thing)->selectedPalettesKey();
    // Stores first, so the choice is kept even when the painting below returns early.
    StorePaintChoice(selectedPalettesRx, key, WithChoice(selectedPalettesRx.Get(key).value(), entry));
    SetSelectedItemColor(entry, thing, selected, bundleCache);
}

// Splits on what the selected object is. A draggable with a spawnable id is recoloured whole;
// anything else needs a paint receiver, and then the touched part limits which sets change. Both
// ways start from the current state, so the paints themselves stay.
void SetSelectedItemColor(const RoomEditorColorEntryData& entry, const Option<SelectableItemDataPtr>& thing,
                          const Option<SelectedAssetInScene>& selected, IBundleCache& bundleCache) {
    if (!selected || !selected->first || !entry.pal) {
        return;
    }
    InteractableObjectBaseInit& object = *selected->first;
    const ITracker& tracker = object.sceneObjectTracker();
    if (object.objectId().AsSpawnableObjectId() && object.HasProperty<IDraggable>()) {
        const auto paintable = object.GetProperty<PaintableUsingSpinePalette>();
        if (!paintable || !thing || !*thing) {
            return;
        }
        const auto* spawnable = dynamic_cast<const SpawnableItemWithNoSubCategoryEntry*>(thing->get());
        if (!spawnable) {
            Log::Error("Selected thing does not have a valid type!");
            return;
        }
        // The object can come from another template than the selected thing; it then keeps its
        // colour.
        if (spawnable->templateAddress.addressStr() != object.holder().resourceAddress().v) {
            return;
        }
        const EntriesStatePtr current = paintable->GetCurrentState(bundleCache, false, tracker);
        paintable->SetStateAndApplyIfDifferent(Recolored(*current, entry.pal, entry.idx), false, tracker);
        return;
    }
    const Handle<RoomEditorPaintReceiver> receiver = RoomEditorStateReducer::FindPaintReceiver(object);
    const auto paintable = receiver ? PaintableWallOrFloor::FindPaintableUsingSpinePalette(object) : None;
    if (!receiver || !paintable || !*paintable) {
        Log::Error("Selected thing is not supported for painting!", &object);
        return;
    }
    PaintableUsingSpinePalette& p = **paintable;
    const EntriesStatePtr current = p.GetCurrentState(bundleCache, false, tracker);
    p.SetStateAndApplyIfDifferent(
        RecoloredForPart(*current, entry.pal, entry.idx, selected->second, receiver->specificAssetTriggers()), false,
        tracker);
    // Comes after the state change, since the receiver takes its colours from the paintable. A
    // null handle stands for no particular part.
    receiver->ApplyColorsFrom(p, bundleCache, {}, selected->second ? *selected->second : Handle<TriggerForwarder>());
}

} // namespace dv::game::RoomEditorColorChoices
