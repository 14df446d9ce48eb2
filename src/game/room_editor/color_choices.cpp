#include "game/room_editor/color_choices.h"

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

bool usesPalette(const PaintableUsingSpinePaletteEntryState& state, const Handle<TovoAnimationColorsPalette>& palette) {
    return state.asset && state.asset->palette() == palette;
}

} // namespace

std::vector<RoomEditorColorEntryData> Entries(const Handle<TovoAnimationColorsPalette>& palette) {
    std::vector<RoomEditorColorEntryData> entries;
    if (!palette) {
        return entries;
    }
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
    RoomEditorAssetPaintData::Palettes palettes = (*stored)->palettes;
    palettes.set(entry.pal, entry.idx);
    return (*stored)->WithPalettes(std::move(palettes));
}

EntriesStatePtr Recolored(const EntriesState& state, const Handle<TovoAnimationColorsPalette>& palette,
                          const TovoAnimationColorsPaletteIndex& index) {
    auto next = std::make_shared<EntriesState>(state);
    for (auto& [set, entry] : next->states) {
        if (usesPalette(entry, palette)) {
            entry.index = index;
        }
    }
    return next;
}

EntriesStatePtr RecoloredForPart(
    const EntriesState& state, const Handle<TovoAnimationColorsPalette>& palette,
    const TovoAnimationColorsPaletteIndex& index, const Option<Handle<TriggerForwarder>>& touchedPart,
    const OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, Handle<TriggerForwarder>>& specificTriggers) {
    auto next = std::make_shared<EntriesState>(state);
    for (auto& [set, entry] : next->states) {
        if (!usesPalette(entry, palette)) {
            continue;
        }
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

void Pick(const RoomEditorColorEntryData& entry, const Option<SelectableItemDataPtr>& thing,
          const Option<SelectedAssetInScene>& selected, const SelectedPalettesDict& selectedPalettesRx,
          IBundleCache& bundleCache) {
    if (!thing || !*thing) {
        Log::Error("Selected thing is not valid!");
        return;
    }
    const SelectedPalettesKey key = (*thing)->selectedPalettesKey();
    selectedPalettesRx.Set(key, WithChoice(selectedPalettesRx.Get(key).value(), entry));
    SetSelectedItemColor(entry, thing, selected, bundleCache);
}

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
    receiver->ApplyColorsFrom(p, bundleCache, {}, selected->second ? *selected->second : Handle<TriggerForwarder>());
}

} // namespace dv::game::RoomEditorColorChoices
