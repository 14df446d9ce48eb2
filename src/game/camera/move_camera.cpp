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
        // The change waits for its turn behind one already under way, as a second tap on the timer button does while
        // the first is taking the view down, and the one in front may have ended on this floor, leaving nothing to
        // change: the view still goes where it was asked to. A ride that waited behind this one may have set off for
        // another floor as soon as it was free, as when a child taps the floor buttons meanwhile: that is where the
        // child asked to go last, nothing failed, and the view goes with that ride.
        if (floors->currentFloorIndex().value() == index) {
            co_await move(floors->currentFloor());
        } else if (!floors->isChangingFloor()) {
            Log::Error(format("Failed to change to floor {}.", index));
        }
    }
}

} // namespace dv::game
