/*
 * Sends reads and writes of position to the body or the transform, according to the case. Scale,
 * parenting and the debug path use the transform in both cases, so a value that stands for a body
 * still needs its transform.
 */
#include "kit/transforms/movable_abstraction.h"

#include "engine/collision/body.h"
#include "kit/transforms/hierarchy.h"
#include "kit/transforms/placement.h"

namespace dv::kit {

// The case keeps its default, so positions go through the transform; only the constructor that
// takes a `Case` can select the body.
MovableAbstraction::MovableAbstraction(Body& body) : _transform(body.transform()), _body(body) {}

Handle<Component> MovableAbstraction::component() const {
    return usesBody() ? Handle<Component>(_body) : Handle<Component>(_transform);
}

Vector2 MovableAbstraction::position2D() const {
    return usesBody() ? _body->position() : XY(position3D());
}

void MovableAbstraction::SetPosition2D(Vector2 worldPos) const {
    if (usesBody()) {
        _body->setPosition(worldPos);
    } else {
        SetWorldPosition2D(*_transform, worldPos);
    }
}

Vector3 MovableAbstraction::SetPosition3D(Vector3 worldPos) const {
    if (usesBody()) {
        SetWorldPosition3D(*_body, worldPos);
    } else {
        _transform->setPosition(worldPos);
    }
    // This is the place asked for, not a reading: a depth change too small for the body case to
    // apply is still returned.
    return worldPos;
}

void MovableAbstraction::SetPositionZ(float z) const {
    if (this->z() != z) {
        SetZ(*_transform, z);
    }
}

void MovableAbstraction::SetLocalPosition(Vector2 position) const {
    // Goes by way of the world so that a body is moved through itself. Under an unturned parent at
    // (10, 0) with scale 2, local (3, 1) becomes world (16, 2).
    SetPosition2D(parent() ? XY(parent()->transformPoint(WithZ(position, z()))) : position);
}

void MovableAbstraction::SetLossyScale(Vector3 scale) const {
    // The qualifier is needed because the member of the same name hides the free function.
    kit::SetLossyScale(*_transform, scale);
}

Vector3 MovableAbstraction::GetScaleForXFlipping() const {
    return kit::GetScaleForXFlipping(*_transform);
}

Vector3 MovableAbstraction::GetWorldScaleForXFlipping() const {
    return kit::GetWorldScaleForXFlipping(*_transform);
}

void MovableAbstraction::SetParentAdvanced(Transform* parent, bool keepLocalScale, bool keepLocalRotation,
                                           bool worldPositionStays) const {
    kit::SetParentAdvanced(*_transform, parent, keepLocalScale, keepLocalRotation, worldPositionStays);
}

std::string MovableAbstraction::DebugPath() const {
    return kit::DebugPath(*_transform);
}

std::string MovableAbstraction::ToString() const {
    return dv::format("MovableAbstraction({}, {})", usesBody() ? "Rigidbody2D" : "UnsafeGetTransform",
                      standsFor().isEmpty() ? "" : standsFor().ToString());
}

} // namespace dv::kit
