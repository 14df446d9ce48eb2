// The contour lines around the bands of a banded wall paint.

#include "core/reactive/zip.h"
#include "engine/assets/instantiate.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/house/paint_effect.h"
#include "game/house/wall.h"
#include "game/objects/interactable_object.h"
#include "game/polygons/line_renderer_contours.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/wall_parts.h"

#include <algorithm>

namespace dv::game {
namespace {

using Segment = PaintableUsingSpinePaletteAsset::CustomContourSegment;
using AssetEntry = PaintableUsingSpinePaletteAsset::Entry;

// Returned by `colorOf` when a band's palette colour can't be resolved, so the contour is still
// drawn, in a colour that stands out.
constexpr Color MAGENTA{1, 0, 1, 1};
/// How much nearer than the lines of the paint under it the lines of a spreading paint lie. The spread lies 0.002 in
/// front of the lower band's lines of the paint under it, and the wainscot, the rail and the skirting 0.0005 in front
/// of the spread, over the foot of those lines: the spread's lines go between the two, in front of the spread and
/// still behind them.
constexpr float SPREAD_BANDS_IN_FRONT = -0.00225f;
constexpr PropertyId COLOR_OVERLAY = "_ColorOverlay";
// Read as an integer, not as a colour: `tinted` takes both the strength of the tint and the
// handling of alpha from it.
constexpr PropertyId COLOR_OVERLAY_TRANSPARENT = "_ColorOverlayTransparent";

/// A paint's first picture for the surface's kind that has bands.
const AssetEntry* bandedEntryOf(const PaintableUsingSpinePaletteAsset& asset,
                                const Handle<PaintableUsingSpinePaletteUseTypeAsset>& useType) {
    // The order of the entries decides: a matching entry without contour segments is passed over,
    // and the first one that has some wins. The pointer returned points into the asset's own list,
    // so it must not be used once the asset is gone.
    for (const AssetEntry& entry : asset.entries()) {
        if (entry.useType() == useType && !entry.customContourSegments().empty()) {
            return &entry;
        }
    }
    return nullptr;
}

/// The bands of the paint that spreads over the wall, once the spread is wide enough to show them.
struct RunningBands {
    Handle<PaintableUsingSpinePaletteAsset> asset;
    Option<TovoAnimationColorsPaletteIndex> paletteIndex;
    // Points into the entries of `asset`, so the two must be kept and replaced together.
    const AssetEntry* entry;

    bool operator==(const RunningBands&) const = default;
};

/// Where the bands of one computation lie.
struct Frame {
    // World positions. The two bottom corners already include the raise for the baseboard, while
    // the top corners are where the surface has them.
    Vector3 bottomLeft;
    Vector3 bottomRight;
    Vector3 topRight;
    Vector3 topLeft;
    float uvYOffset;
    // The divisor that turns a band's UV height into a fraction of the wall; it may be 0, which
    // `SetupOverlay` handles.
    float maxHeight;
    float uvYMulti;
};

// Replaces a surface's single template contour with one contour per band while the surface's paint
// has bands, and brings the template back when it has none. `Update` starts afresh each time: it
// drops the earlier copies, finds the banded entry, measures the wall and draws, either once or
// again with each change of a running paint effect. The copies belong to trackers, so disposing of
// a tracker is what removes them.
class Contours {
public:
    Contours(PaintableUsingSpinePaletteEntry& surface, const PaintableUsingSpinePaletteEntry::LineContourSettings& base,
             std::span<const Handle<RoomEditorBaseboard>> baseBoards, float uvYMulti)
        : _surface(surface), _base(base), _baseBoards(baseBoards.begin(), baseBoards.end()), _uvYMulti(uvYMulti) {}

    // Holds what the latest `Update` made, both copies and subscriptions. It is public so that
    // `SetupCustomContours` can also tie it to the object's own tracker.
    DisposableTracker tracker;

    void Update(const Option<int>& baseboardIdx, const PaintableUsingSpinePaletteEntriesStatePtr& state) {
        // Must come before anything new is drawn, or the contours of the previous state would stay
        // beside the new ones.
        tracker.Dispose();
        if (!_surface || !_base._contour) {
            return;
        }
        LineRenderer& templateLine = _base._contour->contour();
        // Off for now; it comes on again at the end only if no banded entry was found, since a
        // match returns early.
        templateLine.setEnabled(false);
        if (state) {
            for (const auto& [set, entryState] : state->states) {
                // The state may cover several sets of assets; only the one that this surface uses
                // counts, and only if a paint is chosen in it.
                if (set != _surface->assets() || !entryState.asset) {
                    continue;
                }
                const AssetEntry* matched = bandedEntryOf(*entryState.asset, _surface->useType());
                if (!matched) {
                    continue;
                }
                const Frame frame = frameFor(baseboardIdx);
                // Both are needed to follow a spreading paint: the effect to watch, and the index
                // under which this surface's paint is found in it. Otherwise the chosen paint's
                // bands are drawn once, at no extra depth.
                if (entryState.paintEffectInitOpt && entryState.paintableIdx) {
                    followPaintEffect(*entryState.paintEffectInitOpt, *entryState.paintableIdx, frame, entryState,
                                      *matched);
                } else {
                    SetupOverlay(frame, 0, *entryState.asset, tracker, entryState.index, *matched);
                }
                return;
            }
        }
        templateLine.setEnabled(true);
    }

private:
    Frame frameFor(const Option<int>& baseboardIdx) const {
        // Stays 0 with no baseboard chosen, with an index outside the list, or with an empty
        // handle at that index.
        float uvYOffset = 0;
        if (baseboardIdx && *baseboardIdx >= 0 && *baseboardIdx < static_cast<int>(_baseBoards.size()) &&
            _baseBoards[*baseboardIdx]) {
            uvYOffset = _baseBoards[*baseboardIdx]->wallPaintOffsetUvY();
        }
        // Goes through two lists: the position picks an index from the contour settings, and that
        // index picks a vertex of the surface. A gap in either gives the origin instead of reading
        // out of range.
        const auto corner = [this](std::size_t position) {
            const std::vector<int>& indices = _base._verticesIndices;
            const auto& vertices = _surface->vertices();
            if (position >= indices.size() || indices[position] < 0 ||
                indices[position] >= static_cast<int>(vertices.size()) || !vertices[indices[position]]._transform) {
                return Vector3(0);
            }
            return vertices[indices[position]]._transform->position();
        };
        // Lifts only the bottom corners, so the lower contour starts above the baseboard. An
        // offset of 0.5 with a multiplier of 0.25 raises them by 2; a multiplier of 0 would divide
        // by zero, so it raises nothing.
        const float raise = _uvYMulti == 0 ? 0 : uvYOffset / _uvYMulti;
        Frame frame{.bottomLeft = corner(0) + Vector3(0, raise, 0),
                    .bottomRight = corner(1) + Vector3(0, raise, 0),
                    .topRight = corner(2),
                    .topLeft = corner(3),
                    .uvYOffset = uvYOffset,
                    .maxHeight = 0,
                    .uvYMulti = _uvYMulti};
        frame.maxHeight = frame.topLeft.y - frame.bottomLeft.y - uvYOffset;
        return frame;
    }

    void followPaintEffect(RoomEditorPaintEffectInit& effect, int paintableIdx, const Frame& frame,
                           const PaintableUsingSpinePaletteEntryState& chosen, const AssetEntry& matched) {
        const Handle<PaintableUsingSpinePaletteUseTypeAsset> useType = _surface->useType();
        const RxVal<Option<RunningBands>> running =
            Zip(effect.currentlyRunningEntries, effect.paintRadiusRx,
                [paintableIdx, useType](const OrderedMap<int, RoomEditorRunningPaint>& entries,
                                        float radius) -> Option<RunningBands> {
                    const RoomEditorRunningPaint* paint = entries.find(paintableIdx);
                    // Up to and including a radius of 3 the result is None, and the subscriber
                    // below keeps to the chosen paint's bands. The same goes for a running paint
                    // that has no bands for this kind of surface.
                    if (!paint || !paint->first || radius <= 3) {
                        return None;
                    }
                    const AssetEntry* entry = bandedEntryOf(*paint->first, useType);
                    if (!entry) {
                        return None;
                    }
                    return RunningBands{paint->first, paint->second, entry};
                });
        // Copied out of the state, because the callback below runs after this call has returned.
        // `chosenEntry` points into the chosen asset, which is why the callback tests that handle
        // before using it.
        const Handle<PaintableUsingSpinePaletteAsset> chosenAsset = chosen.asset;
        const Option<TovoAnimationColorsPaletteIndex> chosenIndex = chosen.index;
        const AssetEntry* chosenEntry = &matched;
        // Each value gets its own tracker, so the contours drawn for one value go when the next
        // arrives, while the subscription itself lasts until the next `Update`.
        running.SubscribeWithSubTracker(tracker, [this, frame, chosenAsset, chosenIndex, chosenEntry](
                                                     const Option<RunningBands>& bands, const ITracker& valueTracker) {
            if (bands) {
                SetupOverlay(frame, SPREAD_BANDS_IN_FRONT, *bands->asset, valueTracker, bands->paletteIndex,
                             *bands->entry);
            } else if (chosenAsset) {
                SetupOverlay(frame, 0, *chosenAsset, valueTracker, chosenIndex, *chosenEntry);
            }
        });
    }

    Color colorOf(const Segment& segment, const PaintableUsingSpinePaletteAsset& asset,
                  const Option<TovoAnimationColorsPaletteIndex>& paletteIndex, const SceneObject& copy) const {
        // Either a fixed colour, which needs no palette, or a channel to look up in the colours
        // that the palette index selects.
        const Either<ColorEntry::ChannelId, Color> source = segment.color();
        if (const Color* fixed = source.ifRight()) {
            return *fixed;
        }
        const Handle<TovoAnimationColorsPalette>& palette = asset.palette();
        if (!palette) {
            return MAGENTA;
        }
        if (!paletteIndex) {
            Log::Error("No palette index provided to PaintableUsingSpinePaletteEntry `" + copy.name() +
                           "` while asset `" + asset.name() + "` requires it for contour color.",
                       &copy);
            return MAGENTA;
        }
        if (const ColorEntry* colors = palette->Get(*paletteIndex)) {
            // The source holds a channel here, since a fixed colour has already returned.
            return colors->GetColor(*source.ifLeft());
        }
        Log::Error("Palette index `" + paletteIndex->paletteId() + "` provided to PaintableUsingSpinePaletteEntry `" +
                       copy.name() + "` is not valid for palette `" + palette->name() + "` used by asset `" +
                       asset.name() + "`.",
                   &copy);
        return MAGENTA;
    }

    /// The overlay colour of the paint's material tints the line, as it tints the paint.
    static Color tinted(Color c, const AssetEntry& entry) {
        const Handle<Material>& material = entry.sourceMaterial();
        if (!material) {
            return c;
        }
        const Shader::Property* overlay = material->shader().findProperty(COLOR_OVERLAY);
        const Shader::Property* transparent = material->shader().findProperty(COLOR_OVERLAY_TRANSPARENT);
        // Both properties must exist with these types; with any other shader the line keeps its
        // untinted colour.
        if (!overlay || overlay->type() != PropertyType::Color || !transparent ||
            transparent->type() != PropertyType::Int) {
            return c;
        }
        const int t = material->integer(COLOR_OVERLAY_TRANSPARENT);
        const Color o = material->color(COLOR_OVERLAY);
        // At 0 there is no tint, and from 1 up the strength is the overlay's alpha. With alpha
        // 0.5, a red of 1 under an overlay red of 0 becomes 0.5.
        const float f = std::clamp(o.a * static_cast<float>(std::min(t, 1)), 0.f, 1.f);
        // For values from 0 up, an odd one multiplies the line's alpha by the overlay's and an
        // even one leaves it alone. With overlay alpha 0.5, an opaque line ends at alpha 0.5 for
        // 1, but stays at 1 for 2.
        const float r = static_cast<float>(t % 2);
        return {c.r + (o.r - c.r) * f, c.g + (o.g - c.g) * f, c.b + (o.b - c.b) * f, c.a * (o.a * r + 1 - r)};
    }

    // Makes a copy of the template for each segment and hands it to `overlayTracker`, whose
    // lifetime decides how long the bands show. A negative `offsetZ` brings them nearer.
    void SetupOverlay(const Frame& frame, float offsetZ, const PaintableUsingSpinePaletteAsset& asset,
                      const ITracker& overlayTracker, const Option<TovoAnimationColorsPaletteIndex>& paletteIndex,
                      const AssetEntry& assetEntry) const {
        const LineRendererContours& original = *_base._contour;
        const std::span<const Segment> segments = assetEntry.customContourSegments();
        // Used as a fraction of the wall's height, to pull the two bands' contours apart at their
        // shared edge. A line width of 0.09 gives 0.01, so an edge at 0.25 has the lower contour
        // end at 0.24 and the upper one start at 0.26.
        const float d = _base._lineWidth / 9;
        // A wall of no height has its bands at its foot.
        const auto fractionUpTo = [&frame](float uvY) {
            // With a height of 4 and a multiplier of 2, a `uvY` of 0.5 gives 0.25, a quarter of
            // the way up.
            return frame.maxHeight == 0 ? 0.f : uvY * frame.uvYMulti / frame.maxHeight;
        };
        const Vector3 up = frame.topLeft - frame.bottomLeft;
        // Lives outside the loop because the first segment sets it and the last one reads it as
        // its lower edge.
        float uvY = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            LineRendererContours& copy = engine::instantiate(original, {.parent = original.sceneObject().parent()});
            const Handle<SceneObject> copyObject(copy.sceneObject());
            // The handle is tested because the copy may already have been destroyed, for instance
            // along with its parent.
            overlayTracker.Track([copyObject] {
                if (copyObject) {
                    copyObject->destroy();
                }
            });
            const Color c = tinted(colorOf(segments[i], asset, paletteIndex, copy.sceneObject()), assetEntry);
            copy.transform().setPosition(original.transform().position());
            LineRenderer& line = copy.contour();
            // `Update` has switched off the template's line, from which this copy is made.
            line.setEnabled(true);
            line.setStartColor(c);
            line.setEndColor(c);
            const auto offsetMode = static_cast<LineRendererContours::OffsetVertices>(_base._offsetVertices);
            const auto fixed = [](Vector3 point) { return LineRendererContours::Vertex::Right(point); };
            // Tested before the last-segment case, so a paint with a single segment gets the lower
            // contour only.
            if (i == 0) {
                uvY = frame.uvYOffset + segments[i].endUvY();
                // The clamp keeps the edge on the wall: if the band would end above the top, at
                // 1.2 say, this contour covers the full height and the upper one shrinks to the
                // top edge.
                const float h = std::clamp(fractionUpTo(uvY) - d, 0.f, 1.f);
                copy.SetVertices({fixed(frame.bottomLeft), fixed(frame.bottomRight), fixed(frame.bottomRight + up * h),
                                  fixed(frame.bottomLeft + up * h)});
                copy.CreateLocalContoursV2(_base._lineWidth, _base._loop, offsetMode, {0, 0, offsetZ - 0.01f});
            } else if (i == segments.size() - 1) {
                const float h = std::clamp(fractionUpTo(uvY) + d, 0.f, 1.f);
                copy.SetVertices({fixed(frame.bottomLeft + up * h), fixed(frame.bottomRight + up * h),
                                  fixed(frame.topRight), fixed(frame.topLeft)});
                // Lies 0.01 nearer than the lower band's contour. For a spreading paint the two
                // offsets come to -0.01225 and -0.02225.
                copy.CreateLocalContoursV2(_base._lineWidth, _base._loop, offsetMode, {0, 0, offsetZ - 0.02f});
            } else {
                Log::Error("todo");
            }
        }
    }

    Handle<PaintableUsingSpinePaletteEntry> _surface;
    PaintableUsingSpinePaletteEntry::LineContourSettings _base;
    // A copy of the caller's list, since the span passed in need not outlast the constructor while
    // this object does.
    std::vector<Handle<RoomEditorBaseboard>> _baseBoards;
    float _uvYMulti;
};

} // namespace

void RoomEditorWall::SetupCustomContours(PaintableUsingSpinePaletteEntry& paintableUsingSpinePaletteEntry,
                                         InteractableObjectBaseInit& init, RxVal<Option<int>> baseboardIdx,
                                         Observable<Unit> sizeChanged,
                                         std::span<const Handle<RoomEditorBaseboard>> baseBoards, float uvYMulti) {
    const Handle<PaintableUsingSpinePalette> paintable = init.GetProperty<PaintableUsingSpinePalette>();
    // Needs the palette property and at least one contour setting; of several settings, only the
    // first is used.
    if (!paintable || paintableUsingSpinePaletteEntry.contours().empty()) {
        return;
    }
    const ITracker& objectTracker = init.sceneObjectTracker();
    auto contours = std::make_shared<Contours>(
        paintableUsingSpinePaletteEntry, paintableUsingSpinePaletteEntry.contours().front(), baseBoards, uvYMulti);
    objectTracker.Track(contours->tracker);
    // The contours live as long as the object: the subscriptions below keep them.
    objectTracker.Track([contours] {});

    // Starts with the current state and is then fed by the change event below, so `update` can
    // read the latest state whichever trigger runs it.
    const RxRef<PaintableUsingSpinePaletteEntriesStatePtr> stateRx(
        paintable->GetCurrentState(init.bundleCache(), false, objectTracker));
    paintable->onEntriesStateChanged().Subscribe(
        objectTracker, [stateRx](const PaintableUsingSpinePaletteEntriesStatePtr& state) { stateRx.setValue(state); });
    // Takes no arguments and reads both values when it runs, so a change of state, baseboard or
    // size can all use it.
    const auto update = [contours, baseboardIdx, stateRx] { contours->Update(baseboardIdx.value(), stateRx.value()); };
    Zip(stateRx, baseboardIdx, [](const PaintableUsingSpinePaletteEntriesStatePtr& state, const Option<int>& index) {
        return std::pair(state, index);
    }).Subscribe(objectTracker, update);
    // A `Frame` is a snapshot of the corner positions, so a change of size needs a full update to
    // measure the wall again.
    sizeChanged.Subscribe(objectTracker, update);
}

} // namespace dv::game
