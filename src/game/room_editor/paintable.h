#pragma once

// Painting from a palette, as the house sees it: the house writes the corners and coordinates of a wall's or a floor's
// painted surface, shows a passing overlay on it, and asks its paintable to apply again what it shows.

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "game/figures/palettes.h"
#include "game/objects/property.h"
#include "game/room_editor/paint_assets.h"
#include "game/saving/property_save_data.h"

namespace dv::game {

class LineRendererContours;
class RoomEditorPaintEffectInit;

/// Materials to draw with in place of the paint's own, for pictures of the catalogue.
using MaterialReplacements = OrderedMap<Handle<Material>, Handle<Material>>;

/// A paint that a surface of that set starts with.
struct PaintableUsingSpinePaletteAssetsSingleSavableEntry {
    static void describe(TypeBuilder<PaintableUsingSpinePaletteAssetsSingleSavableEntry>& type);

    Handle<PaintableUsingSpinePaletteAssets> assets;
    Handle<PaintableUsingSpinePaletteAsset> asset;
    Option<TovoAnimationColorsPaletteIndex> paletteIndex;
};

/// What one set of an object's surfaces shows.
struct PaintableUsingSpinePaletteEntryState {
    Option<TovoAnimationColorsPaletteIndex> index;
    Handle<PaintableUsingSpinePaletteAsset> asset;
    /// The surface id that painting and its effect know these surfaces by.
    Option<int> paintableIdx;
    /// The effect that shows new paint spreading over them, while the room editor is open.
    Handle<RoomEditorPaintEffectInit> paintEffectInitOpt;

    bool operator==(const PaintableUsingSpinePaletteEntryState&) const = default;
};

/// What all of an object's surfaces show, by the set of paints that each is painted from. A set loads once per
/// address, so its handle stands for its asset id. Each new state is a new choice, even with the same contents: states
/// are shared and compared by identity.
struct PaintableUsingSpinePaletteEntriesState {
    OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, PaintableUsingSpinePaletteEntryState> states;
};
using PaintableUsingSpinePaletteEntriesStatePtr = std::shared_ptr<const PaintableUsingSpinePaletteEntriesState>;

/// One painted surface of an object: a mesh through authored vertices.
class PaintableUsingSpinePaletteEntry : public Component {
public:
    static void describe(TypeBuilder<PaintableUsingSpinePaletteEntry>& type);

    /// A texture coordinate: a fixed number, or read from where a transform is.
    using UvSource = Either<Handle<Transform>, float>;

    struct Vertex {
        Handle<Transform> _transform;
        UvSource uvX = 0.f;
        UvSource uvY = 0.f;

        Transform& transform() const { return *_transform; }
    };

    /// A contour line around the surface, through four of its vertices.
    struct LineContourSettings {
        Handle<LineRendererContours> _contour;
        float _lineWidth = 0;
        bool _loop = false;
        int _offsetVertices = 0;
        /// Bottom left, bottom right, top right, top left.
        std::vector<int> _verticesIndices;
    };

    const Handle<PaintableUsingSpinePaletteAssets>& assets() const { return _assets; }
    const Handle<PaintableUsingSpinePaletteUseTypeAsset>& useType() const { return _useType; }
    std::vector<Vertex>& vertices() { return _vertices; }
    const std::vector<Vertex>& vertices() const { return _vertices; }
    const std::vector<LineContourSettings>& contours() const { return _contours; }

    /// While set, the surface shows this paint in this colour over its own.
    RxRef<Option<std::pair<Handle<PaintableUsingSpinePaletteAsset>, Color>>> tempOverlayRx;

    /// Paints the surface with a paint of its set, in an entry of the paint's palette.
    void Apply(const PaintableUsingSpinePaletteEntryState& state, bool forScreenshot, const ITracker& wholeItemTracker,
               const MaterialReplacements* materialReplace);
    /// What it was last painted with; none before the first paint.
    const Option<PaintableUsingSpinePaletteEntryState>& applied() const { return _applied; }

protected:
    Handle<PaintableUsingSpinePaletteAssets> _assets;
    Handle<PaintableUsingSpinePaletteUseTypeAsset> _useType;
    std::vector<Vertex> _vertices;
    std::vector<LineContourSettings> _contours;

private:
    Option<PaintableUsingSpinePaletteEntryState> _applied;
};

class PaintableUsingSpinePaletteSaveData;

/// The property that paints an object's surfaces from palettes, keeps one choice for each set of paints that its
/// entries use, and saves the choices.
class PaintableUsingSpinePalette final : public ISerializedInteractable {
public:
    using EntriesState = PaintableUsingSpinePaletteEntriesState;
    using EntriesStatePtr = PaintableUsingSpinePaletteEntriesStatePtr;
    using EntryState = PaintableUsingSpinePaletteEntryState;
    using SaveData = PaintableUsingSpinePaletteSaveData;

    static void describe(TypeBuilder<PaintableUsingSpinePalette>& type);

    std::span<const Handle<PaintableUsingSpinePaletteEntry>> entries() const { return _entries; }
    void setEntries(std::vector<Handle<PaintableUsingSpinePaletteEntry>> entries) { _entries = std::move(entries); }
    /// Each new state, before it is applied.
    Observable<EntriesStatePtr> onEntriesStateChanged() const { return _onEntriesStateChanged; }

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;

    /// Sets and applies the default state first when there is none.
    EntriesStatePtr GetCurrentState(IBundleCache& bundleCache, bool forScreenshot, const ITracker& wholeItemTracker);
    /// Each set's default paint, in its default or a random colour. Always a new state, so always applied.
    EntriesStatePtr SetDefaultStateAndApplyIfDifferent(IBundleCache& bundleCache, bool forScreenshot,
                                                       const ITracker& wholeItemTracker);
    /// Nothing happens when it is the current state itself.
    void SetStateAndApplyIfDifferent(const EntriesStatePtr& state, bool forScreenshot, const ITracker& wholeItemTracker,
                                     const MaterialReplacements* materialReplace = nullptr);
    /// Applies the current state again without publishing it, as the surfaces' shapes have changed.
    void ForceApplySameState(IBundleCache& bundleCache, bool forScreenshot, const ITracker& wholeItemTracker);
    /// Puts back the saved choices, repairing what the authored paints no longer allow.
    void SetStateFromSave(const SaveData& saveData, IBundleCache& bundleCache, const ITracker& wholeItemTracker);
    /// The same, with its object's cache and tracker.
    void SetStateFromSave(const SaveData& saveData);
    PropertySaveDataPtr CreateSaveData() const override;

private:
    void Apply(bool forScreenshot, const ITracker& wholeItemTracker, const MaterialReplacements* materialReplace);
    /// The sets of its entries, each once, in the order of the entries.
    std::vector<Handle<PaintableUsingSpinePaletteAssets>> distinctSets() const;

    std::vector<Handle<PaintableUsingSpinePaletteEntry>> _entries;
    Subject2<EntriesStatePtr> _onEntriesStateChanged;
    EntriesStatePtr _state;
};

/// The saved choice of one set: the palette entry's id ("" for none) and the paint's address.
struct PaintableUsingSpinePaletteSavedEntry {
    std::string p;
    std::string i;

    Option<TovoAnimationColorsPaletteIndex> paletteId() const;
    BundleAssetRef<PaintableUsingSpinePaletteAsset> assetId() const {
        return BundleAssetRef<PaintableUsingSpinePaletteAsset>(i);
    }
};

class PaintableUsingSpinePaletteSaveData final : public ISerializedInteractableSaveData {
public:
    using Element = std::pair<std::string, PaintableUsingSpinePaletteSavedEntry>;

    explicit PaintableUsingSpinePaletteSaveData(std::vector<Element> d) : d(std::move(d)) {}
    explicit PaintableUsingSpinePaletteSaveData(const PaintableUsingSpinePaletteEntriesState& state);

    /// By the set's address.
    std::vector<Element> d;

    /// Throws for a record of another shape.
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);
    void WriteToJObject(Json& obj) const override;
    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::PaintableUsingSpinePalette; }
    void restore(const PropertyRestore& restore) const override;

    /// The choices whose set and paint still load; a later element of a set replaces an earlier one.
    OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, PaintableUsingSpinePaletteEntryState>
    Load(IBundleCache& bundleCache) const;
};

/// What takes paint from a dragged paint item, for its own surfaces and for others that are painted with them.
class RoomEditorPaintReceiver : public ISerializedInteractable {
public:
    /// Paintables of other objects that take the same paint, by the set of paints of their entries.
    OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, std::vector<Handle<PaintableUsingSpinePalette>>>
        additionalAffectedPaintables;

    /// Sets of paints that only a touch on that part of the object paints.
    virtual const OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, Handle<TriggerForwarder>>&
    specificAssetTriggers() const = 0;

    /// Nothing happens for one of its own targets.
    virtual void AddAdditionalPaintableReference(PaintableUsingSpinePalette& paintable) = 0;
    /// Copies the paint of `p` onto the targets: only of that set when a whitelist is given, and a set that only one
    /// part of the object takes only for that part.
    virtual void ApplyColorsFrom(PaintableUsingSpinePalette& p, IBundleCache& bundleCache,
                                 const Handle<PaintableUsingSpinePaletteAssets>& assetWhitelist,
                                 const Handle<TriggerForwarder>& zoneTriggerOpt) = 0;
};

/// Marks a paint item, which the player drags out of the catalogue.
class RoomEditorPaintTransmitter : public ISerializedInteractable {};

} // namespace dv::game
