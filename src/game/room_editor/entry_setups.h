#pragma once

// How each kind of catalogue entry fills its button: its size, its picture in the colours chosen for it, and what a
// click or a drag out of the list spawns.

#include "game/room_editor/color_button_data.h"
#include "game/room_editor/items_layout.h"
#include "game/room_editor/paintable.h"

namespace dv::game {

/// The colour of a palette that the editor falls back on: the paint's own default for that palette, else the
/// palette's default or a random one.
TovoAnimationColorsPaletteIndex DefaultPaletteIndexFor(const TovoAnimationColorsPalette& palette,
                                                       const PaintableUsingSpinePaletteAsset& asset);

/// The choices of an object entry once each of its surfaces has a paint and each palette of those paints a colour.
/// `loadDefault` gives a set's default paint. Palettes met before keep their colours.
RoomEditorAssetPaintData::Palettes CompleteObjectChoices(
    const PaintableUsingSpinePalette& paintable, RoomEditorAssetPaintData::Palettes palettes,
    RoomEditorAssetPaintData::Assets& assets,
    const std::function<Handle<PaintableUsingSpinePaletteAsset>(const PaintableUsingSpinePaletteAssets&)>& loadDefault);

/// What an object shows for the stored choices; a missing colour is chosen again, and not stored.
PaintableUsingSpinePalette::EntriesStatePtr ObjectStateFor(
    const PaintableUsingSpinePalette& paintable, const RoomEditorAssetPaintData::Assets& assets,
    const AssetPaintDataPtr& stored,
    const std::function<Handle<PaintableUsingSpinePaletteAsset>(const PaintableUsingSpinePaletteAssets&)>& loadDefault);

/// What a swatch shows for a palette's entry, or an empty swatch.
ColorButtonDataPtr
IndicatorFor(const Option<std::pair<Handle<TovoAnimationColorsPalette>, TovoAnimationColorsPaletteIndex>>& found);

/// The set-ups, spawns and colour choices of the catalogue list's entries.
class CatalogueEntrySetups {
public:
    using SpawnInitFunc = RoomEditorItemUI::SpawnInitFunc;
    using StatePtr = PaintableUsingSpinePalette::EntriesStatePtr;

    CatalogueEntrySetups(RoomEditorItemsLayout& list, const SelectedPalettesDict& selectedPalettesRx,
                         std::shared_ptr<const SeenItemsStorage> seenItemsStorage,
                         std::shared_ptr<services::ScreenshotMakerWithPooledRenderTextures> screenshotMakerInit);

    void SetupSpawnableTemplateEntry(const std::shared_ptr<const SpawnableItemEntry>& entry, RoomEditorItemUI& button,
                                     const ITracker& tracker, int itemsPerRow);
    void SetupEditorAssetTemplateEntry(const std::shared_ptr<const EditorAssetTemplateEntry>& entry,
                                       RoomEditorItemUI& button, const ITracker& tracker, int itemsPerRow);
    void SetupRoomEditorPaintAssetTemplateEntry(const std::shared_ptr<const RoomEditorPaintAssetTemplateEntry>& entry,
                                                RoomEditorItemUI& button, const ITracker& tracker, int itemsPerRow);
    void SetupRoomEditorMultiPaintAssetTemplateEntry(
        const std::shared_ptr<const RoomEditorMultiPaintAssetTemplateEntry>& entry, RoomEditorItemUI& button,
        const ITracker& tracker, int itemsPerRow);
    void SetupClickableTemplateEntry(const std::shared_ptr<const ClickableTemplateEntry>& entry,
                                     RoomEditorItemUI& button, const ITracker& tracker, int itemsPerRow);

    /// The button data of a colour of a shared palette.
    std::shared_ptr<const RoomEditorItemUI::IData>
    GetPreviewVisual(const std::shared_ptr<const RoomEditorMultiPaintAssetTemplateEntry>& entry,
                     const ITracker& tracker);

    // Colour choices

    /// Stores the object's choices under its key, and gives its state and swatch streams; none, with nothing stored,
    /// for a paintable without surfaces.
    Option<std::pair<RxVal<StatePtr>, RxVal<ColorButtonDataPtr>>>
    SetupObjectPalette(const SelectedPalettesKey& key, const PaintableUsingSpinePalette& paintable);
    /// None when the paint has no palette, or its preview has no surfaces.
    Option<std::pair<RxVal<StatePtr>, RxVal<ColorButtonDataPtr>>>
    SetupPaintPalette(const RoomEditorPaintAssetTemplateEntry& entry, const PaintableUsingSpinePalette& paintable);
    /// Paints the object with the entry's colour for every set that a paint of the entry belongs to.
    Option<RxVal<ColorButtonDataPtr>> SetupMultiPaintPalette(const RoomEditorMultiPaintAssetTemplateEntry& entry,
                                                             PaintableUsingSpinePalette& paintable,
                                                             const ITracker& wholeItemTracker);

    // Spawning

    SpawnInitFunc ObjectSpawn(const std::shared_ptr<const SpawnableItemEntry>& entry, StatePtr state);
    SpawnInitFunc EditorSpawn(const std::shared_ptr<const EditorAssetTemplateEntry>& entry, StatePtr state);
    SpawnInitFunc PaintSpawn(const std::shared_ptr<const RoomEditorPaintAssetTemplateEntry>& entry);
    SpawnInitFunc MultiPaintSpawn(const std::shared_ptr<const RoomEditorMultiPaintAssetTemplateEntry>& entry);
    void SpawnUiPreview(const TemplateAddress& address);

private:
    Handle<PaintableUsingSpinePaletteAsset> loadDefault(const PaintableUsingSpinePaletteAssets& set) const;
    IBundleCache& bundleCache() const;
    void sizeButton(RoomEditorItemUI& button, const std::function<Vector2()>& size) const;
    RoomEditorItemUI::CommonArgs commonArgs(std::shared_ptr<const RoomEditorItemUI::IData> icon,
                                            const ITracker& tracker) const;
    RoomEditorItemUI::DragArgs dragArgs(SpawnInitFunc spawn, Option<std::function<void()>> preview,
                                        bool spawnOnClick) const;
    void wireDrag(RoomEditorItemUI& button, const RoomEditorItemUI::DragEvents& events, const ITracker& tracker,
                  std::function<void()> onClick) const;
    bool listedInAnyPack(const InteractableObjectHolderBundleAssetRef& ref) const;
    bool paintListedInAnyPack(const PaintableUsingSpinePaletteAsset& asset) const;
    /// The preview handler of the object and editor kinds.
    void previewObject(std::shared_ptr<const IItemData> entry, Handle<InteractableObjectHolder> holderTemplate,
                       InteractableObjectHolderBundleAssetRef address, bool restoreAndBound, RoomEditorItemUI& button,
                       const StatePtr& state, Option<RxVal<ColorButtonDataPtr>> indicator, const ITracker& showing);

    RoomEditorItemsLayout& _list;
    const SelectedPalettesDict& _selectedPalettesRx;
    std::shared_ptr<const SeenItemsStorage> _seenItemsStorage;
    std::shared_ptr<services::ScreenshotMakerWithPooledRenderTextures> _maker;
};

} // namespace dv::game
