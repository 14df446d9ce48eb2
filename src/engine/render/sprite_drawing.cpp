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

/// The stretch of a span that draws the sprite from `low` to `high` (fractions of it), or none.
Option<std::pair<float, float>> stretchDrawing(const Span& span, float low, float high) {
    const float length = span.spriteTo - span.spriteFrom;
    if (length == 0) {
        return low <= span.spriteFrom && span.spriteFrom <= high ? Some(std::pair(span.from, span.to)) : None;
    }
    const auto [first, last] = std::minmax((low - span.spriteFrom) / length, (high - span.spriteFrom) / length);
    const float start = std::max(first, 0.f);
    const float end = std::min(last, 1.f);
    if (!(start <= end)) {
        return None;
    }
    return std::pair(Lerp(span.from, span.to, start), Lerp(span.from, span.to, end));
}

/// At most how many texels of the picture lie across one pixel of the target, as the cell is drawn: the largest
/// stretch of the mapping from pixels to texels. Infinite where the cell has no extent.
float texelsPerPixel(const Span& x, const Span& y, Vector2 texels, const Matrix4& localToWorld, float pixelsPerUnit) {
    // Texels to a local unit along each axis, and the pixels that the local axes span.
    const Vector2 density = glm::abs(Vector2((x.spriteTo - x.spriteFrom) * texels.x / (x.to - x.from),
                                             (y.spriteTo - y.spriteFrom) * texels.y / (y.to - y.from)));
    const Vector2 across = Vector2(localToWorld[0]) * pixelsPerUnit;
    const Vector2 along = Vector2(localToWorld[1]) * pixelsPerUnit;
    // A pixel maps to at most the larger density over the least stretch of the local axes on the target.
    const float a = glm::dot(across, across);
    const float b = glm::dot(along, along);
    const float c = glm::dot(across, along);
    const float leastSquared = (a + b - std::sqrt((a - b) * (a - b) + 4 * c * c)) / 2;
    const float ratio = std::max(density.x, density.y) / std::sqrt(std::max(leastSquared, 0.f));
    return std::isnan(ratio) ? INFINITY : ratio;
}

/// The reduction of the texture that the device may draw from, at that many texels to a pixel: the full size up to
/// half a step of reduction past one texel to a pixel, where the device magnifies, and else the reduction nearest the
/// ratio, as the graphics standard gives it. The ratio is taken a little larger, for devices that reckon it roughly.
int reductionAt(float texelsPerPixel, int reductions) {
    constexpr float ROUGHLY = 1.25f;
    const float level = std::log2(texelsPerPixel * ROUGHLY);
    if (!(level > 0.5f)) {
        return 0;
    }
    return std::isfinite(level) ? std::clamp(static_cast<int>(std::ceil(level + 0.5f)) - 1, 0, reductions) : reductions;
}

/// The part of the sprite (fractions of it) where pixels drawn from it may show a texel of `opaque`: a texel of a
/// reduction is the average of a square of texels aligned on the sprite, and filtering carries one of those half its
/// width further. At full size, that is half a texel.
Rect reachOf(const Rect& opaque, Vector2 texels, int reduction) {
    if (!(opaque.width > 0 && opaque.height > 0)) {
        return {0, 0, -1, -1};
    }
    const float square = static_cast<float>(1 << reduction);
    const Vector2 low = glm::floor(opaque.min() * texels / square) * square - square / 2;
    const Vector2 high = glm::ceil(opaque.max() * texels / square) * square + square / 2;
    return Rect::fromMinMax(low / texels, high / texels);
}

/// Where a cell of the sprite may show its texels that are not blank, as `DrawList::addQuad` takes it: upright
/// around them in the world, or of negative size where the cell shows none.
Rect opaquePartOf(const Span& x, const Span& y, const Sprite& sprite, const Texture& texture,
                  const SpriteDrawing& drawing, float pixelsPerUnit) {
    const Vector2 texels = sprite.region().size();
    const int reduction = texture.settings().reductions == 0
                              ? 0
                              : reductionAt(texelsPerPixel(x, y, texels, drawing.localToWorld, pixelsPerUnit),
                                            texture.settings().reductions);
    const Rect reach = reachOf(sprite.opaqueArea(), texels, reduction);
    const Option<std::pair<float, float>> across = stretchDrawing(x, reach.xMin(), reach.xMax());
    const Option<std::pair<float, float>> along = stretchDrawing(y, reach.yMin(), reach.yMax());
    if (reach.width < 0 || !across || !along) {
        return {0, 0, -1, -1};
    }
    Vector2 min(INFINITY);
    Vector2 max(-INFINITY);
    for (const float localX : {across->first, across->second}) {
        for (const float localY : {along->first, along->second}) {
            const Vector2 corner(drawing.localToWorld * Vector4(localX, localY, 0, 1));
            min = glm::min(min, corner);
            max = glm::max(max, corner);
        }
    }
    return Rect::fromMinMax(min, max);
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
    // Pictures of the atlas know where they are blank.
    const bool narrowed = sprite.opaqueArea() != Rect{0, 0, 1, 1};
    const float pixelsPerUnit = list.view().pixelsPerUnit;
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
        const Option<Rect> drawn = narrowed && drawing.mode == SpriteDrawMode::Simple
                                       ? Some(opaquePartOf({drawing.area.xMin(), drawing.area.xMax(), 0, 1},
                                                           {drawing.area.yMin(), drawing.area.yMax(), 0, 1}, sprite,
                                                           *paint.texture, drawing, pixelsPerUnit))
                                       : None;
        const auto firstCopy = [&](const auto& wanted) -> const Sprite::Copy* {
            for (const Sprite::Copy& copy : sprite.copies()) {
                Paint other = paint;
                other.texture = copy.texture.get();
                if (other.texture && wanted(other)) {
                    return &copy;
                }
            }
            return nullptr;
        };
        const Sprite::Copy* chosen = nullptr;
        if (!list.wouldJoin(paint, min, max, drawn)) {
            chosen = firstCopy([&](const Paint& other) { return list.wouldJoin(other, min, max, drawn); });
            // With no call to join, it starts one from a page that the pass draws from anyway, rather than bring the
            // page it was given for this picture alone: where it lies among another folder's things, the whole of its
            // own folder's page would otherwise be read and kept for it.
            if (!chosen && !list.drawsFrom(*paint.texture)) {
                chosen = firstCopy([&](const Paint& other) { return list.drawsFrom(*other.texture); });
            }
        }
        if (chosen) {
            paint.texture = chosen->texture.get();
            uv = chosen->uvRect;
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
        list.addQuad(paint,
                     {corner(x.from, y.from, x.spriteFrom, y.spriteFrom),
                      corner(x.to, y.from, x.spriteTo, y.spriteFrom), corner(x.to, y.to, x.spriteTo, y.spriteTo),
                      corner(x.from, y.to, x.spriteFrom, y.spriteTo)},
                     narrowed ? Some(opaquePartOf(x, y, sprite, *paint.texture, drawing, pixelsPerUnit)) : None);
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
