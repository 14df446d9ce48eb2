/*
 * Connects a location's camera with the touches, dragged objects and floor changes that move it.
 * Touches arrive through a subject and go to the current floor's user control, which a hook in the
 * last update phase also advances once a frame. A floor change destroys that control, awaits the
 * journey and then makes a new one with the new floor's borders, so an empty control means that
 * the camera is travelling or the controller has expired. The viewport helpers give the behaviours
 * their measurements in world units.
 */
#include "game/camera/camera_controller.h"

#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "game/camera/camera_behaviours.h"
#include "game/camera/full_screen_world_canvas.h"
#include "game/drawer/drawer_parts.h"

namespace dv::game {

// The accessors for the camera, its settings and the world canvas dereference their handles
// unchecked, so these fields must not be null. The autoscroll settings are held by value and need
// no such mark.
void CameraController::describe(TypeBuilder<CameraController>& type) {
    type.base<Component>();
    type.field("gameCamera", &CameraController::_gameCamera).notNull();
    type.field("_cameraSettings", &CameraController::_cameraSettings).notNull();
    type.field("_autoscrollSettings", &CameraController::_autoscrollSettings);
    type.field("_worldSpaceCanvas", &CameraController::_worldSpaceCanvas).notNull();
    type.field("_characterSelectionWorldCanvasPart", &CameraController::_characterSelectionWorldCanvasPart).notNull();
}

CameraControllerInit::CameraControllerInit(const Args& args)
    : positionRx(args.positionRx),
      characterSelectionActiveAndHoveredRx(args.characterSelectionActiveAndHoveredRx),
      roomEditorTrashCanActive(args.roomEditorTrashCanActive),
      roomEditorRightSideExpandedAndActive(args.roomEditorRightSideExpandedAndActive),
      roomEditorCoveredSides(args.roomEditorCoveredSides),
      _backing(args.backing) {
    const Handle self(this);
    _userControl = makeOwned<CameraUserControlBehaviour>(*this, args.currentFloor.floorBorders());
    args.isLoadingSave.Subscribe(args.tracker, [self, floor = Handle(args.currentFloor), place = args.floorPosition,
                                                first = _userControl.handle()](bool isLoading) {
        // The flag outlives the location; once the camera has left its first floor it is no longer to be placed.
        if (!isLoading && first) {
            // The position has to be set first, because InitialStart measures the view against the
            // borders from where the camera stands.
            self->transform().setPosition(floor->FloorCameraPosition(place));
            first->InitialStart();
        }
    });
    _fullScreenWorldCanvasInit = makeOwned<FullScreenWorldCanvasInit>(args.backing.WorldSpaceCanvas(), MainCamera());
    cameraTouchReceiver.Subscribe(args.tracker, [self](const CameraTouch& touch) { self->OnTouchAction(touch); });
    _everyFrame = app().addHook(Phase::LastUpdate, [self] {
        // The control is empty during a journey between floors, and then there is nothing to
        // advance.
        if (self && self->_backing && self->_userControl) {
            self->_userControl->CustomUpdateCameraBehaviourBase();
        }
    });
}

CameraControllerInit::~CameraControllerInit() = default;

// The frame hook goes first, so that it cannot run for a control that is being taken down.
void CameraControllerInit::onExpire() {
    _everyFrame = {};
    _userControl.reset();
}

TaskScope* CameraControllerInit::taskScope() const {
    return _backing ? _backing->taskScope() : nullptr;
}

void CameraControllerInit::OnTouchAction(const CameraTouch& touch) {
    if (!interactable || !_userControl) {
        return;
    }
    switch (touch.type) {
    case CameraTouch::Type::TouchDown:
        return _userControl->TouchDown(Vector2(touch.position));
    case CameraTouch::Type::TouchHeld:
        return _userControl->TouchHeld(Vector2(touch.position));
    case CameraTouch::Type::TouchUp:
        return _userControl->TouchUp();
    }
}

void CameraControllerInit::UpdateCameraWithTouchesOfDraggedObjects(std::span<const Vector3> draggedPositions) {
    if (interactable && _userControl && !characterSelectionActiveAndHoveredRx.value()) {
        _userControl->ScrollCameraWithObjects(draggedPositions);
    }
}

Task<> CameraControllerInit::SwitchFloor(Handle<FloorInit> newFloor, bool isInstant,
                                         Option<FloorPosition> maybeSpecificLocation) {
    // Ends any drag, glide or snap-back, so that the journey alone moves the transform. It also
    // empties the handle held by the loading subscription, which then no longer places the camera
    // on the first floor.
    _userControl.reset();
    // Without a given place the left side serves only to look up the height; its x is not passed
    // on.
    const Vector3 place = newFloor->FloorCameraPosition(maybeSpecificLocation.GetOrElse(FloorSide::Left));
    co_await ChangeFloorMoveCamera(this, place.y, isInstant, newFloor->floorBorders(),
                                   maybeSpecificLocation ? Some(place.x) : None);
    // The controller may have expired while the journey was awaited, and must then not get a new
    // control.
    if (isAlive()) {
        _userControl = makeOwned<CameraUserControlBehaviour>(*this, newFloor->floorBorders());
    }
}

Task<> CameraControllerInit::DelayCameraMovement() const {
    return delay(settings().cameraMovementDelayBeforeFloorChange);
}

Vector2 CameraControllerInit::ViewportBottomLeftWorldSpacePosition() const {
    return Vector2(MainCamera().viewportToWorld({0, 0, 0}));
}

Vector2 CameraControllerInit::ViewportTopRightWorldSpacePosition() const {
    return Vector2(MainCamera().viewportToWorld({1, 1, 0}));
}

// Converts pixels by the view's width: 20 units across 2000 pixels make 0.01 a pixel, so 150
// covered pixels are 1.5 units. A negative side counts as 0, and a screen without width gives zero
// for both sides instead of a division by zero.
Vector2 CameraControllerInit::coveredSidesInWorld() const {
    const Vector2 covered = roomEditorCoveredSides.value();
    const auto width = static_cast<float>(screen().width());
    if ((covered.x <= 0 && covered.y <= 0) || width <= 0) {
        return {};
    }
    const float unitsPerPixel =
        (ViewportTopRightWorldSpacePosition().x - ViewportBottomLeftWorldSpacePosition().x) / width;
    return glm::max(covered, 0.f) * unitsPerPixel;
}

// False during a journey, as there is no control to ask.
bool CameraControllerInit::isAtRest() const {
    return _userControl && _userControl->isAtRest();
}

// Tests the two side edges, half the size to either side of the centre; an object wider than the
// view therefore never counts as on screen.
bool CameraControllerInit::IsOnScreen(Vector3 worldPosition, float objectSize) const {
    const auto isInView = [&](float dx) {
        const float x = MainCamera().worldToViewport(worldPosition + Vector3(dx, 0, 0)).x;
        return x >= 0 && x <= 1;
    };
    return isInView(-objectSize / 2) && isInView(objectSize / 2);
}

} // namespace dv::game
