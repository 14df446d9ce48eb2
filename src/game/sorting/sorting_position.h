#pragma once

#include "game/forward.h"

namespace dv::game {

/// Where a thing touches the ground, which decides its place in the draw order. It follows a parent's position.
struct SortingPosition {
    /// From the parent's position; in the world when there is no parent, or no longer one.
    Vector2 localPos;
    Handle<Transform> maybeParent;
    bool isSet = false;

    SortingPosition() = default;
    SortingPosition(Vector2 localPos, Handle<Transform> maybeParent)
        : localPos(localPos), maybeParent(maybeParent), isSet(true) {}

    static SortingPosition InferFromWp(Handle<Transform> parent, Vector3 wp);
    static SortingPosition InferParentFromWp(const Transform& thisTr, Vector3 wp);
    static SortingPosition InferParent(const Transform& thisTr, Vector3 deltaLocalPos);

    /// Unlike `InferFromWp`, this ignores the parent's rotation and scale.
    Vector2 worldPos() const;
};

} // namespace dv::game
