#include "engine/skeleton/drawn_slots_box.h"

#include "core/types/type_builder.h"
#include "engine/collision/box_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/rig.h"
#include "engine/skeleton/world_skeleton.h"

namespace dv::engine {
namespace {

/// How far the box reaches past the pictures, so that the next breath stays inside it, and how far past them it may
/// reach before it is drawn in again.
constexpr float SPARE = 0.02f;
constexpr float LOOSE = 0.05f;

} // namespace

void DrawnSlotsBox::describe(TypeBuilder<DrawnSlotsBox>& type) {
    type.field("_slots", &DrawnSlotsBox::_slots).nonEmpty();
}

void DrawnSlotsBox::findSkeleton() {
    _skeleton = sceneObject().componentInParents<WorldSkeleton>(Inactive::Include);
    _found = false;
    _slotIndices.clear();
}

void DrawnSlotsBox::fit() {
    if (!_box) {
        _box = sceneObject().component<BoxCollider>();
        _switchedOff = false;
    }
    // One that something else has switched off, as for a copy that is only a picture, stays off.
    if (!_box || (!_box->isEnabled() && !_switchedOff) || !_skeleton || !_skeleton->rig()) {
        return;
    }
    if (!_found) {
        for (const std::string& name : _slots) {
            if (const Option<int> slot = _skeleton->rig()->findSlot(name)) {
                _slotIndices.push_back(*slot);
            }
        }
        _found = true;
    }
    // Each corner of each picture is brought into this object's space, where a head may have turned, as it does lying
    // down: a picture on a bone that turns with the object keeps its own shape there.
    const Matrix4 toOwn = transform().worldToLocal() * _skeleton->transform().localToWorld();
    const SkeletonMesh& mesh = _skeleton->mesh();
    Vector2 low(INFINITY);
    Vector2 high(-INFINITY);
    for (const SkeletonMesh::Piece& piece : mesh.pieces()) {
        if (std::ranges::find(_slotIndices, piece.slot) == _slotIndices.end()) {
            continue;
        }
        for (const Vertex& vertex : mesh.vertices().subspan(piece.firstVertex, piece.vertexCount)) {
            const Vector2 at(toOwn * Vector4(Vector3(vertex.position), 1));
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }
    if (low.x > high.x || low.y > high.y) {
        if (_box->isEnabled()) {
            _box->setEnabled(false);
            _switchedOff = true;
        }
        return;
    }
    const Vector2 boxLow = _box->offset() - _box->size() / 2.f;
    const Vector2 boxHigh = _box->offset() + _box->size() / 2.f;
    const bool escapes = glm::any(glm::lessThan(low, boxLow)) || glm::any(glm::greaterThan(high, boxHigh));
    const bool isLoose =
        glm::any(glm::lessThan(boxLow, low - LOOSE)) || glm::any(glm::greaterThan(boxHigh, high + LOOSE));
    if (_switchedOff || escapes || isLoose) {
        _box->setSize(high - low + 2 * SPARE);
        _box->setOffset((low + high) / 2.f);
    }
    if (_switchedOff) {
        _box->setEnabled(true);
        _switchedOff = false;
    }
}

} // namespace dv::engine
