#pragma once

// What one button of the catalogue stands for, and each thing whose colours the colour bar can change.

#include "game/figures/palettes.h"
#include "game/room_editor/selection_state.h"

namespace dv::engine {
class Material;
class Sprite;
} // namespace dv::engine

namespace dv::game {

class IDraggableForwarder;
class PaintableUsingSpinePalette;
class RoomEditorPaintReceiver;
class RoomEditorPaintTransmitterForwarder;
class RoomEditorSettings;

/// What a catalogue button stands for.
class IItemData {
public:
    virtual ~IItemData() = default;

    virtual bool isPaintable() const = 0;
    virtual const Handle<RoomEditorSubCategoryData>& subCat() const = 0;
    virtual std::string analyticsName() const = 0;
};

using ItemDataPtr = std::shared_ptr<const IItemData>;

/// A spawnable template as a colour target, whichever sub-category lists it. Equal to one of its own kind with the same
/// address.
class SpawnableItemWithNoSubCategoryEntry final : public ISelectableItemData {
public:
    SpawnableItemWithNoSubCategoryEntry(
        Handle<InteractableObjectHolder> holderTemplate, InteractableObjectHolderBundleAssetRef templateAddress,
        Option<Handle<PaintableUsingSpinePalette>> templatePaintableUsingSpinePaletteOpt);

    const Handle<InteractableObjectHolder> holderTemplate;
    const InteractableObjectHolderBundleAssetRef templateAddress;
    const Option<Handle<PaintableUsingSpinePalette>> templatePaintableUsingSpinePaletteOpt;

    bool isPaintable() const { return templatePaintableUsingSpinePaletteOpt.isSome(); }
    bool showColorPaletteOnTopOfItemOnly() const override { return true; }
    SelectedPalettesKey selectedPalettesKey() const override { return SelectedPalettesKey(templateAddress); }
    bool Equals(const ISelectableItemData& other) const override;
    std::int32_t GetHashCode() const override;
};

/// A button that spawns a template: furniture, doors, light switches, transporter spots, analytics zones.
class SpawnableItemEntry final : public IItemData {
public:
    SpawnableItemEntry(Handle<InteractableObjectHolder> holderTemplate,
                       InteractableObjectHolderBundleAssetRef templateAddress,
                       Option<Handle<PaintableUsingSpinePalette>> templatePaintableUsingSpinePaletteOpt,
                       Handle<RoomEditorSubCategoryData> subCat, bool hiddenForUser);

    const Handle<InteractableObjectHolder> holderTemplate;
    const InteractableObjectHolderBundleAssetRef templateAddress;
    const Option<Handle<PaintableUsingSpinePalette>> templatePaintableUsingSpinePaletteOpt;
    const bool hiddenForUser;

    bool isPaintable() const override { return templatePaintableUsingSpinePaletteOpt.isSome(); }
    const Handle<RoomEditorSubCategoryData>& subCat() const override { return _subCat; }
    std::string analyticsName() const override { return templateAddress.addressStr(); }
    bool showColorPaletteOnTopOfItemOnly() const { return true; }
    SelectedPalettesKey selectedPalettesKey() const { return SelectedPalettesKey(templateAddress); }

    std::shared_ptr<const SpawnableItemWithNoSubCategoryEntry> ToEntryWithNoSubCategory() const;

private:
    Handle<RoomEditorSubCategoryData> _subCat;
};

/// An entry of a template that only the editor's own catalogues list. It shares its colours with the spawnable kinds of
/// the same template.
class EditorAssetTemplateEntry final : public IItemData, public ISelectableItemData {
public:
    EditorAssetTemplateEntry(Handle<InteractableObjectHolder> holderTemplate,
                             BundleAssetRef<InteractableObjectHolder> templateAddress,
                             Option<Handle<PaintableUsingSpinePalette>> templatePaintableUsingSpinePaletteOpt,
                             Handle<RoomEditorSubCategoryData> subCat);

    const Handle<InteractableObjectHolder> holderTemplate;
    const BundleAssetRef<InteractableObjectHolder> templateAddress;
    const Option<Handle<PaintableUsingSpinePalette>> templatePaintableUsingSpinePaletteOpt;

    bool isPaintable() const override { return templatePaintableUsingSpinePaletteOpt.isSome(); }
    const Handle<RoomEditorSubCategoryData>& subCat() const override { return _subCat; }
    std::string analyticsName() const override { return templateAddress.addressStr(); }
    bool showColorPaletteOnTopOfItemOnly() const override { return true; }
    SelectedPalettesKey selectedPalettesKey() const override;
    bool Equals(const ISelectableItemData& other) const override;
    std::int32_t GetHashCode() const override;

private:
    Handle<RoomEditorSubCategoryData> _subCat;
};

/// One paint of a clicked object's wall or floor: which of its surfaces, and what is on it.
class PaintableWallOrFloor final : public ISelectableItemData {
public:
    PaintableWallOrFloor(Handle<PaintableUsingSpinePaletteAssets> assets, Handle<PaintableUsingSpinePaletteAsset> asset,
                         Handle<PaintableUsingSpinePalette> paintable);

    const Handle<PaintableUsingSpinePaletteAssets> assets;
    const Handle<PaintableUsingSpinePaletteAsset> asset;
    const Handle<PaintableUsingSpinePalette> paintable;

    bool showColorPaletteOnTopOfItemOnly() const override { return true; }
    SelectedPalettesKey selectedPalettesKey() const override {
        return SelectedPalettesKey(PaintAssetPair(assets, asset));
    }
    bool Equals(const ISelectableItemData& other) const override;
    std::int32_t GetHashCode() const override;

    /// The object's own paintable, else its group owner's, else that owner's floor visual's.
    static Option<Handle<PaintableUsingSpinePalette>>
    FindPaintableUsingSpinePalette(InteractableObjectBaseInit& receiverInit);
    /// The surface that the trigger names, else the wall's paint, else the floor's.
    static Option<std::shared_ptr<const PaintableWallOrFloor>>
    Create(const RoomEditorPaintReceiver& receiver, PaintableUsingSpinePalette& paintable,
           const RoomEditorSettings& settings, IBundleCache& bundleCache,
           const Option<Handle<TriggerForwarder>>& triggerOpt, const ITracker& wholeItemTracker);
};

/// A template or a label.
using TemplateOrLabel =
    Either<std::pair<Handle<InteractableObjectHolder>, InteractableObjectHolderBundleAssetRef>, std::string>;

/// A button that runs an action: the elevator and background pickers.
class ClickableTemplateEntry final : public IItemData {
public:
    ClickableTemplateEntry(TemplateOrLabel holderTemplateOrLabel, std::function<void()> onClick,
                           RxVal<bool> isSelectedRx, Handle<RoomEditorSubCategoryData> subCat);

    const TemplateOrLabel holderTemplateOrLabel;
    const std::function<void()> onClick;
    const RxVal<bool> isSelectedRx;

    bool isPaintable() const override { return false; }
    const Handle<RoomEditorSubCategoryData>& subCat() const override { return _subCat; }
    std::string analyticsName() const override { return "editorOnly"; }

private:
    Handle<RoomEditorSubCategoryData> _subCat;
};

/// Materials swapped for others while a preview picture is rendered.
using SharedMaterialReplacements = std::shared_ptr<const OrderedMap<Handle<Material>, Handle<Material>>>;

/// One paint of a paints page.
class RoomEditorPaintAssetTemplateEntry final : public IItemData, public ISelectableItemData {
public:
    RoomEditorPaintAssetTemplateEntry(Handle<InteractableObjectHolder> holderTemplate,
                                      BundleAssetRef<IDraggableForwarder> previewTemplateAddress,
                                      BundleAssetRef<RoomEditorPaintTransmitterForwarder> dragTemplateAddress,
                                      Handle<PaintableUsingSpinePaletteAsset> asset,
                                      Handle<PaintableUsingSpinePaletteAssets> paints, float addToPreviewScale,
                                      Handle<RoomEditorSubCategoryData> subCat, bool hiddenForUser,
                                      SharedMaterialReplacements replaceMaterialForPreview);

    const Handle<InteractableObjectHolder> holderTemplate;
    const BundleAssetRef<IDraggableForwarder> previewTemplateAddress;
    const BundleAssetRef<RoomEditorPaintTransmitterForwarder> dragTemplateAddress;
    const Handle<PaintableUsingSpinePaletteAsset> asset;
    const Handle<PaintableUsingSpinePaletteAssets> paints;
    const float addToPreviewScale;
    const bool hiddenForUser;
    const SharedMaterialReplacements replaceMaterialForPreview;

    /// Its paint has a palette.
    bool isPaintable() const override;
    const Handle<RoomEditorSubCategoryData>& subCat() const override { return _subCat; }
    std::string analyticsName() const override;
    bool showColorPaletteOnTopOfItemOnly() const override { return false; }
    SelectedPalettesKey selectedPalettesKey() const override {
        return SelectedPalettesKey(PaintAssetPair(paints, asset));
    }
    bool Equals(const ISelectableItemData& other) const override;
    std::int32_t GetHashCode() const override;

private:
    Handle<RoomEditorSubCategoryData> _subCat;
};

/// A preview template with its address and added scale, or a fixed picture.
using MultiPaintPreview =
    Either<std::tuple<Handle<InteractableObjectHolder>, BundleAssetRef<IDraggableForwarder>, float>, Handle<Sprite>>;

/// One colour of a palette that several paints share.
class RoomEditorMultiPaintAssetTemplateEntry final : public IItemData {
public:
    RoomEditorMultiPaintAssetTemplateEntry(MultiPaintPreview previewData,
                                           BundleAssetRef<RoomEditorPaintTransmitterForwarder> dragTemplateAddress,
                                           TovoAnimationColorsPaletteIndex index,
                                           Handle<TovoAnimationColorsPalette> palette,
                                           std::vector<Handle<PaintableUsingSpinePaletteAsset>> assets,
                                           Handle<RoomEditorSubCategoryData> subCat, bool hiddenForUser);

    const MultiPaintPreview previewData;
    const BundleAssetRef<RoomEditorPaintTransmitterForwarder> dragTemplateAddress;
    const TovoAnimationColorsPaletteIndex index;
    const Handle<TovoAnimationColorsPalette> palette;
    const std::vector<Handle<PaintableUsingSpinePaletteAsset>> assets;
    const bool hiddenForUser;

    bool isPaintable() const override { return false; }
    const Handle<RoomEditorSubCategoryData>& subCat() const override { return _subCat; }
    std::string analyticsName() const override { return "paint-" + index.paletteId(); }

private:
    Handle<RoomEditorSubCategoryData> _subCat;
};

} // namespace dv::game
