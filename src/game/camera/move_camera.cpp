#include "game/camera/move_camera.h"

#include "game/camera/camera_controller.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"

namespace dv::game {

Task<> MoveCameraToPosition(float positionX, Option<int> maybeTargetFloorIndex, CommonArgs commonArgs,
                            bool isImmediate) {
    const Handle<FloorManagerInit> floors = commonArgs->floorManager;
    const Handle<CameraControllerInit> camera = commonArgs->cameraController();
    const int currentIndex = floors->currentFloorIndex().value();
    const int index = maybeTargetFloorIndex.GetOrElse(currentIndex);
    if (index < 0 || index >= floors->floorCount()) {
        Log::Error(format("Floor with index {} not found", index));
        co_return;
    }

    const auto move = [=](FloorInit& floor) {
        return camera->SwitchFloor(floor, isImmediate, FloorPosition(positionX));
    };
    const auto delay = [camera] { return camera->DelayCameraMovement(); };
    if (index == currentIndex) {
        co_await move(floors->currentFloor());
    } else if (!co_await floors->ChangeCurrentFloor(index, delay, move)) {
        Log::Error(format("Failed to change to floor {}.", index));
    }
}

} // namespace dv::game
