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

bool DrawnSlotsBox::drawsAt(Vector2 worldPoint) const {
    const WorldSkeleton* skeleton = _named.skeleton().get();
    return !skeleton || !_named.isFound() || skeleton->slotSeenAt(worldPoint, {}, false);
}

const Renderer* DrawnSlotsBox::drawerAt(Vector2 worldPoint) const {
    const WorldSkeleton* skeleton = _named.skeleton().get();
    if (!skeleton || !_named.isFound()) {
        return nullptr;
    }
    const Option<int> slot = skeleton->slotSeenAt(worldPoint, {}, false);
    return slot ? &skeleton->drawerOf(*slot) : nullptr;
}

void DrawnSlotsBox::fit() {
    if (!_box) {
        _box = sceneObject().component<BoxCollider>();
        _switchedOff = false;
    }
    // One that something else has switched off, as for a copy that is only a picture, stays off.
    if (!_box || (!_box->isEnabled() && !_switchedOff)) {
        return;
    }
    if (!_named.posed(_slots)) {
        return;
    }
    const Option<DrawnExtent> drawn = _named.drawnIn(transform());
    if (!drawn) {
        if (_box->isEnabled()) {
            _box->setEnabled(false);
            _switchedOff = true;
        }
        return;
    }
    const auto [low, high] = *drawn;
    const Vector2 boxLow = _box->offset() - _box->size() / 2.f;
    const Vector2 boxHigh = _box->offset() + _box->size() / 2.f;
    const bool escapes = glm::any(glm::lessThan(low, boxLow)) || glm::any(glm::greaterThan(high, boxHigh));
    const bool isLoose =
        glm::any(glm::lessThan(boxLow, low - LOOSE)) || glm::any(glm::greaterThan(boxHigh, high + LOOSE));
    if (!_switchedOff && !escapes && !isLoose) {
        return;
    }
    _box->setSize(high - low + 2 * SPARE);
    _box->setOffset((low + high) / 2.f);
    if (_switchedOff) {
        _box->setEnabled(true);
        _switchedOff = false;
    }
    // A finger in the box asks where the pictures under it are seen. As the box is fitted anew, to a new look or as it
    // first comes, the pages of the pictures read that on a worker, rather than when the first finger comes.
    _named.skeleton()->prepareSeenMaps({});
}

} // namespace dv::engine
