/*
 * Computes placements and writes them through the transform's own setters, or through a body when
 * only its flat position changes. Most functions read the present value, replace or combine part
 * of it and write the whole back. The scale setters share one division that tolerates zeros, and
 * `TransformCopy` carries a local placement from one transform to another.
 */
#include "kit/transforms/placement.h"

#include "engine/collision/body.h"

namespace dv::kit {
namespace {

Vector3 divideOut(Vector3 scale, Vector3 divisor) {
    // Zero divisors are swapped for 1 before dividing, which avoids infinities: (2, 2, 2) by (4,
    // 0, 1) gives (0.5, 2, 2).
    return scale / glm::mix(divisor, Vector3(1), glm::equal(divisor, Vector3(0)));
}

} // namespace

void SetWorldPosition2D(Transform& transform, Vector2 position) {
    transform.setPosition(WithZ(position, transform.position().z));
}

void SetLocalPosition2D(Transform& transform, Vector2 position) {
    transform.setLocalPosition(WithZ(position, transform.localPosition().z));
}

void SetX(Transform& transform, float x) {
    transform.setPosition(WithX(transform.position(), x));
}

void SetY(Transform& transform, float y) {
    transform.setPosition(WithY(transform.position(), y));
}

void SetZ(Transform& transform, float z) {
    transform.setPosition(WithZ(transform.position(), z));
}

void SetLocalPositionX(Transform& transform, float x) {
    transform.setLocalPosition(WithX(transform.localPosition(), x));
}

void SetLocalPositionZet(Transform& transform, float z) {
    transform.setLocalPosition(WithZ(transform.localPosition(), z));
}

void SetWorldPosition3D(Body& body, Vector3 position) {
    // The body's position has only x and y, so a real change of depth has to be written through
    // the transform.
    if (Approx(position.z, body.transform().position().z)) {
        body.setPosition(XY(position));
    } else {
        body.transform().setPosition(position);
    }
}

Vector3 InverseTransformPointNoRotationOrScale(const Transform& transform, Vector3 worldPoint) {
    // Subtracts and nothing more: for a transform at x = 2 with scale 2, world x = 5 gives 3,
    // where a full inverse would give 1.5.
    return worldPoint - transform.position();
}

void SetLocalEulerAnglesZ(Transform& transform, float degrees) {
    transform.setLocalEulerAngles({0, 0, degrees});
}

void RotateAdvanced(Transform& transform, float x, float y, float z) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // its parent's.
    transform.setLocalRotation(transform.localRotation() * fromEuler({x, y, z}));
}

void RotateAroundAdvanced(Transform& transform, Vector3 point, Vector3 axis, float angle) {
    const Vector3 direction = Normalized(axis);
    // An axis without length gives no direction to turn about, so the transform is left alone.
    if (direction == Vector3(0)) {
        return;
    }
    const Quaternion turn = glm::angleAxis(angle * DEGREES_TO_RADIANS, direction);
    // Turns the offset from the point, then adds the point back: at (2, 0, 0), 90 degrees about z
    // through (1, 0, 0) leads to (1, 1, 0).
    transform.setPosition(point + turn * (transform.position() - point));
    transform.setRotation(turn * transform.rotation());
}

Vector3 GetScaleForXFlipping(const Transform& transform) {
    return {transform.localScale().x < 0 ? -1 : 1, 1, 1};
}

Vector3 GetWorldScaleForXFlipping(const Transform& transform) {
    float sign = 1;
    for (const Transform* at = &transform; at; at = at->parent()) {
        if (at->localScale().x < 0) {
            // Mirrors cancel in pairs, so a mirrored child of a mirrored parent comes out as 1. A
            // zero scale counts as not mirrored.
            sign = -sign;
        }
    }
    return {sign, 1, 1};
}

void SetLossyScale(Transform& transform, Vector3 targetLossyScale) {
    const Transform* parent = transform.parent();
    transform.setLocalScale(parent ? divideOut(targetLossyScale, parent->lossyScale()) : targetLossyScale);
}

void SetGlobalScale(Transform& transform, Vector3 globalScale) {
    // With the own scale at 1, the world scale read next is what the ancestors contribute. If they
    // give 2, a target of 3 sets 1.5; without the reset, the old scale would be divided in too.
    transform.setLocalScale(Vector3(1));
    transform.setLocalScale(divideOut(globalScale, transform.lossyScale()));
}

void TransformIdentity(Transform& transform) {
    // The scale must be named, since an omitted one would be zero and collapse the object.
    TransformCopy{.m_Scale = Vector3(1)}.GiveCopy(transform);
}

void SetParentAdvanced(Transform& transform, Transform* parent, bool keepLocalScale, bool keepLocalRotation,
                       bool worldPositionStays) {
    // Taken before re-parenting, because keeping the world placement rewrites the local values.
    const Vector3 scale = transform.localScale();
    const Quaternion rotation = transform.localRotation();
    transform.setParent(parent && parent->isAlive() ? parent : nullptr, worldPositionStays ? Keep::World : Keep::Local);
    if (keepLocalRotation) {
        transform.setLocalRotation(rotation);
    }
    if (keepLocalScale) {
        transform.setLocalScale(scale);
    }
}

void TransformCopy::TakeCopy(const Transform& transform) {
    *this = {transform.localPosition(), transform.localRotation(), transform.localScale()};
}

void TransformCopy::GiveCopy(Transform& transform) const {
    transform.setLocalPosition(m_Position);
    transform.setLocalRotation(m_Rotation);
    transform.setLocalScale(m_Scale);
}

} // namespace dv::kit
