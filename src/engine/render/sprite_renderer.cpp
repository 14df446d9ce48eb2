#include "engine/render/sprite_renderer.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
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

Rect SpriteRenderer::area(const Sprite& sprite) const {
    Vector2 extent = _drawMode != SpriteDrawMode::Simple && _size ? *_size : sprite.size();
    extent *= Vector2(_flipX ? -1 : 1, _flipY ? -1 : 1);
    const Vector2 start = -sprite.pivot() * extent;
    return {start.x, start.y, extent.x, extent.y};
}

Bounds SpriteRenderer::localBounds() const {
    const Sprite* sprite = _sprite.get();
    if (!sprite) {
        return {};
    }
    const Rect rect = area(*sprite);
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
