/*
 * Builds a ground point relative to a transform's parent, from a world point or from the
 * transform's own local position plus an offset, and adds the parent's current position when the
 * world point is asked for.
 */
#include "game/sorting/sorting_position.h"

#include "engine/scene/transform.h"

namespace dv::game {

SortingPosition SortingPosition::InferFromWp(Handle<Transform> parent, Vector3 wp) {
    return {Vector2(parent ? parent->inverseTransformPoint(wp) : wp), parent};
}

SortingPosition SortingPosition::InferParentFromWp(const Transform& thisTr, Vector3 wp) {
    return InferFromWp(thisTr.parent(), wp);
}

SortingPosition SortingPosition::InferParent(const Transform& thisTr, Vector3 deltaLocalPos) {
    return {Vector2(thisTr.localPosition() + deltaLocalPos), thisTr.parent()};
}

Vector2 SortingPosition::worldPos() const {
    return maybeParent ? Vector2(maybeParent->position()) + localPos : localPos;
}

} // namespace dv::game
