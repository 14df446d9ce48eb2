#include "engine/render/picture_box.h"

#include "core/types/type_builder.h"
#include "engine/collision/box_collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace dv::engine {
namespace {

/// Below this a change of the box is not worth rebuilding its shape for.
constexpr float LEAST_CHANGE = 0.005f;

} // namespace

void PictureBox::describe(TypeBuilder<PictureBox>&) {}

bool PictureBox::drawsAt(Vector2 worldPoint) const {
    return !_renderer || _renderer->showsAt(worldPoint, false);
}

const Renderer* PictureBox::drawerAt(Vector2 worldPoint) const {
    return _renderer && _renderer->showsAt(worldPoint, false) ? _renderer.get() : nullptr;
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
