/*
 * Defines the catalogue as a tree in which each level owns the next, from the asset at the root
 * down to the pages. All pages stand behind one interface whose defaults describe a page that
 * lists nothing and opens the regular mode, so a kind overrides only what differs. Pages of items
 * share their storage through WithAssets, while the two paint pages each keep a list of
 * references. Readers get views into the tree rather than copies, and those views last only as
 * long as the object they came from. Packs stand beside the tree, with sets of their own.
 */
#pragma once

// What the room editor offers: categories, each with sub-categories, each with pages of some kind that list item
// templates or paints.

#include "core/collections/serializable_dictionary.h"
#include "core/values/serialized.h"
#include "engine/assets/asset.h"
#include "game/objects/references.h"
#include "game/room_editor/room_editor_state.h"
#include "services/bundles/asset_marker.h"

namespace dv::engine {
class Material;
class Sprite;
} // namespace dv::engine

namespace dv::game {

// Only named inside handles and references here, so the full headers are needed just where these
// types are used.
class IDraggableForwarder;
class PaintableUsingSpinePaletteAsset;
class PaintableUsingSpinePaletteAssets;
class RoomEditorCategoryUI;
class RoomEditorPaintTransmitterForwarder;
class TexturesProviderForTovo;

/// A set of item templates on a page.
using RoomEditorItemSet = SerializableHashSet<InteractableObjectHolderBundleAssetRef>;
using PaintAssetRef = BundleAssetRef<PaintableUsingSpinePaletteAsset>;

// Declared early to break a circle: pages take both types as arguments, and a sub-category in turn
// holds pages.
class RoomEditorCategoryData;
class RoomEditorSubCategoryData;

/// A kind of page of a sub-category: how it is laid out, which editor mode opening it selects, and what it lists.
class IRoomEditorShowData : public Object {
public:
    // The only method that every kind has to supply.
    virtual int itemsPerRow() const = 0;
    /// The grid's own spacing when None.
    virtual Option<Vector2> spacingOverride() const { return None; }
    // Tells whether this kind of page can list templates at all, not whether it has some now: a
    // WithAssets page with an empty set still says true.
    virtual bool canContainAssets() const { return false; }
    virtual bool ContainsAsset(const InteractableObjectHolderBundleAssetRef& asset) const { return false; }
    /// Neither argument changes any kind's answer.
    virtual RoomEditorMode ToModeEnum(const RoomEditorCategoryData& category,
                                      const RoomEditorSubCategoryData& subCat) const {
        // Kept by ElevatorSettings, PresetSettings, and Spawnables with the kinds derived from it.
        return RoomEditorMode::Regular;
    }
    // The empty default lets RoomEditorAssets::allAssets ask every page without knowing its kind.
    virtual std::vector<InteractableObjectHolderBundleAssetRef> allAssets() const { return {}; }
    // Gives ids, unlike RoomEditorAssets::allPaintAssets, which gives the references themselves.
    virtual std::vector<AssetGuid<PaintableUsingSpinePaletteAsset>> allPaintAssets() const { return {}; }
};

/// One sub-category: its pages, and what the category panel and analytics call it.
class RoomEditorSubCategoryData final : public Object {
public:
    static void describe(TypeBuilder<RoomEditorSubCategoryData>& type);

    const std::string& analyticsName() const { return _analyticsName; }
    const std::string& buttonLinkId() const { return _buttonLinkId; }
    /// With each "/" as "\".
    std::string developerDescription() const;
    float globalItemScaleMulti() const { return _globalItemScaleMulti; }
    // Changes this object in place, so whoever reads the scale from it afterwards gets the new
    // value.
    void setGlobalItemScaleMulti(float value) { _globalItemScaleMulti = value; }
    // Gives the list as it is stored, with nothing filtered out: a page without items is in it
    // too, and the span is empty when there are no pages. It looks into the vector, so it must not
    // outlive this object.
    std::span<const Owned<IRoomEditorShowData>> showDatasNonEmpty() const { return _showDatas; }

private:
    std::string _analyticsName;
    std::string _buttonLinkId;
    std::string _developerDescription;
    float _globalItemScaleMulti = 1;
    // Held through the base because one sub-category may mix kinds of pages. Their order here is
    // the order in which the catalogue's gathering methods visit them.
    std::vector<Owned<IRoomEditorShowData>> _showDatas;
};

/// One category of the catalogue.
class RoomEditorCategoryData final : public Object {
public:
    static void describe(TypeBuilder<RoomEditorCategoryData>& type);

    const std::string& analyticsName() const { return _analyticsName; }
    const Handle<RoomEditorCategoryUI>& categoryUI() const { return _categoryUI; }
    const Handle<Sprite>& icon() const { return _icon; }
    const Handle<Sprite>& iconSelected() const { return _iconSelected; }
    std::span<const Owned<RoomEditorSubCategoryData>> subCategories() const { return _subCategories; }

private:
    std::string _analyticsName;
    Handle<RoomEditorCategoryUI> _categoryUI;
    Handle<Sprite> _icon;
    Handle<Sprite> _iconSelected;
    // The category owns its sub-categories, while the panel and the two pictures above are only
    // referred to.
    std::vector<Owned<RoomEditorSubCategoryData>> _subCategories;
};

/// A catalogue of the room editor.
class RoomEditorAssets final : public Asset {
public:
    using CategoryData = RoomEditorCategoryData;
    using SubCategoryData = RoomEditorSubCategoryData;
    using IShowData = IRoomEditorShowData;

    static void describe(TypeBuilder<RoomEditorAssets>& type);

    std::span<const Owned<RoomEditorCategoryData>> categories() const { return _categories; }
    /// Every item template of every page, in catalogue order. One listed twice comes twice.
    std::vector<InteractableObjectHolderBundleAssetRef> allAssets() const;
    /// Every paint of the pages of single paints, in catalogue order.
    std::vector<PaintAssetRef> allPaintAssets() const;

private:
    // The root of the tree: destroying the asset destroys all categories, sub-categories and
    // pages, and ends every span taken from them.
    std::vector<Owned<RoomEditorCategoryData>> _categories;
};

namespace room_editor_pages {

/// A page that lists a set of item templates.
class WithAssets : public IRoomEditorShowData {
public:
    const RoomEditorItemSet& assets() const { return _assets; }
    // Depends on the kind alone, so it stays true for an empty set. Use ContainsAsset to ask about
    // a given template.
    bool canContainAssets() const override { return true; }
    bool ContainsAsset(const InteractableObjectHolderBundleAssetRef& asset) const override {
        return _assets.contains(asset);
    }
    std::vector<InteractableObjectHolderBundleAssetRef> allAssets() const override;

protected:
    // Protected rather than private because each derived kind binds it in its own describe.
    RoomEditorItemSet _assets;
};

// Has no fields and hence no describe. It exists to select the wall mode when opened.
class WallEditMode final : public IRoomEditorShowData {
public:
    // Zero because the page lists nothing, so a caller must not divide by this without a test.
    int itemsPerRow() const override { return 0; }
    RoomEditorMode ToModeEnum(const RoomEditorCategoryData&, const RoomEditorSubCategoryData&) const override {
        return RoomEditorMode::WallEdit;
    }
};

// Holds only the width of a row. It lists no templates itself: allAssets and ContainsAsset keep
// their empty answers.
class EditorAllItemsMode final : public IRoomEditorShowData {
public:
    static void describe(TypeBuilder<EditorAllItemsMode>& type);

    int itemsPerRow() const override { return _itemsPerRow; }
    RoomEditorMode ToModeEnum(const RoomEditorCategoryData&, const RoomEditorSubCategoryData&) const override {
        return RoomEditorMode::EditorAllItemsMode;
    }

private:
    int _itemsPerRow = 2;
};

class AnalyticsZoneEditMode final : public WithAssets {
public:
    static void describe(TypeBuilder<AnalyticsZoneEditMode>& type);

    // Fixed in code and not serialized, so it cannot be tuned in the asset as it can for the kinds
    // with an _itemsPerRow field.
    int itemsPerRow() const override { return 2; }
    RoomEditorMode ToModeEnum(const RoomEditorCategoryData&, const RoomEditorSubCategoryData&) const override {
        return RoomEditorMode::AnalyticsZoneEdit;
    }
};

// Like the analytics page, two fixed items to a row and a serialized set. The mode it selects is
// what differs.
class TransporterEditMode final : public WithAssets {
public:
    static void describe(TypeBuilder<TransporterEditMode>& type);

    int itemsPerRow() const override { return 2; }
    RoomEditorMode ToModeEnum(const RoomEditorCategoryData&, const RoomEditorSubCategoryData&) const override {
        return RoomEditorMode::TransporterMode;
    }
};

// Selects no mode of its own, so opening it gives the regular one, although it lists templates as
// the mode pages do.
class ElevatorSettings final : public WithAssets {
public:
    static void describe(TypeBuilder<ElevatorSettings>& type);

    int itemsPerRow() const override { return _itemsPerRow; }

private:
    int _itemsPerRow = 2;
};

class BackgroundSettings final : public WithAssets {
public:
    static void describe(TypeBuilder<BackgroundSettings>& type);

    int itemsPerRow() const override { return _itemsPerRow; }
    RoomEditorMode ToModeEnum(const RoomEditorCategoryData&, const RoomEditorSubCategoryData&) const override {
        return RoomEditorMode::BackgroundEdit;
    }

private:
    // One to a row by default, where the other pages with this field start from 2.
    int _itemsPerRow = 1;
};

// Lists neither templates nor paints through this interface, and keeps the regular mode. Its
// layout is fixed in code, so it has nothing to describe.
class PresetSettings final : public IRoomEditorShowData {
public:
    int itemsPerRow() const override { return 4; }
    // Always a value, so the grid's own spacing is never used for this page: 2 across and 5 down.
    Option<Vector2> spacingOverride() const override { return Vector2(2, 5); }
};

/// A page of items laid out in rows; the kinds below differ only in what the editor does with their items.
class Spawnables : public WithAssets {
public:
    static void describe(TypeBuilder<Spawnables>& type);

    int itemsPerRow() const override { return _itemsPerRow; }
    void setItemsPerRow(int value) { _itemsPerRow = value; }
    Option<Vector2> spacingOverride() const override { return _spacingOverride; }
    // Wraps the value in its serialized form. Passing None goes back to the grid's own spacing.
    void setSpacingOverride(Option<Vector2> value) { _spacingOverride = SerializedOption<Vector2>(value); }

private:
    int _itemsPerRow = 2;
    SerializedOption<Vector2> _spacingOverride;
};

// Deliberately empty, like the two below: the type itself is the information. A field added to one
// of them would need a describe of its own, since the inherited one knows only the fields of
// Spawnables.
class LightSwitches final : public Spawnables {};
class LightSwitchesForWholeFloor final : public Spawnables {};
class Doors final : public Spawnables {};

/// A page of single paints for one set of paints.
class ShowPaintsData final : public IRoomEditorShowData {
public:
    static void describe(TypeBuilder<ShowPaintsData>& type);

    int itemsPerRow() const override { return _itemsPerRow; }
    Option<Vector2> spacingOverride() const override { return _spacingOverride; }
    void setSpacingOverride(Option<Vector2> value) { _spacingOverride = SerializedOption<Vector2>(value); }
    RoomEditorMode ToModeEnum(const RoomEditorCategoryData&, const RoomEditorSubCategoryData&) const override {
        // The palette page selects this mode too, so the mode alone does not tell which of the two
        // paint pages was opened.
        return RoomEditorMode::PaintMode;
    }
    std::vector<AssetGuid<PaintableUsingSpinePaletteAsset>> allPaintAssets() const override;

    const Handle<PaintableUsingSpinePaletteAssets>& paints() const { return _paints; }
    const BundleAssetRef<IDraggableForwarder>& previewTemplate() const { return _previewTemplate; }
    const BundleAssetRef<RoomEditorPaintTransmitterForwarder>& draggedTemplate() const { return _draggedTemplate; }
    // Pairs of materials: the key is the one to be replaced in a preview, the value the one to put
    // in its place.
    const SerializableDictionary<Handle<Material>, Handle<Material>>& replaceMaterialForPreview() const {
        return _replaceMaterialForPreview;
    }
    float addToPreviewScale() const { return _addToPreviewScale; }
    // A view of the page's own list, in its order. RoomEditorAssets::allPaintAssets copies from
    // it.
    std::span<const PaintAssetRef> assets() const { return _assetsV2; }

private:
    int _itemsPerRow = 2;
    Handle<PaintableUsingSpinePaletteAssets> _paints;
    SerializedOption<Vector2> _spacingOverride;
    BundleAssetRef<IDraggableForwarder> _previewTemplate;
    BundleAssetRef<RoomEditorPaintTransmitterForwarder> _draggedTemplate;
    SerializableDictionary<Handle<Material>, Handle<Material>> _replaceMaterialForPreview;
    // Starts from 0, whereas the same field of ShowPaintsDataMulti starts from 1. Keep that apart
    // when moving values or code between the two.
    float _addToPreviewScale = 0;
    std::vector<PaintAssetRef> _assetsV2;
};

/// A page of palettes of many colours, over several sets of paints.
class ShowPaintsDataMulti final : public IRoomEditorShowData {
public:
    static void describe(TypeBuilder<ShowPaintsDataMulti>& type);

    int itemsPerRow() const override { return _itemsPerRow; }
    Option<Vector2> spacingOverride() const override { return _spacingOverride; }
    RoomEditorMode ToModeEnum(const RoomEditorCategoryData&, const RoomEditorSubCategoryData&) const override {
        return RoomEditorMode::PaintMode;
    }
    // Answers for this page alone. The catalogue's own allPaintAssets passes over this kind, so
    // these paints are not in its result.
    std::vector<AssetGuid<PaintableUsingSpinePaletteAsset>> allPaintAssets() const override;

    const Handle<TexturesProviderForTovo>& texture() const { return _texture; }
    std::span<const Handle<PaintableUsingSpinePaletteAssets>> paints() const { return _paints; }
    /// An object to show, or only a picture.
    const Either<BundleAssetRef<IDraggableForwarder>, Handle<Sprite>>& previewTemplate() const {
        return _previewTemplate;
    }
    const BundleAssetRef<RoomEditorPaintTransmitterForwarder>& draggedTemplate() const { return _draggedTemplate; }
    float addToPreviewScale() const { return _addToPreviewScale; }
    std::span<const PaintAssetRef> assets() const { return _assetsV2; }

private:
    int _itemsPerRow = 2;
    Handle<TexturesProviderForTovo> _texture;
    SerializedOption<Vector2> _spacingOverride;
    std::vector<Handle<PaintableUsingSpinePaletteAssets>> _paints;
    // Holds one of the two, never both, so a reader has to handle the object and the picture.
    Either<BundleAssetRef<IDraggableForwarder>, Handle<Sprite>> _previewTemplate;
    BundleAssetRef<RoomEditorPaintTransmitterForwarder> _draggedTemplate;
    float _addToPreviewScale = 1;
    std::vector<PaintAssetRef> _assetsV2;
};

} // namespace room_editor_pages

/// A pack of items and paints in the editor's packs menu.
class RoomEditorPack final : public AssetMarkerTypeWithAssetId<RoomEditorPack> {
public:
    static void describe(TypeBuilder<RoomEditorPack>& type);

    const Handle<Sprite>& uiIcon() const { return _uiIcon; }
    /// What the packs menu calls it; none when it has no name.
    Option<std::string> displayName() const {
        // Turns an empty name into None, so that callers test the option and never show a blank
        // label.
        return _displayName.empty() ? Option<std::string>() : Some(_displayName);
    }
    // A set, so a template comes at most once in a pack, while the catalogue's allAssets may
    // repeat it.
    const RoomEditorItemSet& assets() const { return _assets; }
    const SerializableHashSet<PaintAssetRef>& paintAssets() const { return _paintAssets; }

private:
    Handle<Sprite> _uiIcon;
    std::string _displayName;
    RoomEditorItemSet _assets;
    // Kept apart from the items because paints are references of another type. A pack may fill
    // either set or both.
    SerializableHashSet<PaintAssetRef> _paintAssets;
};

} // namespace dv::game
