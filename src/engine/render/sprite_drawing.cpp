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
    /// Whether it is of the part that repeats or stretches, between the borders, which a scroll moves.
    bool isMiddle = true;
};

/// How a material moves and repeats the sprite's picture along one axis: `coordinate * scale + offset`.
struct AxisMapping {
    float scale = 1;
    float offset = 0;

    bool isIdentity() const { return scale == 1 && offset == 0; }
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
    if (!spans.empty()) {
        spans.back().isMiddle = false;
    }
    if (tiled && spriteHigh > spriteLow) {
        const float tile = std::max(spriteLength - lowBorder - highBorder, length / MOST_TILES);
        for (float from = middleStart; from < middleEnd; from += tile) {
            const float to = std::min(from + tile, middleEnd);
            add(from, to, spriteLow, Lerp(spriteLow, spriteHigh, (to - from) / tile));
        }
    } else {
        add(middleStart, middleEnd, spriteLow, spriteHigh);
    }
    if (middleEnd < length) {
        add(middleEnd, length, spriteHigh, 1);
        spans.back().isMiddle = false;
    }
    return spans;
}

/// Moves the picture within the middle of the sprite, between `low` and `high`, and cuts a span wherever the moved
/// picture wraps round, so that it repeats inside the sprite and never reaches into its neighbours in the atlas.
std::vector<Span> mapAxis(const std::vector<Span>& spans, float low, float high, AxisMapping mapping) {
    if (mapping.isIdentity() || !(high > low)) {
        return spans;
    }
    const float range = high - low;
    std::vector<Span> mapped;
    for (const Span& span : spans) {
        const float start = (span.spriteFrom - low) / range * mapping.scale + mapping.offset;
        const float end = (span.spriteTo - low) / range * mapping.scale + mapping.offset;
        if (!span.isMiddle || !std::isfinite(start) || !std::isfinite(end) || std::abs(end - start) > MOST_TILES) {
            mapped.push_back(span);
            continue;
        }
        // The points where the moved coordinate crosses a whole number, in the order of the span.
        std::vector<float> cuts{start};
        const float step = end > start ? 1.f : -1.f;
        for (float whole = end > start ? std::floor(start) + 1 : std::ceil(start) - 1; (whole - end) * step < 0;
             whole += step) {
            cuts.push_back(whole);
        }
        cuts.push_back(end);
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const float a = cuts[i];
            const float b = cuts[i + 1];
            if (a == b) {
                continue;
            }
            const float wrap = std::floor((a + b) / 2);
            const auto at = [&](float value) { return Lerp(span.from, span.to, (value - start) / (end - start)); };
            mapped.push_back({at(a), at(b), low + (a - wrap) * range, low + (b - wrap) * range, true});
        }
    }
    return mapped;
}

/// A main-texture slot without a picture of its own maps the sprite's picture; one with a picture maps that picture,
/// which the sprite replaces.
Vector4 spriteMapping(const Paint& paint) {
    const PropertyValue* value = paint.properties ? paint.properties->find(MAIN_TEXTURE) : nullptr;
    Option<TextureSlot> slot;
    if (value) {
        if (const auto* given = std::get_if<TextureSlot>(value)) {
            slot = *given;
        }
    } else if (paint.material) {
        slot = paint.material->textureSlot(MAIN_TEXTURE);
    }
    if (!slot || slot->texture) {
        return {1, 1, 0, 0};
    }
    return Vector4(slot->scale, slot->offset);
}

} // namespace

void drawSprite(DrawList& list, const Sprite& sprite, const SpriteDrawing& drawing) {
    Paint paint = drawing.paint;
    paint.texture = sprite.texture().get();
    if (!paint.texture) {
        return;
    }
    paint.clampTexture = true;
    Rect uv = sprite.uvRect();
    if (!sprite.copies().empty()) {
        // Drawn from the page of a draw call that it can join, if the page it was given has none.
        const Vector4 corners[] = {drawing.localToWorld * Vector4(drawing.area.min(), 0, 1),
                                   drawing.localToWorld * Vector4(drawing.area.max(), 0, 1),
                                   drawing.localToWorld * Vector4(drawing.area.xMin(), drawing.area.yMax(), 0, 1),
                                   drawing.localToWorld * Vector4(drawing.area.xMax(), drawing.area.yMin(), 0, 1)};
        Vector2 min(INFINITY);
        Vector2 max(-INFINITY);
        for (const Vector4& corner : corners) {
            min = glm::min(min, Vector2(corner));
            max = glm::max(max, Vector2(corner));
        }
        if (!list.wouldJoin(paint, min, max)) {
            for (const Sprite::Copy& copy : sprite.copies()) {
                Paint other = paint;
                other.texture = copy.texture.get();
                if (other.texture && list.wouldJoin(other, min, max)) {
                    paint = other;
                    uv = copy.uvRect;
                    break;
                }
            }
        }
    }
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
    const Vector4 mapping = spriteMapping(paint);
    const AxisMapping alongX{mapping.x, mapping.z};
    const AxisMapping alongY{mapping.y, mapping.w};
    if (drawing.mode == SpriteDrawMode::Simple && alongX.isIdentity() && alongY.isIdentity()) {
        // Nearly every sprite: one quad, with nothing cut.
        addCell({area.xMin(), area.xMax(), 0, 1}, {area.yMin(), area.yMax(), 0, 1});
        return;
    }
    if (drawing.mode == SpriteDrawMode::Simple) {
        const std::vector<Span> columns = mapAxis({{area.xMin(), area.xMax(), 0, 1}}, 0, 1, alongX);
        for (const Span& row : mapAxis({{area.yMin(), area.yMax(), 0, 1}}, 0, 1, alongY)) {
            for (const Span& column : columns) {
                addCell(column, row);
            }
        }
        return;
    }
    const float unit = drawing.unitsPerPixel;
    const Vector2 pixels = sprite.pixelSize();
    const Vector2 size = pixels * unit;
    const SpriteBorder& border = sprite.border();
    const bool tiled = drawing.mode == SpriteDrawMode::Tiled;
    const std::vector<Span> columns =
        mapAxis(cutAxis(area.x, area.width, size.x, border.left * unit, border.right * unit, tiled),
                border.left / pixels.x, 1 - border.right / pixels.x, alongX);
    const std::vector<Span> rows =
        mapAxis(cutAxis(area.y, area.height, size.y, border.bottom * unit, border.top * unit, tiled),
                border.bottom / pixels.y, 1 - border.top / pixels.y, alongY);
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            addCell(column, row);
        }
    }
}

} // namespace dv::engine
