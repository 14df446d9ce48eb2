#pragma once

#include "engine/scene/transform.h"

// Ways to place a transform that its own setters do not cover.

namespace dv::engine {
class Body;
}

namespace dv::kit {

// These keep the coordinates that they are not given.
void SetWorldPosition2D(Transform& transform, Vector2 position);
void SetLocalPosition2D(Transform& transform, Vector2 position);
void SetX(Transform& transform, float x);
void SetY(Transform& transform, float y);
void SetZ(Transform& transform, float z);
void SetLocalPositionX(Transform& transform, float x);
void SetLocalPositionZet(Transform& transform, float z);

/// Moves the body. A change of depth below 0.0001 is ignored.
void SetWorldPosition3D(Body& body, Vector3 position);

Vector3 InverseTransformPointNoRotationOrScale(const Transform& transform, Vector3 worldPoint);

/// Also clears the x and y angles.
void SetLocalEulerAnglesZ(Transform& transform, float degrees);
/// Turns further, by degrees about its own axes.
void RotateAdvanced(Transform& transform, float x, float y, float z);
/// Swings it by degrees about a world axis through a world point.
void RotateAroundAdvanced(Transform& transform, Vector3 point, Vector3 axis, float angle);

/// (-1, 1, 1) when it is mirrored left to right within its parent, else (1, 1, 1).
Vector3 GetScaleForXFlipping(const Transform& transform);
/// (-1, 1, 1) when it shows mirrored left to right in the world, counting its parents' mirrors with its own, else
/// (1, 1, 1). What lies on furniture that is turned round faces this way, whatever its own scale says.
Vector3 GetWorldScaleForXFlipping(const Transform& transform);
/// Sets the world scale by dividing out the parent's, in which a zero counts as 1.
void SetLossyScale(Transform& transform, Vector3 targetLossyScale);
/// The same, but along its own axes, which matters when it is turned within an unevenly scaled parent.
void SetGlobalScale(Transform& transform, Vector3 globalScale);

/// Back to its parent's origin, unturned and unscaled.
void TransformIdentity(Transform& transform);

/// Re-parents, to the root for null, and then puts back the local values that are asked for.
void SetParentAdvanced(Transform& transform, Transform* parent, bool keepLocalScale = false,
                       bool keepLocalRotation = false, bool worldPositionStays = true);

/// A local placement, put aside.
struct TransformCopy {
    Vector3 m_Position;
    Quaternion m_Rotation;
    Vector3 m_Scale;

    void TakeCopy(const Transform& transform);
    void GiveCopy(Transform& transform) const;
};

} // namespace dv::kit
