#pragma once

#include "core/math/curve.h"
#include "core/types/type_fwd.h"
#include "core/values/duration.h"
#include "engine/assets/asset.h"
#include "engine/tween/easing.h"

namespace dv::game {

/// How the camera glides, springs back and travels between floors.
class CameraSettings final : public Asset {
public:
    enum class FloorSwitchAnimation { Diagonal = 0, LShape = 1 };

    static void describe(TypeBuilder<CameraSettings>& type);

    /// The share of a fling's speed that is left after a sixtieth of a second.
    float inertia = 0.95f;
    /// How many of the last drag steps a fling's speed is taken from.
    int touchesCount = 5;
    /// World units a second.
    float snapBackSpeed = 2;
    EaseKind snapBackEase = EaseKind::InOutQuad;
    Duration changeFloorDuration = 2_s;
    /// World units a second, along the level leg.
    float changeFloorSpeedLShape = 2;
    EaseKind changeFloorEase = EaseKind::InOutQuad;
    FloorSwitchAnimation floorSwitchAnimation = FloorSwitchAnimation::Diagonal;
    float cameraMovementDelayBeforeFloorChange = 0.5f;
};

/// How the camera follows an object that is dragged towards a side. Distances are shares of the screen's width.
struct CameraAutoscrollSettings {
    static void describe(TypeBuilder<CameraAutoscrollSettings>& type);

    float startDistance = 0.15f;
    float maxSpeedDistance = 0.05f;
    Curve speedIncreaseCurve = Curve::linear(0, 0, 1, 1);
    /// World units a second.
    float movespeed = 10;
};

} // namespace dv::game
