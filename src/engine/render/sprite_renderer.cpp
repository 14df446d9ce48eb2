/*
 * Places a sprite about its pivot, draws it with a tint, and answers whether its picture is seen
 * or solid at a world point. Drawing, bounds and hit tests all start from the rectangle that
 * `area` works out, so a flip or a set size reaches them together.
 */
#include "engine/render/sprite_renderer.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& type) {
    type.base<Renderer>();
    type.field("_sprite", &SpriteRenderer::_sprite).shortForm();
    type.field("_color", &SpriteRenderer::_color);
    type.field("_flipX", &SpriteRenderer::_flipX);
    type.field("_flipY", &SpriteRenderer::_flipY);
    type.field("_drawMode", &SpriteRenderer::_drawMode);
    type.field("_size", &SpriteRenderer::_size);
}

Vector2 SpriteRenderer::size() const {
    return _size.GetOrElse(_sprite ? _sprite->size() : Vector2());
}

// The pivot is a fraction of the size, so negating the extent mirrors about it. A 2 by 1 sprite
// with pivot (0.25, 0.5) runs from x -0.5 to 1.5; flipped along x, it starts at 0.5 with width -2
// and ends at -1.5.
Rect SpriteRenderer::area(const Sprite& sprite) const {
    Vector2 extent = _drawMode != SpriteDrawMode::Simple && _size ? *_size : sprite.size();
    extent *= Vector2(_flipX ? -1 : 1, _flipY ? -1 : 1);
    const Vector2 start = -sprite.pivot() * extent;
    return {start.x, start.y, extent.x, extent.y};
}

bool SpriteRenderer::showsAt(Vector2 worldPoint, bool solid) const {
    const Sprite* sprite = _sprite.get();
    if (!sprite || !sprite->texture() || _drawMode != SpriteDrawMode::Simple) {
        return !solid;
    }
    const Rect shown = localBounds().rect();
    // An empty area would make the division below divide by zero.
    if (shown.width <= 0 || shown.height <= 0) {
        return false;
    }
    const Vector2 at(transform().worldToLocal() * Vector4(worldPoint, 0, 1));
    Vector2 along = (at - shown.min()) / shown.size();
    if (glm::any(glm::lessThan(along, Vector2(0))) || glm::any(glm::greaterThan(along, Vector2(1)))) {
        return false;
    }
    // The bounds have lost the sign of a flip, so it is applied here: 0.2 of the way across a
    // flipped sprite reads the picture at 0.8.
    if (_flipX) {
        along.x = 1 - along.x;
    }
    if (_flipY) {
        along.y = 1 - along.y;
    }
    const Rect& uv = sprite->uvRect();
    const Vector2 onPage = uv.min() + along * uv.size();
    return solid ? sprite->texture()->isSolidAt(onPage) : sprite->texture()->isSeenAt(onPage);
}

bool SpriteRenderer::hidesAt(Vector2 worldPoint) const {
    // The tint is tested first, so a faint one never causes the texture's pixels to be read.
    return _color.a >= SOLID_ALPHA && showsAt(worldPoint, true);
}

void SpriteRenderer::prepareHiding() {
    // Only a simple picture is asked where it is solid; its tint may change, so it is read whatever the tint now.
    if (_sprite && _sprite->texture() && _drawMode == SpriteDrawMode::Simple) {
        _sprite->texture()->prepareSeenMap();
    }
}

Bounds SpriteRenderer::localBounds() const {
    const Sprite* sprite = _sprite.get();
    if (!sprite) {
        return {};
    }
    const Rect rect = area(*sprite);
    // Bounds need a positive size; the centre is the same with or without the sign.
    return Bounds::fromSize(Vector3(rect.center(), 0), Vector3(glm::abs(rect.size()), 0));
}

void SpriteRenderer::draw(DrawList& list) {
    const Sprite* sprite = _sprite.get();
    if (!sprite || _color.a <= 0) {
        return;
    }
    drawSprite(list, *sprite,
               {.area = area(*sprite),
                .localToWorld = transform().localToWorld(),
                .mode = _drawMode,
                .unitsPerPixel = 1 / sprite->pixelsPerUnit(),
                .color = Color32::from(_color),
                .paint = paint()});
}

} // namespace dv::engine
