/*
 * Bends a chain of transforms towards a follow target, one joint at a time from the hand to the
 * base, and turns a separate part to face a point. Each update first applies the optional
 * rectangle, then compares two positions with those of the last solve, and runs the passes over
 * the chain only if one has changed. Joint limits are looked up in a map that `PostLoadInit`
 * builds from the serialized list, so it must run before they take effect.
 */
#include "game/following_arm/following_arm.h"

#include "core/types/type_builder.h"
#include "game/objects/interactable_object.h"

#include <numbers>

namespace dv::game {
namespace {

// Compared with squared distances, so a move of up to about 0.003 units counts as standing still.
constexpr float STILL_SQUARED = 1e-5f;

float eulerZ(const Transform& transform) {
    // `fmod` keeps the sign of its input, so -390 gives -30 here and 330 after the correction.
    const float z = std::fmod(transform.eulerAngles().z, 360.f);
    return z < 0 ? z + 360 : z;
}

float squaredDistance(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return glm::dot(d, d);
}

const Transform& rootOf(const Transform& transform) {
    const Transform* root = &transform;
    while (root->parent()) {
        root = root->parent();
    }
    return *root;
}

} // namespace

void FollowingArmNode::describe(TypeBuilder<FollowingArmNode>& type) {
    type.field("Transform", &FollowingArmNode::transform).notNull();
    type.field("min", &FollowingArmNode::min);
    type.field("max", &FollowingArmNode::max);
}

void FollowingArmMoveData::describe(TypeBuilder<FollowingArmMoveData>& type) {
    type.field("_moveTarget", &FollowingArmMoveData::_moveTarget).notNull();
    type.field("_clampPosMin", &FollowingArmMoveData::_clampPosMin).notNull();
    type.field("_clampPosMax", &FollowingArmMoveData::_clampPosMax).notNull();
}

void FollowingArmMoveData::SetPosition() const {
    if (!_moveTarget || !_clampPosMin || !_clampPosMax) {
        return;
    }
    const Vector3 low = _clampPosMin->position();
    const Vector3 high = _clampPosMax->position();
    const Vector3 at = _moveTarget->position();
    // `std::clamp` needs ordered bounds, so the markers are sorted on each axis and may stand
    // either way round.
    _moveTarget->setPosition({std::clamp(at.x, std::min(low.x, high.x), std::max(low.x, high.x)),
                              std::clamp(at.y, std::min(low.y, high.y), std::max(low.y, high.y)), at.z});
}

void FollowingArm::describe(TypeBuilder<FollowingArm>& type) {
    type.field("_rotatedPart", &FollowingArm::_rotatedPart).notNull();
    type.field("_rotationTarget", &FollowingArm::_rotationTarget).notNull();
    type.field("_startTransform", &FollowingArm::_startTransform).notNull();
    type.field("_endTransform", &FollowingArm::_endTransform).notNull();
    type.field("_followTarget", &FollowingArm::_followTarget).notNull();
    type.field("_accuracy", &FollowingArm::_accuracy);
    type.field("_damping", &FollowingArm::_damping);
    type.field("_clampPositionData", &FollowingArm::_clampPositionData);
    type.field("angleLimits", &FollowingArm::angleLimits);
}

void FollowingArm::Initialize(InteractableObjectBaseInit& owner) {
    init = owner;
}

void FollowingArm::PostLoadInit(const PostLoadInitCommonArgs&) {
    draggablePosition = Vector3(0);
    nodeCache.clear();
    for (const FollowingArmNode& node : angleLimits) {
        if (node.transform) {
            // The first limit listed for a joint wins; later duplicates are ignored.
            nodeCache.try_emplace(node.transform, node);
        }
    }
}

float FollowingArm::ClampAngle(float angle, float min, float max) {
    const float normalised = std::fmod(std::abs(std::fmod(angle, 360.f) + 360.f), 360.f);
    return normalised < min ? min : normalised > max ? max : normalised;
}

float FollowingArm::SignedAngle(Vector3 a, Vector3 b) {
    const double lengths = static_cast<double>(glm::length(a)) * glm::length(b);
    if (lengths < 1e-15) {
        return 0;
    }
    // Rounding can push the quotient just past 1, where `acos` would give NaN.
    const double cosine = std::clamp(static_cast<double>(glm::dot(a, b)) / lengths, -1.0, 1.0);
    const float angle = static_cast<float>(std::acos(cosine) * 180.0 / std::numbers::pi);
    const float crossZ = a.x * b.y - a.y * b.x;
    // From (1, 0) to (0, 1) `crossZ` is 1, a counter-clockwise quarter turn, so the result is -90.
    return crossZ > 0 ? -angle : angle;
}

void FollowingArm::Update() {
    if (!init || !init->getTransform().sceneObject().isActiveInHierarchy()) {
        return;
    }
    if (!_rotatedPart || !_rotationTarget || !_startTransform || !_endTransform || !_followTarget) {
        return;
    }
    if (_clampPositionData) {
        _clampPositionData->SetPosition();
    }
    const Vector3 target = _rotationTarget->position();
    const Vector3 part = _rotatedPart->position();
    if (squaredDistance(draggablePosition, part) <= STILL_SQUARED &&
        squaredDistance(targetPosition, target) <= STILL_SQUARED) {
        return;
    }
    for (int pass = 0; pass < _accuracy; ++pass) {
        solveChain();
    }
    _endTransform->setRotation(_followTarget->rotation());
    // Both positions were read before the passes, so if the solve itself moves either one
    // noticeably, the next update solves again.
    draggablePosition = part;
    targetPosition = target;
    // For a target straight below, `atan2` gives -90 and `facing` is 0: the part points downwards
    // when it is not turned.
    const float facing = std::atan2(target.y - part.y, target.x - part.x) * 180.f / std::numbers::pi_v<float> + 90;
    _rotatedPart->setEulerAngles({0, 0, facing});
    ++_solveCount;
}

void FollowingArm::solveChain() {
    const Vector2 goal = XY(_followTarget->position());
    // Ends after `_startTransform`; if that is not an ancestor of the hand, the walk goes on to
    // the root.
    for (Transform* joint = _endTransform->parent(); joint; joint = joint->parent()) {
        const Vector2 at = XY(joint->position());
        // Read anew for each joint, because turning the previous one has moved the hand.
        const Vector2 end = XY(_endTransform->position());
        float angle = SignedAngle(Vector3(end - at, 0), Vector3(goal - at, 0));
        if (rootOf(*joint).localScale().x < 0) {
            angle = -angle;
        }
        // Euler z grows counter-clockwise while `SignedAngle` is positive clockwise, hence the
        // minus. A joint at 10 with an angle of -90 goes to 100, or to 55 with a damping of 0.5.
        float turned = eulerZ(*joint) - _damping * angle;
        if (const auto node = nodeCache.find(Handle<Transform>(*joint)); node != nodeCache.end()) {
            // Limits are relative to the parent: 100 under a parent at 30 is 70, which a maximum
            // of 45 turns into 45 + 30 = 75.
            const float parentAngle = joint->parent() ? eulerZ(*joint->parent()) : 0;
            turned = ClampAngle(turned - parentAngle, node->second.min, node->second.max) + parentAngle;
        }
        joint->setEulerAngles({0, 0, turned});
        if (joint == _startTransform.get()) {
            break;
        }
    }
}

} // namespace dv::game
