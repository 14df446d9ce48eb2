/*
 * Draws a sprite or a bare texture into a UI rectangle. Plain colors and partly filled pictures
 * become a polygon of fractions from 0 to 1, which addPart() maps onto both the area and the
 * texture. Other sprites go to drawSprite(), which gets a stretching mode if isStretched() says
 * so. That same answer decides the layout size and whether the aspect is kept.
 */
#include "engine/ui/ui_image.h"

#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_drawing.h"

namespace dv::engine {

namespace {

/// A part of a picture that can be drawn as a fan from its first point, in fractions of its size.
using Outline = std::vector<Vector2>;

Outline outlineOf(Vector2 min, Vector2 max) {
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

/// A fan about the middle that starts at the top. It bends at each corner that it passes, an eighth of a turn after
/// each quarter.
Outline sweep(float amount, float side) {
    const auto rim = [side](float turn) {
        const Vector2 direction(side * std::sin(turn * 2 * PI), std::cos(turn * 2 * PI));
        // Dividing by the larger part pushes the point from a circle out to the edge of the
        // square: an eighth of a turn lands on the corner (1, 1).
        return 0.5f + 0.5f * direction / std::max(std::abs(direction.x), std::abs(direction.y));
    };
    Outline fan{{0.5f, 0.5f}, rim(0)};
    // For half a turn clockwise, the bends are at 0.125 and 0.375, the two right corners, and the
    // rim ends at the middle of the bottom. An amount right on a corner does not add it twice.
    for (float corner = 0.125f; corner < amount; corner += 0.25f) {
        fan.push_back(rim(corner));
    }
    fan.push_back(rim(amount));
    return fan;
}

Outline filledPart(FillDirection direction, float amount) {
    switch (direction) {
    case FillDirection::Right:
        return outlineOf({0, 0}, {amount, 1});
    case FillDirection::Left:
        // A quarter from the right edge covers 0.75..1.
        return outlineOf({1 - amount, 0}, {1, 1});
    case FillDirection::Up:
        return outlineOf({0, 0}, {1, amount});
    case FillDirection::Down:
        return outlineOf({0, 1 - amount}, {1, 1});
    case FillDirection::Clockwise:
        return sweep(amount, 1);
    case FillDirection::Anticlockwise:
        return sweep(amount, -1);
    }
    return {};
}

void addPart(GraphicMesh& mesh, const Outline& part, const Rect& area, const Rect& uv, const Color& color) {
    for (const Vector2& point : part) {
        // The same fraction places the vertex and picks its spot in the texture, so a partial fill
        // cuts the picture and does not squeeze it.
        mesh.addVertex(area.min() + point * area.size(), color, uv.min() + point * uv.size());
    }
    mesh.closePolygon(static_cast<int>(part.size()));
}

} // namespace

void UiImage::describe(TypeBuilder<UiImage>& type) {
    type.base<Graphic>();
    type.field("sprite", &UiImage::_sprite);
    type.field("mode", &UiImage::_mode);
    type.field("keepAspect", &UiImage::_keepAspect);
    type.field("borderScale", &UiImage::_borderScale);
    type.field("fillAmount", &UiImage::_fillAmount);
    type.field("fillDirection", &UiImage::_fillDirection);
}

void UiImage::onWake() {
    Graphic::onWake();
    // Only a rectangle that has been given neither a size nor spread anchors takes the picture's;
    // a chosen size stays.
    if (const UiRect& area = uiRect(); area.extraSize() == Vector2(0) && area.anchors().min == area.anchors().max) {
        useNativeSize();
    }
}

void UiImage::useNativeSize() {
    if (_sprite) {
        uiRect().setAnchors(Anchors::at(uiRect().anchors().min));
        uiRect().setSize(_sprite->pixelSize());
    }
}

LayoutSizes UiImage::layoutSizes(Axis axis) {
    if (!_sprite) {
        return {};
    }
    // A picture that is made to be stretched needs no more than its borders.
    if (isStretched()) {
        const SpriteBorder& border = _sprite->border();
        // Borders of 8 and 8 pixels at a scale of 2 ask for 32.
        return {.preferred = _borderScale * (axis == AXIS_X ? border.left + border.right : border.top + border.bottom)};
    }
    return {.preferred = _sprite->pixelSize()[axis]};
}

bool UiImage::isStretched() const {
    // In automatic mode the sprite decides: it stretches only if it has a border.
    return _sprite && (_mode == ImageMode::Sliced || _mode == ImageMode::Tiled ||
                       (_mode == ImageMode::Automatic && _sprite->border() != SpriteBorder{}));
}

Rect UiImage::pictureArea() const {
    const Rect area = uiRect().rect();
    if (!_keepAspect || !_sprite || isStretched()) {
        return area;
    }
    const Vector2 room = area.size() / _sprite->pixelSize();
    // The tighter side decides: a picture of 50 by 50 in an area of 200 by 100 has room for 4 and
    // 2 times its size, and becomes 100 by 100 in the middle.
    return Rect::fromCenter(area.center(), _sprite->pixelSize() * std::min(room.x, room.y));
}

void UiImage::buildMesh(GraphicMesh& mesh) const {
    // The fill amount counts in filled mode only; the others cover everything.
    const float amount = _mode == ImageMode::Filled ? Clamp01(_fillAmount) : 1;
    if (amount <= 0) {
        return;
    }
    mesh.texture = _sprite ? _sprite->texture().get() : nullptr;
    // A full picture is a plain rectangle whatever the direction, which saves the sweep.
    addPart(mesh, amount < 1 ? filledPart(_fillDirection, amount) : outlineOf({0, 0}, {1, 1}), pictureArea(),
            _sprite ? _sprite->uvRect() : Rect{0, 0, 1, 1}, color());
}

void UiImage::draw(DrawList& list, const Color& shade) const {
    const Rect area = pictureArea();
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    if (!_sprite || _mode == ImageMode::Filled) {
        MeshGraphic::draw(list, shade);
        return;
    }
    // Sliced also serves the automatic mode; the choice is used below only if the sprite is
    // stretched.
    const SpriteDrawMode stretching = _mode == ImageMode::Tiled ? SpriteDrawMode::Tiled : SpriteDrawMode::Sliced;
    drawSprite(list, *_sprite,
               {.area = area,
                .localToWorld = transform().localToWorld(),
                .mode = isStretched() ? stretching : SpriteDrawMode::Simple,
                .unitsPerPixel = _borderScale,
                .color = Color32::from(color() * shade),
                .paint = paint()});
}

void RawImage::describe(TypeBuilder<RawImage>& type) {
    type.base<Graphic>();
    type.field("texture", &RawImage::_texture);
    type.field("uvRect", &RawImage::_uvRect);
}

void RawImage::buildMesh(GraphicMesh& mesh) const {
    mesh.texture = _texture.get();
    // The texture's rectangle is used as given and covers the whole area, without regard to the
    // picture's aspect.
    addPart(mesh, outlineOf({0, 0}, {1, 1}), uiRect().rect(), _uvRect, color());
}

} // namespace dv::engine
