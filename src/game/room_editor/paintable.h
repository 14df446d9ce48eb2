#pragma once

// Painting from a palette, as the house sees it: the house writes the corners and coordinates of a wall's or a floor's
// painted surface, shows a passing overlay on it, and asks its paintable to apply again what it shows.

#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "game/figures/palettes.h"
#include "game/objects/property.h"

namespace dv::game {

class LineRendererContours;
class RoomEditorPaintEffectInit;

/// Which of a paint's pictures a surface takes: a wall's, a floor's, a baseboard's. Compared by identity.
class PaintableUsingSpinePaletteUseTypeAsset final : public Asset {};

/// One paint that the player can choose.
class PaintableUsingSpinePaletteAsset final : public Asset {};

/// A named set of paints: those of walls, of floors, of a kind of furniture.
class PaintableUsingSpinePaletteAssets final : public Asset {};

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

/// What all of an object's surfaces show, by the set of paints that each is painted from.
struct PaintableUsingSpinePaletteEntriesState {
    OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, PaintableUsingSpinePaletteEntryState> states;
};

/// One painted surface of an object: a mesh through authored vertices.
class PaintableUsingSpinePaletteEntry : public Component {
public:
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

protected:
    Handle<PaintableUsingSpinePaletteAssets> _assets;
    Handle<PaintableUsingSpinePaletteUseTypeAsset> _useType;
    std::vector<Vertex> _vertices;
    std::vector<LineContourSettings> _contours;
};

/// The property that paints an object's surfaces from palettes, and saves the choices.
class PaintableUsingSpinePalette : public ISerializedInteractable {
public:
    using EntriesState = PaintableUsingSpinePaletteEntriesState;
    using EntryState = PaintableUsingSpinePaletteEntryState;

    virtual std::span<const Handle<PaintableUsingSpinePaletteEntry>> entries() const = 0;
    /// Sets and applies the default state first when there is none.
    virtual EntriesState GetCurrentState(IBundleCache& bundleCache, bool forScreenshot,
                                         const ITracker& wholeItemTracker) = 0;
    /// Nothing happens when it equals the current one.
    virtual void SetStateAndApplyIfDifferent(const EntriesState& state, bool forScreenshot,
                                             const ITracker& wholeItemTracker) = 0;
    /// Applies the current state again, as the surfaces' shapes have changed.
    virtual void ForceApplySameState(IBundleCache& bundleCache, bool forScreenshot,
                                     const ITracker& wholeItemTracker) = 0;
    virtual Observable<EntriesState> onEntriesStateChanged() const = 0;
};

/// What takes paint from a dragged paint item, for its own surfaces and for others that are painted with them.
class RoomEditorPaintReceiver : public ISerializedInteractable {
public:
    /// Paintables of other objects that take the same paint, by the set of paints of their entries.
    OrderedMap<Handle<PaintableUsingSpinePaletteAssets>, std::vector<Handle<PaintableUsingSpinePalette>>>
        additionalAffectedPaintables;

    /// Nothing happens for one of its own targets.
    virtual void AddAdditionalPaintableReference(PaintableUsingSpinePalette& paintable) = 0;
};

/// Marks a paint item, which the player drags out of the catalogue.
class RoomEditorPaintTransmitter : public ISerializedInteractable {};

} // namespace dv::game
