/*
 * Finds the slots that an object names in the rig of the skeleton above it, and measures the box
 * around what they draw. Calling findSkeleton forgets what was found, posed looks the names up
 * once there is a rig, and until then drawnIn gives none. The matrix between the two spaces is
 * kept until either transform changes.
 */
#include "engine/skeleton/named_slots.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/rig.h"
#include "engine/skeleton/world_skeleton.h"

#include <algorithm>

namespace dv::engine {

void NamedSlots::findSkeleton(SceneObject& object) {
    _skeleton = object.componentInParents<WorldSkeleton>(Inactive::Include);
    _found = false;
    _indices.clear();
}

WorldSkeleton* NamedSlots::posed(const std::vector<std::string>& names) {
    if (!_skeleton || !_skeleton->rig()) {
        return nullptr;
    }
    if (!_found) {
        for (const std::string& name : names) {
            // A name that the rig lacks is passed over and the search still counts as done, so
            // later calls ignore `names` until findSkeleton is called again.
            if (const Option<int> slot = _skeleton->rig()->findSlot(name)) {
                _indices.push_back(*slot);
            }
        }
        _found = true;
    }
    return _skeleton.get();
}

bool NamedSlots::holds(int slot) const {
    return std::ranges::find(_indices, slot) != _indices.end();
}

const Matrix4& NamedSlots::toOwn(const Transform& own) const {
    const Transform& skeleton = _skeleton->transform();
    const Bringing now{own.serial(), own.changeStamp(), skeleton.serial(), skeleton.changeStamp()};
    // A serial is never given twice, and only what has gone has none.
    if (now.own == 0 || now.skeleton == 0 || now.own != _bringing.own || now.ownStamp != _bringing.ownStamp ||
        now.skeleton != _bringing.skeleton || now.skeletonStamp != _bringing.skeletonStamp) {
        _bringing = now;
        // Read from the right: out of the skeleton's space into the world, then into that of
        // `own`.
        _bringing.toOwn = own.worldToLocal() * skeleton.localToWorld();
    }
    return _bringing.toOwn;
}

Option<DrawnExtent> NamedSlots::drawnIn(const Transform& own) const {
    if (!_skeleton || !_found) {
        return None;
    }
    const Matrix4& toOwn = this->toOwn(own);
    const SkeletonMesh& mesh = _skeleton->mesh();
    // The box starts inside out, so the first vertex sets both corners, and without one low stays
    // above high.
    Vector2 low(INFINITY);
    Vector2 high(-INFINITY);
    for (const SkeletonMesh::Piece& piece : mesh.pieces()) {
        if (!holds(piece.slot)) {
            continue;
        }
        for (const Vertex& vertex : mesh.vertices().subspan(piece.firstVertex, piece.vertexCount)) {
            const Vector2 at(toOwn * Vector4(Vector3(vertex.position), 1));
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }
    if (low.x > high.x || low.y > high.y) {
        return None;
    }
    return DrawnExtent{low, high};
}

} // namespace dv::engine
