#pragma once

// The colours of the bar beside a selected thing: which entries of its palette it offers, which one is chosen, what a
// pick stores, and how it repaints the selected object in the scene.

#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_ui_init.h"

namespace dv::game {

/// One button of the colour bar.
struct RoomEditorColorEntryData {
    /// Its place in the palette's serialized order, counting the entries that are hidden.
    int indexInList = 0;
    const ColorEntry* e = nullptr;
    TovoAnimationColorsPaletteIndex idx;
    Handle<TovoAnimationColorsPalette> pal;

    std::int32_t GetHashCode() const { return HashFields(indexInList, pal, idx); }
    bool operator==(const RoomEditorColorEntryData&) const = default;
};

namespace RoomEditorColorChoices {

/// The palette's entries in their order, without those hidden in production.
std::vector<RoomEditorColorEntryData> Entries(const Handle<TovoAnimationColorsPalette>& palette);

/// Whether the stored choice of a thing names this entry.
bool IsChosen(const Option<AssetPaintDataPtr>& stored, const RoomEditorColorEntryData& entry);

/// What a pick stores: the stored choice with this palette set to the entry, or the entry alone with no paints.
AssetPaintDataPtr WithChoice(const Option<AssetPaintDataPtr>& stored, const RoomEditorColorEntryData& entry);

/// A placed object's paint with every set whose paint uses the palette in that colour.
PaintableUsingSpinePaletteEntriesStatePtr Recolored(const PaintableUsingSpinePaletteEntriesState& state,
                                                    const Handle<TovoAnimationColorsPalette>& palette,
                                                    const TovoAnimationColorsPaletteIndex& index);

/// A wall's or floor's paint in that colour: the sets that use the palette, but of those that only one part of the
/// object takes, only the touched part's.
PaintableUsingSpinePaletteEntriesStatePtr RecoloredForPart(
    const PaintableUsingSpinePaletteEntriesState& state, const Handle<TovoAnimationColorsPalette>& palette,
    const TovoAnimationColorsPaletteIndex& index, const Option<Handle<TriggerForwarder>>& touchedPart,
    const SerializableDictionary<Handle<PaintableUsingSpinePaletteAssets>, Handle<TriggerForwarder>>& specificTriggers);

using MaybePaletteRx = RxVal<Option<Handle<TovoAnimationColorsPalette>>>;

/// The palette that a bar shows for a thing, following the choices stored for it; none when the thing has nothing for
/// this bar. `onTopOfItemOnly` tells the bars apart: the one beside the selected object, or another.
Option<MaybePaletteRx> PaletteSource(const SelectableItemDataPtr& thing, bool onTopOfItemOnly,
                                     const SelectedPalettesDict& selectedPalettesRx,
                                     const Option<SelectedAssetInScene>& selected, IBundleCache& bundleCache);

/// Stores the pick of `entry` for the thing, and paints the object selected in the scene with it.
void Pick(const RoomEditorColorEntryData& entry, const Option<SelectableItemDataPtr>& thing,
          const Option<SelectedAssetInScene>& selected, const SelectedPalettesDict& selectedPalettesRx,
          IBundleCache& bundleCache);

/// Paints the object selected in the scene in the entry's colour, as far as the thing allows.
void SetSelectedItemColor(const RoomEditorColorEntryData& entry, const Option<SelectableItemDataPtr>& thing,
                          const Option<SelectedAssetInScene>& selected, IBundleCache& bundleCache);

} // namespace RoomEditorColorChoices

} // namespace dv::game
