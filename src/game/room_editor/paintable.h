#pragma once

// Painting from a palette, as the house sees it: the house writes the corners and coordinates of a wall's or a floor's
// painted surface, shows a passing overlay on it, and asks its paintable to apply again what it shows.

#include "core/collections/serializable_dictionary.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "engine/assets/asset.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "game/figures/palettes.h"
#include "game/house/paint_effect.h"
#include "game/objects/forwarders.h"
#include "game/objects/property.h"
#include "game/objects/touch_result.h"
#include "game/room_editor/paint_assets.h"
#include "game/saving/property_save_data.h"
#include "game/snapping/holder_data.h"
#include "game/snapping/initial_look.h"
#include "game/snapping/snap_hooks.h"
#include "kit/toggles/state_toggle.h"

namespace dv::kit {
class StateToggleBool;
}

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

/// One painted surface of an object: a mesh through authored vertices, drawn with a paint's pictures in a colour of its
/// palette, and outlined by contour lines.
class PaintableUsingSpinePaletteEntry : public Component {
public:
    static void describe(TypeBuilder<PaintableUsingSpinePaletteEntry>& type);

    /// A texture coordinate: a fixed number, or read from where a transform is.
    using UvSource = Either<Handle<Transform>, float>;
    using ChannelId = ColorEntry::ChannelId;
    using OffsetVertices = int;

    struct Vertex {
        static void describe(TypeBuilder<Vertex>& type);

        Handle<Transform> _transform;
        UvSource uvX = 0.f;
        UvSource uvY = 0.f;

        Transform& transform() const { return *_transform; }
        /// A transform source gives its distance from the vertex in the plane; 0 when either is missing.
        Vector2 uv() const;
    };

    struct Triangle {
        static void describe(TypeBuilder<Triangle>& type);

        int _a = 0;
        int _b = 0;
        int _c = 0;
    };

    /// A contour line around the surface, through some of its vertices.
    struct LineContourSettings {
        static void describe(TypeBuilder<LineContourSettings>& type);

        Handle<LineRendererContours> _contour;
        float _lineWidth = 0.03f;
        bool _loop = true;
        /// 0 draws on the points, 1 half the width inside them.
        int _offsetVertices = 0;
        /// Bottom left, bottom right, top right, top left.
        std::vector<int> _verticesIndices;
        /// A channel of the chosen colour, or a fixed colour.
        Either<ChannelId, Color> _colorChannelId = Either<ChannelId, Color>::Left(ChannelId::Color1);
    };

    const Handle<PaintableUsingSpinePaletteAssets>& assets() const { return _assets; }
    const Handle<PaintableUsingSpinePaletteUseTypeAsset>& useType() const { return _useType; }
    const Handle<MeshRenderer>& meshRenderer() const { return _meshRenderer; }
    std::vector<Vertex>& vertices() { return _vertices; }
    const std::vector<Vertex>& vertices() const { return _vertices; }
    const std::vector<LineContourSettings>& contours() const { return _contours; }

    /// While set, the surface shows this paint in this colour over its own.
    RxRef<Option<std::pair<Handle<PaintableUsingSpinePaletteAsset>, Color>>> tempOverlayRx;

    /// Paints the surface with a paint of its set, in an entry of the paint's palette. While the state carries a paint
    /// effect and a surface id, new paint spreading over that id shows on top.
    void Apply(const PaintableUsingSpinePaletteEntryState& state, bool forScreenshot, const ITracker& wholeItemTracker,
               const MaterialReplacements* materialReplace);
    /// The set's default paint, in its default or a random colour.
    void ApplyFirstAvailablePalette(IBundleCache& bundleCache, bool forScreenshot, const ITracker& wholeItemTracker);
    /// What it was last painted with; none before the first paint.
    const Option<PaintableUsingSpinePaletteEntryState>& applied() const { return _applied; }

    /// The colour of a contour drawn in a palette channel; magenta, and logged, when the palette cannot give it.
    static Color FindContourColor(const PaintableUsingSpinePaletteAsset& asset,
                                  const Option<TovoAnimationColorsPaletteIndex>& paletteIndexOpt, ChannelId channelId,
                                  const Component& logScope);
    /// For authoring: takes the object's mesh renderer, adding one when it has none.
    void Reset();

protected:
    Handle<PaintableUsingSpinePaletteAssets> _assets;
    Handle<PaintableUsingSpinePaletteUseTypeAsset> _useType;
    Handle<Material> _sourceMaterialOverride;
    Handle<MeshRenderer> _meshRenderer;
    bool _keepAspectRatio = true;
    float _zOffset = 0;
    std::vector<Vertex> _vertices;
    std::vector<Triangle> _triangles;
    std::vector<LineContourSettings> _contours;

private:
    struct Look {
        const PaintableUsingSpinePaletteAsset* asset;
        const Option<TovoAnimationColorsPaletteIndex>* paletteIndexOpt;
        Option<Color> useSingleColorOpt;
        Option<int> paintableWallIdx;
        float zOffset;
        bool doOutline;
    };

    void onDestroy() override;

    void DoRegular();
    void DoAsset(Mesh& mesh, MeshRenderer& meshRenderer, const Look& look);
    void DoAssetWithEntry(Mesh& mesh, MeshRenderer& meshRenderer, const Look& look,
                          const PaintableUsingSpinePaletteAsset::Entry& entry);
    /// A child object that draws over the surface while the tracker lasts, and the regular look once more after it.
    std::pair<Handle<MeshRenderer>, Handle<Mesh>> CreateOverlay(const std::string& name, const ITracker& tracker);
    void FollowPaintEffect(RoomEditorPaintEffectInit& effect, int paintId, const ITracker& tracker);
    void FollowTempOverlay(const ITracker& tracker);

    Option<PaintableUsingSpinePaletteEntryState> _applied;
    bool _appliedForScreenshot = false;
    const MaterialReplacements* _materialReplace = nullptr;
    Owned<Mesh> _ownMesh;
    Option<DisposableTracker> _applyTracker;
};

class PaintableUsingSpinePaletteSaveData;

/// The property that paints an object's surfaces from palettes, keeps one choice for each set of paints that its
/// entries use, and saves the choices.
class PaintableUsingSpinePalette final : public ISerializedInteractable, public ISnapEffectTint, public IInitialLook {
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

    /// The main colour of its first painted part, in the colour chosen for it.
    Option<Color> mainPaintColor(const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker) override;
    /// On a copy for a picture, each part takes its set's default paint, in its default or a random colour.
    InitialLookStep initialLookStep() const override { return InitialLookStep::Paint; }
    void showInitialLook(Transform& tr, const InitialLookArgs& args) override;

private:
    void Apply(bool forScreenshot, const ITracker& wholeItemTracker, const MaterialReplacements* materialReplace);
    /// The sets of its entries, each once, in the order of the entries.
    std::vector<Handle<PaintableUsingSpinePaletteAssets>> distinctSets() const;

    std::vector<Handle<PaintableUsingSpinePaletteEntry>> _entries;
    Subject2<EntriesStatePtr> _onEntriesStateChanged;
    EntriesStatePtr _state;
    /// The record of `_state`, made with it, since a state never changes: every save hands on this one.
    PropertySaveDataPtr _record;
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

/// A reference to the palette paintable of an object.
class PaintableUsingSpinePaletteForwarder final : public CustomInteractableObjectForwarder<PaintableUsingSpinePalette> {
};

/// What takes paint from a dragged paint item, for its own surfaces and for others that are painted with them: it shows
/// the new paint spreading while an item hovers over it, paints its targets when one is dropped into it, and reports
/// taps on the surface to the open editor.
class RoomEditorPaintReceiver final : public ISerializedInteractable,
                                      public IRestoresSnapsLate,
                                      public IAnswersTouchesOnAnyCollider {
public:
    using TargetMap =
        OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, std::vector<Handle<PaintableUsingSpinePalette>>>;

    static void describe(TypeBuilder<RoomEditorPaintReceiver>& type);

    /// Paintables of other objects that take the same paint, by the set of paints of their entries.
    TargetMap additionalAffectedPaintables;

    /// Sets of paints that only a touch on that part of the object paints.
    const SerializableDictionary<Handle<PaintableUsingSpinePaletteAssets>, Handle<TriggerForwarder>>&
    specificAssetTriggers() const {
        return _specificAssetTriggers;
    }
    InteractableObjectBaseInit& init() const { return owner(); }

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    /// Nothing happens for one of its own targets.
    void AddAdditionalPaintableReference(PaintableUsingSpinePalette& paintable);
    /// Copies the paint of `p` onto the targets: only of that set when a whitelist is given, and a set that only one
    /// part of the object takes only for that part.
    void ApplyColorsFrom(PaintableUsingSpinePalette& p, IBundleCache& bundleCache,
                         const Handle<PaintableUsingSpinePaletteAssets>& assetWhitelist,
                         const Handle<TriggerForwarder>& zoneTriggerOpt);
    /// A tap on a wall piece, floor or floor separator that it paints, while the editor is open.
    Option<TouchResult> OnSceneClick(const Handle<TriggerForwarder>& forwarder);
    static Option<TouchResult> OnSceneClickStatic(InteractableObjectBaseInit& init,
                                                  const Handle<TriggerForwarder>& forwarder);

private:
    using EffectKey = std::pair<Handle<InteractableObjectBaseInit>, Handle<TriggerForwarder>>;

    /// Both maps together, each paintable once, its own targets first.
    TargetMap targetMap() const;
    void onItemEntered(InteractableObjectBaseInit& item, const Handle<TriggerForwarder>& part);
    void onItemLeft(const EffectKey& key);
    void onSnappedChanged(const SnappedList& snapped);

    std::vector<Handle<PaintableUsingSpinePaletteForwarder>> _targets;
    SerializableDictionary<Handle<PaintableUsingSpinePaletteAssets>, Handle<TriggerForwarder>> _specificAssetTriggers;
    TargetMap _affectedPaintables;
    /// The effect it started for each item in each of its parts; made once it is set up.
    std::vector<std::pair<EffectKey, RoomEditorPaintEffectEntry>> _runningEffects;
    bool _takesPaint = false;
};

/// Marks a paint item, which the player drags out of the catalogue.
class RoomEditorPaintTransmitter final : public ISerializedInteractable {
public:
    static void describe(TypeBuilder<RoomEditorPaintTransmitter>& type);

    /// On while the item is over a zone that takes it.
    kit::StateToggleBool& isValid() { return _isValid; }

private:
    kit::StateToggleBool _isValid;
};

} // namespace dv::game
