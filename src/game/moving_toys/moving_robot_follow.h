#pragma once

#include "core/reactive/tracker.h"
#include "game/moving_toys/moving_robot.h"

#include <map>

namespace dv::game {

class ISurface;

/// The function that makes the robot drive along the path of the surface it stands on, after the camera, and on to the
/// path of the neighbouring surface at either end.
class MovingRobot::Follow final : public MovingRobot::MovingRobotFunction {
public:
    enum class MoveDirection : std::int32_t { Stationary = 0, Left = 1, Right = 2 };

    /// The path over one surface: waypoints, and the surfaces that it goes on to at its ends.
    struct PathSegment {
        static void describe(TypeBuilder<PathSegment>& type);
        const std::vector<Handle<Transform>>& path() const { return _path; }

        std::vector<Handle<Transform>> _path;
        Handle<SurfaceForwarder> _previousSegment;
        Handle<SurfaceForwarder> _nextSegment;

        struct Init;
    };

    static constexpr float ARRIVED_DISTANCE = 2;
    static constexpr float OFF_PATH_SQUARED_DISTANCE = 0.5f;
    /// How far beyond a waypoint the robot aims, so that it comes to rest on the following piece.
    static constexpr float OVERSHOOT = 0.01f;
    static constexpr float REACHED_DISTANCE = 0.0001f;

    static void describe(TypeBuilder<Follow>& type);
    Follow();
    ~Follow() override;

    void Initialize(InteractableObjectBaseInit& init) override;
    void PostLoad(const PostLoadInitCommonArgs& commonArgs) override;
    Task<> Enable(CommonArgs commonArgs) override;
    Task<> Disable(CommonArgs commonArgs) override;
    void Update() override;

    void SetFollowingEnabled(bool isEnabled) { _isEnabled.setValue(isEnabled); }
    bool isFollowing() const { return _isFollowing; }
    /// Where the robot touches the ground.
    Vector2 movePosition() const;
    /// Puts the robot's contact point there, facing the way it went.
    void setMovePosition(Vector2 v);
    /// The state that the facing is in or on its way to.
    MoveDirection moveDirection() const { return _moveDirection.currentState().GetOrElse(MoveDirection::Stationary); }
    /// The x that the robot drives to for a camera at that x: an even whole number, cut towards zero.
    static float TargetX(float cameraX);

private:
    void follow(const PathSegment::Init& segment);
    void changeOver(const PathSegment::Init& to, Vector2 waypoint);

    SerializableDictionary<Handle<SurfaceForwarder>, PathSegment> _paths;
    Handle<Transform> _bottomTransform;
    Handle<Transform> _moveTransform;
    float _followSpeed = 1;
    kit::StateToggleEnum<MoveDirection> _moveDirection;
    Handle<Renderer> _wheelsMesh1;
    Handle<Renderer> _wheelsMesh2;
    Handle<Transform> _rotateBody;

    Handle<SortingEventHandler> _sortingEventHandler;
    std::map<Handle<ISurface>, std::unique_ptr<PathSegment::Init>> paths;
    Handle<InteractableObjectBaseInit> init;
    RxRef<bool> _isEnabled{false};
    CommonArgs _commonArgs;
    DisposableTracker _followTracker;
    bool _isFollowing = false;
};

struct MovingRobot::Follow::PathSegment::Init {
    Init(const PathSegment& backing, Handle<ISurface> surface);

    const PathSegment& backing;
    Option<const Init*> next;
    Option<const Init*> previous;
    Handle<ISurface> surface;
    /// The waypoints from left to right. The authored list stays as it is.
    std::vector<Handle<Transform>> path;
};

} // namespace dv::game
