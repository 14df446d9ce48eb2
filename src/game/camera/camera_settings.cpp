/*
 * Describes the fields of the camera's movement and autoscroll settings under fixed names, some
 * with an underscore that the members lack.
 */
#include "game/camera/camera_settings.h"

#include "core/types/type_builder.h"

namespace dv::game {

void CameraSettings::describe(TypeBuilder<CameraSettings>& type) {
    type.field("inertia", &CameraSettings::inertia);
    // This is the capacity of the queue of drag steps from which the fling speed is computed.
    type.field("touchesCount", &CameraSettings::touchesCount).nonZero();
    // The snap-back divides its distance by this speed, and the level leg of a floor change does
    // so with changeFloorSpeedLShape, so neither may be zero.
    type.field("snapBackSpeed", &CameraSettings::snapBackSpeed).nonZero();
    type.field("snapBackEase", &CameraSettings::snapBackEase);
    type.field("_changeFloorDuration", &CameraSettings::changeFloorDuration);
    type.field("_changeFloorSpeedLShape", &CameraSettings::changeFloorSpeedLShape).nonZero();
    type.field("changeFloorEase", &CameraSettings::changeFloorEase);
    type.field("_floorSwitchAnimation", &CameraSettings::floorSwitchAnimation);
    type.field("_cameraMovementDelayBeforeFloorChange", &CameraSettings::cameraMovementDelayBeforeFloorChange);
}

void CameraAutoscrollSettings::describe(TypeBuilder<CameraAutoscrollSettings>& type) {
    type.field("_startDistance", &CameraAutoscrollSettings::startDistance);
    type.field("_maxSpeedDistance", &CameraAutoscrollSettings::maxSpeedDistance);
    type.field("_speedIncreaseCurve", &CameraAutoscrollSettings::speedIncreaseCurve);
    type.field("_movespeed", &CameraAutoscrollSettings::movespeed);
}

} // namespace dv::game
