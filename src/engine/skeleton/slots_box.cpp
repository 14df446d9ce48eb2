#include "engine/skeleton/slots_box.h"

#include "core/types/type_builder.h"
#include "engine/collision/box_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/rig.h"
#include "engine/skeleton/world_skeleton.h"

namespace dv::engine {
namespace {

/// Below this a change of the box is not worth rebuilding its shape for.
constexpr float LEAST_CHANGE = 0.005f;
/// How far over the pictures the top is raised, so that the next breath stays under it, and how far over them it may
/// stand before it is lowered again.
constexpr float SPARE = 0.01f;
constexpr float LOOSE = 0.2f;

bool differs(Vector2 a, Vector2 b) {
    return std::abs(a.x - b.x) > LEAST_CHANGE || std::abs(a.y - b.y) > LEAST_CHANGE;
}

} // namespace

void SlotsBox::describe(TypeBuilder<SlotsBox>& type) {
    type.field("_slots", &SlotsBox::_slots).nonEmpty();
}

void SlotsBox::fit() {
    if (!_box) {
        _box = sceneObject().component<BoxCollider>();
        if (!_box) {
            return;
        }
        _fittedSize = Vector2(-1);
    }
    // Measured before it is first raised, and again whenever something else has given it another size since.
    if (differs(_box->size(), _fittedSize) || differs(_box->offset(), _fittedOffset)) {
        _madeSize = _box->size();
        _madeOffset = _box->offset();
    }
    if (!_named.posed(_slots)) {
        return;
    }
    const float madeTop = _madeOffset.y + _madeSize.y / 2.f;
    const float bottom = _madeOffset.y - _madeSize.y / 2.f;
    const Option<DrawnExtent> drawn = _named.drawnIn(transform());
    const float top = drawn ? std::max(madeTop, drawn->high.y + SPARE) : madeTop;
    const float boxTop = _box->offset().y + _box->size().y / 2.f;
    // Where nothing rises over it, it is as it was made at once.
    const bool rises = top > madeTop;
    if (top - SPARE > boxTop || boxTop > top + LOOSE || (!rises && boxTop > madeTop)) {
        const Vector2 size(_madeSize.x, top - bottom);
        const Vector2 offset(_madeOffset.x, (top + bottom) / 2.f);
        if (differs(size, _box->size())) {
            _box->setSize(size);
        }
        if (differs(offset, _box->offset())) {
            _box->setOffset(offset);
        }
    }
    _fittedSize = _box->size();
    _fittedOffset = _box->offset();
}

} // namespace dv::engine
