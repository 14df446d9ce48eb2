#include "engine/render/picture_box.h"

#include "core/types/type_builder.h"
#include "engine/collision/box_collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace dv::engine {
namespace {

/// Below this a change of the box is not worth rebuilding its shape for.
constexpr float LEAST_CHANGE = 0.005f;

} // namespace

void PictureBox::describe(TypeBuilder<PictureBox>&) {}

bool PictureBox::drawsAt(Vector2 worldPoint) const {
    const Sprite* sprite = _renderer ? _renderer->sprite().get() : nullptr;
    if (!sprite || !sprite->texture()) {
        return true;
    }
    // A sliced or tiled picture is seen across the whole of its box.
    if (_renderer->drawMode() != SpriteDrawMode::Simple) {
        return true;
    }
    const Rect shown = _renderer->localBounds().rect();
    if (shown.width <= 0 || shown.height <= 0) {
        return false;
    }
    const Vector2 at(_renderer->transform().worldToLocal() * Vector4(worldPoint, 0, 1));
    Vector2 along = (at - shown.min()) / shown.size();
    if (glm::any(glm::lessThan(along, Vector2(0))) || glm::any(glm::greaterThan(along, Vector2(1)))) {
        return false;
    }
    if (_renderer->flipX()) {
        along.x = 1 - along.x;
    }
    if (_renderer->flipY()) {
        along.y = 1 - along.y;
    }
    const Rect& uv = sprite->uvRect();
    return sprite->texture()->isSeenAt(uv.min() + along * uv.size());
}

void PictureBox::fit() {
    if (!_box || !_renderer) {
        _box = sceneObject().component<BoxCollider>();
        _renderer = sceneObject().component<SpriteRenderer>();
        _switchedOff = false;
    }
    // One that something else has switched off, as for a copy that is only a picture, stays off.
    if (!_box || !_renderer || (!_box->isEnabled() && !_switchedOff)) {
        return;
    }
    const Sprite* sprite = _renderer->sprite().get();
    Rect shown = _renderer->localBounds().rect();
    // A stretched picture is blank outside its opaque part, which the box leaves out, mirrored where the picture is.
    if (sprite && _renderer->drawMode() == SpriteDrawMode::Simple) {
        const Rect& opaque = sprite->opaqueArea();
        const float left = _renderer->flipX() ? 1 - opaque.xMax() : opaque.x;
        const float bottom = _renderer->flipY() ? 1 - opaque.yMax() : opaque.y;
        shown = Rect{shown.x + left * shown.width, shown.y + bottom * shown.height, opaque.width * shown.width,
                     opaque.height * shown.height};
    }
    const Vector2 size = shown.size();
    if (!_renderer->isEnabled() || !sprite || _renderer->color().a <= 0 || size.x <= 0 || size.y <= 0) {
        if (_box->isEnabled()) {
            _box->setEnabled(false);
            _switchedOff = true;
        }
        return;
    }
    const Vector2 centre = shown.center();
    if (glm::any(glm::greaterThan(glm::abs(_box->size() - size), Vector2(LEAST_CHANGE)))) {
        _box->setSize(size);
    }
    if (glm::any(glm::greaterThan(glm::abs(_box->offset() - centre), Vector2(LEAST_CHANGE)))) {
        _box->setOffset(centre);
    }
    if (_switchedOff) {
        _box->setEnabled(true);
        _switchedOff = false;
    }
    // Where the picture is seen is read now, on a worker, rather than when the first finger comes.
    if (_renderer->drawMode() == SpriteDrawMode::Simple && sprite->texture()) {
        sprite->texture()->prepareSeenMap();
    }
}

} // namespace dv::engine
