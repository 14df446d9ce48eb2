/*
 * Moves the camera along a floor by finger, glide, snap-back tween or edge scrolling, and carries
 * it from floor to floor. A touch runs through TouchDown, TouchHeld and TouchUp, and the drag
 * steps recorded on the way give the speed of the glide that the frame update then runs down.
 * Dragging is held to the floor's ends, the other movements to its borders, both measured from the
 * part of the view that nothing covers. While the touched flag is set, neither the glide nor edge
 * scrolling moves the camera.
 */
#include "game/camera/camera_behaviours.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/camera/camera_controller.h"

namespace dv::game {
namespace {

constexpr float FLING_SAMPLE_WINDOW_SECONDS = 0.1f;
constexpr float SHORTEST_FLING_SECONDS = 0.0001f;
constexpr float SLOWEST_FLING = 0.6f;
constexpr float SHORTEST_LEVEL_LEG = 0.01f;
/// Less than this, in the world, is no change in what covers the screen's sides.
constexpr float COVER_CHANGE = 1e-4f;

float xOf(const Handle<Transform>& marker) {
    return marker->position().x;
}

} // namespace

CameraUserControlBehaviour::CameraUserControlBehaviour(CameraControllerInit& cameraController, FloorBorders borders)
    : _cameraController(cameraController),
      _borders(std::move(borders)),
      _previousMovements(cameraController.settings().touchesCount) {}

// With the view's left edge at 3, 1 unit covered and the border at 2, the room is 3 + 1 - 2 = 2.
float CameraUserControlBehaviour::roomLeft() const {
    return _cameraController->ViewportBottomLeftWorldSpacePosition().x + _cameraController->coveredSidesInWorld().x -
           xOf(_borders.leftBorder);
}

float CameraUserControlBehaviour::roomRight() const {
    return xOf(_borders.rightBorder) -
           (_cameraController->ViewportTopRightWorldSpacePosition().x - _cameraController->coveredSidesInWorld().y);
}

void CameraUserControlBehaviour::shift(float dx) const {
    Transform& transform = _cameraController->transform();
    transform.setPosition(transform.position() + Vector3(dx, 0, 0));
}

void CameraUserControlBehaviour::CustomUpdateCameraBehaviourBase() {
    // What covers a side of the screen may draw back, as the room editor's catalogue folds away or the editor closes:
    // a view at rest beyond the border that it had uncovered then goes back inside.
    const Vector2 covered = _cameraController->coveredSidesInWorld();
    // A growing cover only adds room, so just a shrinking one can leave the view beyond a border.
    const bool drewBack = covered.x < _covered.x - COVER_CHANGE || covered.y < _covered.y - COVER_CHANGE;
    _covered = covered;
    // A touched or gliding view is left alone, since TouchUp and each glide step check the borders
    // themselves.
    if (drewBack && !_isTouched && _cameraMoveSpeed == 0 && (roomLeft() < 0 || roomRight() < 0)) {
        SnapCameraToBorder();
        return;
    }
    if (_isTouched || _cameraMoveSpeed == 0) {
        return;
    }
    const float deltaTime = clocks().deltaTime();
    const float step = deltaTime * _cameraMoveSpeed;
    // The exponent makes the slowdown independent of the frame rate: with an inertia of 0.95, one
    // frame of 1/30 second leaves 0.95 squared, about 0.90, as two frames of 1/60 do.
    _cameraMoveSpeed *= std::pow(Clamp01(_cameraController->settings().inertia), deltaTime * 60);
    if (std::abs(_cameraMoveSpeed) < SLOWEST_FLING) {
        _cameraMoveSpeed = 0;
    }

    // The glide ends on the border that it reaches. Measured before the step, the frame that crossed the border went
    // past it, and the next took back only that and went on by its own step: the view came to rest beyond the end.
    shift(step);
    const float beyondLeft = std::max(-roomLeft(), 0.f);
    const float beyondRight = std::max(-roomRight(), 0.f);
    if (beyondLeft > 0 || beyondRight > 0) {
        _cameraMoveSpeed = 0;
        shift(beyondLeft - beyondRight);
    }
}

void CameraUserControlBehaviour::TouchDown(Vector2 position) {
    // The tween back to the border would otherwise go on moving the camera against the finger.
    if (_moveTween.isPlaying()) {
        std::exchange(_moveTween, {}).kill();
        _previousMovements.Clear();
        _cameraMoveSpeed = 0;
    }
    _previousPosition = position;
    TouchHeld(position);
}

void CameraUserControlBehaviour::TouchHeld(Vector2 position) {
    _isTouched = true;
    // Without a TouchDown first, as when the finger was already down before this behaviour was
    // made, there is nothing to measure from.
    if (!_previousPosition) {
        return;
    }
    const float delta = _previousPosition->x - position.x;
    const Vector2 covered = _cameraController->coveredSidesInWorld();
    const float newLeft = _cameraController->ViewportBottomLeftWorldSpacePosition().x + covered.x + delta;
    const float newRight = _cameraController->ViewportTopRightWorldSpacePosition().x - covered.y + delta;
    // An edge that would come within one more such step of its end is put right on it.
    float dx = delta;
    // With the end at 0, the edge at 0.5 and a delta of -0.3, newLeft is 0.2 and one more step
    // would reach -0.1, so dx becomes -0.3 - 0.2 = -0.5 and the edge lands on 0.
    if (newLeft + delta < xOf(_borders.leftEnd)) {
        dx += xOf(_borders.leftEnd) - newLeft;
    }
    if (newRight + delta > xOf(_borders.rightEnd)) {
        dx += xOf(_borders.rightEnd) - newRight;
    }
    shift(dx);

    // The point under the finger has moved with the camera, and the next step must measure the finger alone.
    _previousPosition = Vector2(position.x + dx, position.y);
    if (dx != 0) {
        _previousMovements.Add({clocks().unscaledTime(), dx});
    }
}

void CameraUserControlBehaviour::TouchUp() {
    _isTouched = false;
    if (roomLeft() >= 0 && roomRight() >= 0) {
        _cameraMoveSpeed = ComputeFlingVelocity();
    } else {
        SnapCameraToBorder();
    }
    _previousPosition = None;
    // Cleared only after the fling speed has been computed from these samples, so that the next
    // touch starts without them.
    _previousMovements.Clear();
}

// Divides the distance of the recent samples by the age of the oldest: steps of 0.1, 0.1 and 0.2,
// aged 0.04, 0.02 and 0 seconds, give 0.4 / 0.04 = 10 units a second. A finger that rested for
// longer than the window before lifting gives 0, as does a lone sample of age 0, which would
// otherwise divide by zero.
float CameraUserControlBehaviour::ComputeFlingVelocity() const {
    const double now = clocks().unscaledTime();
    float distance = 0;
    float duration = 0;
    for (const Movement& movement : _previousMovements.GetValues()) {
        if (const auto age = static_cast<float>(now - movement.time); age <= FLING_SAMPLE_WINDOW_SECONDS) {
            distance += movement.dx;
            duration = std::max(duration, age);
        }
    }
    return duration >= SHORTEST_FLING_SECONDS ? distance / duration : 0;
}

void CameraUserControlBehaviour::SnapCameraToBorder() {
    const CameraSettings& settings = _cameraController->settings();
    Transform& transform = _cameraController->transform();
    // Positive leads back from the left border, negative from the right one. The tween's time
    // follows from the distance: 1 unit at a speed of 2 takes half a second.
    const float dx = roomLeft() < 0 ? -roomLeft() : std::min(roomRight(), 0.f);
    // What is left of an earlier fling would otherwise pull against the way back.
    _cameraMoveSpeed = 0;
    _moveTween.kill();
    _moveTween =
        tweenPosition(transform, transform.position() + Vector3(dx, 0, 0), std::abs(dx) / settings.snapBackSpeed)
            .ease(settings.snapBackEase);
}

// Only the object farthest from the middle of the view steers the camera; without objects nothing
// moves.
void CameraUserControlBehaviour::ScrollCameraWithObjects(std::span<const Vector3> draggedObjects) {
    if (_isTouched) {
        return;
    }
    Option<Vector2> outermost;
    for (const Vector3& position : draggedObjects) {
        const Vector2 point = glm::clamp(Vector2(_cameraController->MainCamera().worldToViewport(position)), 0.f, 1.f);
        if (!outermost || std::abs(point.x - 0.5f) > std::abs(outermost->x - 0.5f)) {
            outermost = point;
        }
    }
    if (outermost) {
        ProcessDragToEdges(*outermost);
    }
}

void CameraUserControlBehaviour::ProcessDragToEdges(Vector2 viewportPosition) {
    const float x = viewportPosition.x;
    const bool overTrashCan =
        _cameraController->roomEditorTrashCanActive.value() && x < 0.4f && viewportPosition.y > 0.65f;
    const bool overRightPanel = _cameraController->roomEditorRightSideExpandedAndActive.value() && x > 0.6f;
    const CameraAutoscrollSettings& settings = _cameraController->autoscrollSettings();
    // An x of 0.9 gives 0.1; the middle keeps its own 0.5, which is too far from an edge to
    // scroll.
    const float fromEdge = x > 1 - settings.startDistance ? 1 - x : x;
    if (overTrashCan || overRightPanel || fromEdge >= settings.startDistance) {
        return;
    }
    // With the default settings, 0.1 from the edge gives a closeness of 0.5 and so 5 units a
    // second; at 0.05 it is the full 10.
    const float closeness = 1 - InverseLerp(settings.maxSpeedDistance, settings.startDistance, fromEdge);
    const float speed = settings.speedIncreaseCurve.evaluate(closeness) * settings.movespeed;
    MoveCamera((x < settings.startDistance ? -speed : speed) * clocks().deltaTime());
}

void CameraUserControlBehaviour::MoveCamera(float movement) {
    shift(movement > 0 ? std::min(movement, roomRight()) : std::max(movement, -roomLeft()));
}

Task<> ChangeFloorMoveCamera(Handle<CameraControllerInit> cameraController, float yPosition, bool isInstant,
                             FloorBorders floorBorders, Option<float> xOverride) {
    const Vector3 current = cameraController->transform().position();
    const float half = (cameraController->ViewportTopRightWorldSpacePosition().x -
                        cameraController->ViewportBottomLeftWorldSpacePosition().x) /
                       2;
    const Vector2 covered = cameraController->coveredSidesInWorld();
    // With borders at 0 and 20, a half width of 5 and 1 unit covered on the left, x may run from 4
    // to 15: at 4 the uncovered part starts exactly at 0.
    const float x = Clamp(xOverride.GetOrElse(current.x), xOf(floorBorders.leftBorder) + half - covered.x,
                          xOf(floorBorders.rightBorder) - half + covered.y);
    const Vector3 target(x, yPosition, current.z);
    if (isInstant) {
        cameraController->transform().setPosition(target);
        co_return;
    }

    const CameraSettings& settings = cameraController->settings();
    const auto moveTo = [&](Vector3 end, float seconds) {
        return tweenPosition(cameraController->transform(), end, seconds).ease(settings.changeFloorEase).finished();
    };
    const float levelDistance = std::abs(x - current.x);
    // The L shape goes level first and then changes height. A negligible level distance gets no
    // leg of its own and is covered by the last move.
    if (settings.floorSwitchAnimation == CameraSettings::FloorSwitchAnimation::LShape &&
        levelDistance > SHORTEST_LEVEL_LEG) {
        co_await moveTo({x, current.y, current.z}, levelDistance / settings.changeFloorSpeedLShape);
    }
    co_await moveTo(target, settings.changeFloorDuration.totalSeconds());
}

} // namespace dv::game
