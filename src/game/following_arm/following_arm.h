#pragma once

#include "game/objects/property.h"

namespace dv::game {

/// A limit on one joint's angle, in degrees from its parent's, within [0, 360).
struct FollowingArmNode {
    static void describe(TypeBuilder<FollowingArmNode>& type);

    Handle<Transform> transform;
    float min = 0;
    float max = 360;
};

/// Keeps a transform inside a rectangle that two markers span.
struct FollowingArmMoveData {
    static void describe(TypeBuilder<FollowingArmMoveData>& type);

    /// Puts the moved transform back onto the rectangle's nearest edge, if it has left it; its depth stays.
    void SetPosition() const;

    Handle<Transform> _moveTarget;
    /// Lower left, and upper right.
    Handle<Transform> _clampPosMin;
    Handle<Transform> _clampPosMax;
};

/// A jointed arm whose chain of joints bends so that its hand reaches towards a target, while another part turns to
/// face a point. It works on plain transforms of its object, and saves nothing.
class FollowingArm final : public ISerializedInteractable, public IUpdatable {
public:
    using Node = FollowingArmNode;
    using MoveData = FollowingArmMoveData;

    static constexpr std::string_view ROTATION_BOX_GROUP = "Rotation part";
    static constexpr std::string_view FOLLOW_ARM = "Follow arm";

    static void describe(TypeBuilder<FollowingArm>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    /// One solve, unless neither the turned part nor what it faces has moved since the last.
    void Update() override;

    /// Into [0, 360), then into [min, max].
    static float ClampAngle(float angle, float min, float max);
    /// Degrees from `a` to `b`: positive clockwise in the screen's plane, and for no turn at all.
    static float SignedAngle(Vector3 a, Vector3 b);

    /// How many solves have run, for those who watch it.
    int solveCount() const { return _solveCount; }

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    /// One pass from the hand towards the base.
    void solveChain();

    Handle<Transform> _rotatedPart;
    Handle<Transform> _rotationTarget;
    Handle<Transform> _startTransform;
    Handle<Transform> _endTransform;
    Handle<Transform> _followTarget;
    int _accuracy = 5;
    float _damping = 1;
    Option<FollowingArmMoveData> _clampPositionData;
    std::vector<FollowingArmNode> angleLimits;

    std::map<Handle<Transform>, FollowingArmNode> nodeCache;
    Vector3 draggablePosition{};
    Vector3 targetPosition{};
    Handle<InteractableObjectBaseInit> init;
    int _solveCount = 0;
};

} // namespace dv::game
