#include "engine/render/sprite_drawing.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"

namespace dv::engine {
namespace {

/// Past this many tiles along an axis they are stretched instead, so that a tiny tile cannot exhaust the memory.
constexpr float MOST_TILES = 256;

/// A stretch of one axis, and the part of the sprite (0 to 1) that fills it.
struct Span {
    float from;
    float to;
    float spriteFrom;
    float spriteTo;
};

/// Cuts one axis into its two borders and what lies between. The sprite's length and borders are in local units.
std::vector<Span> cutAxis(float start, float length, float spriteLength, float lowBorder, float highBorder,
                          bool tiled) {
    if (length == 0 || !(spriteLength > 0)) {
        return {};
    }
    const float direction = Sign(length);
    length = std::abs(length);
    // Borders that do not fit shrink together.
    const float shrink = std::min(1.f, length / (lowBorder + highBorder));
    const float middleStart = lowBorder * shrink;
    const float middleEnd = length - highBorder * shrink;
    const float spriteLow = lowBorder / spriteLength;
    const float spriteHigh = 1 - highBorder / spriteLength;

    std::vector<Span> spans;
    const auto add = [&](float from, float to, float spriteFrom, float spriteTo) {
        if (to > from) {
            spans.push_back({start + from * direction, start + to * direction, spriteFrom, spriteTo});
        }
    };
    add(0, middleStart, 0, spriteLow);
    if (tiled && spriteHigh > spriteLow) {
        const float tile = std::max(spriteLength - lowBorder - highBorder, length / MOST_TILES);
        for (float from = middleStart; from < middleEnd; from += tile) {
            const float to = std::min(from + tile, middleEnd);
            add(from, to, spriteLow, Lerp(spriteLow, spriteHigh, (to - from) / tile));
        }
    } else {
        add(middleStart, middleEnd, spriteLow, spriteHigh);
    }
    add(middleEnd, length, spriteHigh, 1);
    return spans;
}

} // namespace

void drawSprite(DrawList& list, const Sprite& sprite, const SpriteDrawing& drawing) {
    Paint paint = drawing.paint;
    paint.texture = sprite.texture().get();
    if (!paint.texture) {
        return;
    }
    paint.clampTexture = true;
    const Rect& uv = sprite.uvRect();
    if (paint.material && paint.material->shader().readsSpriteUv()) {
        paint.spriteRect = {uv.x, uv.y, uv.width, uv.height};
    }

    const Vector3 origin(drawing.localToWorld[3]);
    const Vector3 right(drawing.localToWorld[0]);
    const Vector3 up(drawing.localToWorld[1]);
    const auto addCell = [&](const Span& x, const Span& y) {
        const auto corner = [&](float localX, float localY, float u, float v) {
            return Vertex{
                origin + (right * localX + up * localY), {uv.x + uv.width * u, uv.y + uv.height * v}, drawing.color};
        };
        list.addQuad(paint, {corner(x.from, y.from, x.spriteFrom, y.spriteFrom),
                             corner(x.to, y.from, x.spriteTo, y.spriteFrom), corner(x.to, y.to, x.spriteTo, y.spriteTo),
                             corner(x.from, y.to, x.spriteFrom, y.spriteTo)});
    };

    const Rect& area = drawing.area;
    if (drawing.mode == SpriteDrawMode::Simple) {
        addCell({area.xMin(), area.xMax(), 0, 1}, {area.yMin(), area.yMax(), 0, 1});
        return;
    }
    const float unit = drawing.unitsPerPixel;
    const Vector2 size = sprite.pixelSize() * unit;
    const SpriteBorder& border = sprite.border();
    const bool tiled = drawing.mode == SpriteDrawMode::Tiled;
    const std::vector<Span> columns =
        cutAxis(area.x, area.width, size.x, border.left * unit, border.right * unit, tiled);
    for (const Span& row : cutAxis(area.y, area.height, size.y, border.bottom * unit, border.top * unit, tiled)) {
        for (const Span& column : columns) {
            addCell(column, row);
        }
    }
}

} // namespace dv::engine
