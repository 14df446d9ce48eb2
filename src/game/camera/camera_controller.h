#pragma once

#include "core/async/task.h"
#include "core/reactive/ref.h"
#include "core/reactive/subject.h"
#include "engine/loop/application.h"
#include "engine/scene/component.h"
#include "game/camera/camera_settings.h"
#include "game/floors/floor_position.h"
#include "game/forward.h"

#include <span>

namespace dv::game {

class CameraUserControlBehaviour;
class CharacterSelectionWorldCanvasPart;
class FloorInit;
class FullScreenWorldCanvas;
class FullScreenWorldCanvasInit;

/// A touch that no object took.
struct CameraTouch {
    enum class Type { TouchDown = 0, TouchHeld = 1, TouchUp = 2 };

    /// In the world.
    Vector3 position;
    Type type = Type::TouchDown;
};

/// A location's camera. The behaviours move this component's transform.
class CameraController final : public Component {
public:
    using Init = CameraControllerInit;

    static void describe(TypeBuilder<CameraController>& type);

    Camera& gameCamera() const { return *_gameCamera; }
    FullScreenWorldCanvas& WorldSpaceCanvas() const { return *_worldSpaceCanvas; }

private:
    friend class CameraControllerInit;

    Handle<Camera> _gameCamera;
    Handle<CameraSettings> _cameraSettings;
    CameraAutoscrollSettings _autoscrollSettings;
    Handle<FullScreenWorldCanvas> _worldSpaceCanvas;
    Handle<CharacterSelectionWorldCanvasPart> _characterSelectionWorldCanvasPart;
};

/// Lets a finger scroll along the floor, follows objects that are dragged to a side, and travels between floors.
class CameraControllerInit final : public Object, public TaskOwner {
public:
    struct Args {
        CameraController& backing;
        FloorInit& currentFloor;
        /// Where the camera is put once the save has loaded.
        FloorPosition floorPosition;
        ITracker tracker;
        RxVal<bool> isLoadingSave;
        /// The location refreshes it after each frame.
        RxVal<Vector3> positionRx;
        RxVal<bool> characterSelectionActiveAndHoveredRx;
        IVal<bool> roomEditorTrashCanActive;
        IVal<bool> roomEditorRightSideExpandedAndActive;
        /// How far in from the screen's left and right edges the open room editor's parts, and the HUD's buttons
        /// beside them, reach, in pixels; nothing while it is closed.
        IVal<Vector2> roomEditorCoveredSides;
    };

    explicit CameraControllerInit(const Args& args);
    ~CameraControllerInit() override;

    CameraController& backing() const { return *_backing; }
    Transform& transform() const { return _backing->transform(); }
    Camera& MainCamera() const { return _backing->gameCamera(); }
    /// The drawer's share of the world canvas.
    const Handle<CharacterSelectionWorldCanvasPart>& characterSelectionWorldCanvasPart() const {
        return _backing->_characterSelectionWorldCanvasPart;
    }
    const CameraSettings& settings() const { return *_backing->_cameraSettings; }
    const CameraAutoscrollSettings& autoscrollSettings() const { return _backing->_autoscrollSettings; }
    FullScreenWorldCanvasInit& fullScreenWorldCanvasInit() const { return *_fullScreenWorldCanvasInit; }

    const RxVal<Vector3> positionRx;
    const RxVal<bool> characterSelectionActiveAndHoveredRx;
    const IVal<bool> roomEditorTrashCanActive;
    const IVal<bool> roomEditorRightSideExpandedAndActive;
    const IVal<Vector2> roomEditorCoveredSides;
    /// Where the touches that belong to the camera are pushed.
    const Subject2<CameraTouch> cameraTouchReceiver;
    /// While false it ignores fingers, though a fling still runs out.
    bool interactable = true;

    /// Fingers do nothing until it has arrived. Without a place on the new floor it keeps its x, as far as it can.
    Task<> SwitchFloor(Handle<FloorInit> newFloor, bool isInstant, Option<FloorPosition> maybeSpecificLocation = None);
    Task<> DelayCameraMovement() const;

    /// Every frame, with the world positions of the fingers that drag objects.
    void UpdateCameraWithTouchesOfDraggedObjects(std::span<const Vector3> draggedPositions);

    Vector2 ViewportBottomLeftWorldSpacePosition() const;
    Vector2 ViewportTopRightWorldSpacePosition() const;
    /// How far in from the view's left and right edges the room editor covers it, in the world. The floor's borders
    /// hold the edges of what is left in sight, so that the view can bring what stands at a floor's end out from under
    /// the editor's catalogue and buttons.
    Vector2 coveredSidesInWorld() const;
    /// Neither a finger, a glide, the way back inside the floor's borders nor a journey between floors moves it.
    bool isAtRest() const;
    /// Is its whole width in view? Its height is not looked at.
    bool IsOnScreen(Vector3 worldPosition, float objectSize) const;

    TaskScope* taskScope() const override;

private:
    void OnTouchAction(const CameraTouch& touch);
    void onExpire() override;

    Handle<CameraController> _backing;
    Owned<FullScreenWorldCanvasInit> _fullScreenWorldCanvasInit;
    /// Empty while the camera travels.
    Owned<CameraUserControlBehaviour> _userControl;
    FrameHook _everyFrame;
};

} // namespace dv::game
