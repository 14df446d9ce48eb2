#pragma once

// The designers' numbers for dragging and falling.

#include "core/types/type_fwd.h"
#include "core/values/duration.h"
#include "engine/assets/asset.h"
#include "engine/tween/easing.h"
#include "game/forward.h"

namespace dv::game {

class SpineCharacterSettings;

/// How an object falls when it is let go.
class FallDownSettings final : public Asset {
public:
    static void describe(TypeBuilder<FallDownSettings>& type);

    bool shouldFallDown() const { return _shouldFallDown; }
    /// World units a second.
    float fallDownSpeedY() const { return _fallDownSpeedY; }
    float fallDownSpeedX() const { return _separateAxes ? _fallDownSpeedX : _fallDownSpeedY; }
    EaseKind fallDownCurveY() const { return _fallDownCurveY; }
    EaseKind fallDownCurveX() const { return _separateAxes ? _fallDownCurveX : _fallDownCurveY; }
    float friction() const { return _friction; }
    float force() const { return 1 / _friction; }

private:
    bool _shouldFallDown = true;
    bool _separateAxes = false;
    float _fallDownSpeedY = 10;
    EaseKind _fallDownCurveY = EaseKind::InQuad;
    float _friction = 1;
    float _fallDownSpeedX = 10;
    EaseKind _fallDownCurveX = EaseKind::OutQuad;
};

/// How far a picked-up object moves out from under the finger.
class OffsetSettings final : public Asset {
public:
    static void describe(TypeBuilder<OffsetSettings>& type);

    bool applyOffsetWhenDragging = true;
    float verticalOffset = 0.5f;
    float horizontalOffset = 0;
    float offsetDuration = 0.2f;
    EaseKind offsetCurve = EaseKind::InOutQuad;
};

class ObjectRotationSettings final : public Asset {
public:
    static void describe(TypeBuilder<ObjectRotationSettings>& type);

    /// Degrees.
    float angle = 90;
    float duration = 0.3f;
    EaseKind curve = EaseKind::Linear;
};

/// The size up to which surfaces treat an item as small when they keep it clear of the others.
class PlacementOnSurfaceCutoutsSettings {
public:
    static void describe(TypeBuilder<PlacementOnSurfaceCutoutsSettings>& type);

    bool IsSmallObject(Vector2 size) const { return size.x <= _sizeThresholdX && size.y <= _sizeThresholdY; }

private:
    float _sizeThresholdX = 0.1f;
    float _sizeThresholdY = 0.1f;
};

/// What picking up does to an object, by its size, unless its draggable says otherwise.
class GlobalDraggableSettings {
public:
    static void describe(TypeBuilder<GlobalDraggableSettings>& type);

    bool IsSmallObjectForScaleAndOffset(const SortingData& sortingData) const;
    Handle<OffsetSettings> GetObjectOffsetSettings(const SortingData& sortingData) const;
    Option<float> GetObjectScaleOnPickUp(const SortingData& sortingData) const;
    const PlacementOnSurfaceCutoutsSettings& placementOnSurfaceCutoutsSettings() const {
        return _placementOnSurfaceCutoutsSettings;
    }

private:
    float _sizeThresholdX = 0.1f;
    float _sizeThresholdY = 0.1f;
    Handle<OffsetSettings> _smallObjectOffsetSettings;
    Handle<OffsetSettings> _bigObjectOffsetSettings;
    Option<float> _smallObjectScaleOnPickUp;
    Option<float> _bigObjectScaleOnPickUp;
    PlacementOnSurfaceCutoutsSettings _placementOnSurfaceCutoutsSettings;
};

/// The game's one set of these.
class GameSettings final : public Asset {
public:
    static void describe(TypeBuilder<GameSettings>& type);
    GameSettings();

    const GlobalDraggableSettings& globalDraggableSettings() const { return _globalDraggableSettings; }
    /// How far a dropped object stays from the ends of a surface.
    float globalSurfaceOffsetFromEdges() const { return _globalSurfaceOffsetFromEdges; }
    SpineCharacterSettings& spineCharacterSettings() const { return *_spineCharacterSettings; }

private:
    GlobalDraggableSettings _globalDraggableSettings;
    float _globalSurfaceOffsetFromEdges = 0.05f;
    Owned<SpineCharacterSettings> _spineCharacterSettings;
};

} // namespace dv::game
