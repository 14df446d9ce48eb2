/*
 * Registers component and settings types with the registry that the caller passes in, each under a
 * string spelled the same as its class name.
 */
#include "core/types/type_registry.h"
#include "game/camera/camera_controller.h"
#include "game/camera/camera_shake.h"
#include "game/camera/full_screen_world_canvas.h"

namespace dv::game {

void registerCameraTypes(TypeRegistry& types) {
    types.add<CameraActionManager>("CameraActionManager");
    types.add<CameraController>("CameraController");
    types.add<CameraSettings>("CameraSettings");
    types.add<DoorScaler>("DoorScaler");
    types.add<FullScreenWorldCanvas>("FullScreenWorldCanvas");
}

} // namespace dv::game
