#pragma once

// The two ways in which the camera moves: under a finger, and by itself from floor to floor.

#include "core/collections/capped_queue.h"
#include "engine/tween/tween.h"
#include "game/floors/floor.h"

#include <span>

namespace dv::game {

/// Drags the camera along one floor, lets it glide on after the finger has lifted, and brings it back inside the
/// borders. Each floor gets a fresh one.
class CameraUserControlBehaviour final : public Object {
public:
    CameraUserControlBehaviour(CameraControllerInit& cameraController, FloorBorders borders);

    /// Brings a camera that was just placed inside the borders.
    void InitialStart() { TouchUp(); }
    /// The glide; once a frame, after everything else.
    void CustomUpdateCameraBehaviourBase();

    // Positions are in the world.
    void TouchDown(Vector2 position);
    void TouchHeld(Vector2 position);
    void TouchUp();
    void ScrollCameraWithObjects(std::span<const Vector3> draggedObjects);
    /// No finger holds it, it glides no more and nothing brings it back inside the borders.
    bool isAtRest() const { return !_isTouched && _cameraMoveSpeed == 0 && !_moveTween.isPlaying(); }

private:
    struct Movement {
        double time;
        float dx;
    };

    void onExpire() override { _moveTween.kill(); }
    void ProcessDragToEdges(Vector2 viewportPosition);
    void MoveCamera(float movement);
    float ComputeFlingVelocity() const;
    void SnapCameraToBorder();
    /// How far each edge of what is left in sight of the view is inside its border; negative once it is beyond.
    float roomLeft() const;
    float roomRight() const;
    void shift(float dx) const;

    Handle<CameraControllerInit> _cameraController;
    FloorBorders _borders;
    CappedQueue<Movement> _previousMovements;
    float _cameraMoveSpeed = 0;
    Option<Vector2> _previousPosition;
    bool _isTouched = false;
    Tween _moveTween;
    /// What covered the screen's sides, in the world, the frame before.
    Vector2 _covered{0};
};

/// Takes the camera to a height, and to an x that keeps the view inside that floor's borders.
Task<> ChangeFloorMoveCamera(Handle<CameraControllerInit> cameraController, float yPosition, bool isInstant,
                             FloorBorders floorBorders, Option<float> xOverride);

} // namespace dv::game
