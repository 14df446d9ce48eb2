#pragma once

// While the player drags a paint over a surface, the new paint spreads over it from the point of contact as a growing
// circle, and shrinks back when the paint leaves. The surfaces' shaders draw it from three global values.

#include "core/collections/ordered_map.h"
#include "core/math/curve.h"
#include "core/reactive/rx_ref.h"
#include "game/figures/palettes.h"

namespace dv::game {

class PaintableUsingSpinePaletteAsset;
class RoomEditorSettingsInit;

/// One paint touching one surface. The object it comes from takes no part in equality.
class RoomEditorPaintEffectEntry final {
public:
    RoomEditorPaintEffectEntry(int paintId, Handle<Transform> sampleWorldPosition,
                               Handle<PaintableUsingSpinePaletteAsset> asset,
                               Option<TovoAnimationColorsPaletteIndex> maybePaletteIdx)
        : paintId(paintId),
          sampleWorldPosition(std::move(sampleWorldPosition)),
          asset(std::move(asset)),
          maybePaletteIdx(std::move(maybePaletteIdx)) {}

    int paintId;
    /// The dragged paint item, whose place is the middle of the spread.
    Handle<Transform> sampleWorldPosition;
    Handle<PaintableUsingSpinePaletteAsset> asset;
    Option<TovoAnimationColorsPaletteIndex> maybePaletteIdx;

    bool operator==(const RoomEditorPaintEffectEntry& other) const {
        return paintId == other.paintId && asset == other.asset && maybePaletteIdx == other.maybePaletteIdx;
    }
    std::int32_t GetHashCode() const;
};

/// The paint that a surface shows spreading.
using RoomEditorRunningPaint =
    std::pair<Handle<PaintableUsingSpinePaletteAsset>, Option<TovoAnimationColorsPaletteIndex>>;

/// The spread of one opening of the room editor. It runs until its tracker ends, and then switches the globals off.
class RoomEditorPaintEffectInit final : public Object {
public:
    RoomEditorPaintEffectInit(RoomEditorSettingsInit& backing, const ITracker& tracker);

    /// Paints that touch surfaces now; the first is the one shown.
    RxRef<std::vector<RoomEditorPaintEffectEntry>> paintStateOverTimeRx;
    /// The surfaces on which a spread is shown now, by id.
    RxRef<OrderedMap<int, RoomEditorRunningPaint>> currentlyRunningEntries;
    RxRef<float> paintRadiusRx;

private:
    /// Shrinks the spread of the entry that was shown, then grows that of the new one, until the next change.
    void play(const Option<RoomEditorPaintEffectEntry>& previous, const Option<RoomEditorPaintEffectEntry>& next,
              const ITracker& subTracker);
    void setRunning(int paintId, const Option<RoomEditorRunningPaint>& paint);
    /// Where the spread is centred: the first entry's object, or the last place it was seen at.
    Vector2 SamplePos();

    Handle<RoomEditorSettingsInit> _backing;
    RxVal<Handle<Transform>> _positionRx;
    Handle<Transform> _lastKnownPosition;
    Vector2 _lastKnownPosition2{};
};

} // namespace dv::game
