#pragma once

#include "core/async/task.h"
#include "game/forward.h"

namespace dv::game {

/// Brings the camera to an x on a floor, or on the current one. A floor that cannot be reached is logged.
Task<> MoveCameraToPosition(float positionX, Option<int> maybeTargetFloorIndex, CommonArgs commonArgs,
                            bool isImmediate);

} // namespace dv::game
