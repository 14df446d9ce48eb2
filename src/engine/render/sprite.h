#pragma once

#include "core/math/rect.h"
#include "core/objects/handle.h"
#include "engine/render/texture.h"

#include <span>
#include <string_view>
#include <vector>

namespace dv::engine {

/// Pictures are authored at this many pixels to the world unit, and at one pixel to the canvas unit.
inline constexpr float PIXELS_PER_UNIT = 100.0f;

/// The margins of a sliced sprite that keep their size when it is stretched.
struct SpriteBorder {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    bool operator==(const SpriteBorder&) const = default;
};

/// A rectangle of a texture with a size and a pivot. Every SVG of the content is one, addressed by its path without the
/// extension; see docs/authoring/pictures.md. Sprites are never trimmed or turned in their atlas.
class Sprite : public Asset {
public:
    struct Shape {
        /// The part of the texture, in texels from its bottom left corner.
        Rect region;
        /// The size in authored pixels, which a finer texture does not change.
        Vector2 pixelSize;
        /// As a fraction of the size, from the bottom left corner.
        Vector2 pivot{0.5f, 0.5f};
        /// In authored pixels.
        SpriteBorder border;
        float pixelsPerUnit = PIXELS_PER_UNIT;
        int areaCount = 1;
        /// The part of the region, as fractions of it from its bottom left corner, outside which every texel is
        /// blank. The region starts on a multiple of the squares of texels that each texel of the texture's
        /// reductions blends.
        Rect opaque{0, 0, 1, 1};
    };

    Sprite(Handle<Texture> texture, const Shape& shape);
    /// A sprite that owns its texture.
    Sprite(Owned<Texture> texture, const Shape& shape);
    /// A sprite made at run time, one pixel to the texel.
    Sprite(Handle<Texture> texture, Rect region, Vector2 pivot, float pixelsPerUnit = PIXELS_PER_UNIT);
    ~Sprite() override;

    /// The sprite of an SVG document: from the atlas if the build has packed that very document, else rasterised, when
    /// first drawn, into a texture of its own. Where several folders' pages hold that document, the one of `address`'s
    /// folder is preferred (`AtlasIndex::pageFor`). Throws when its root is malformed.
    static Owned<Sprite> fromSvg(std::string_view document, std::string_view address = {});

    const Handle<Texture>& texture() const { return _texture; }
    const Rect& region() const { return _shape.region; }
    /// The region in texture coordinates.
    const Rect& uvRect() const { return _uvRect; }

    Vector2 pixelSize() const { return _shape.pixelSize; }
    Vector2 pivot() const { return _shape.pivot; }
    const SpriteBorder& border() const { return _shape.border; }
    float pixelsPerUnit() const { return _shape.pixelsPerUnit; }
    /// More than 1 for a picture with colour channels (`SvgPicture::areaCount`), which only a palette shader can draw.
    /// Its size is then that of all the areas in a row, and its pivot a fraction of one.
    int areaCount() const { return _shape.areaCount; }
    /// See `Shape::opaque`.
    const Rect& opaqueArea() const { return _shape.opaque; }

    /// The same picture on another page of the atlas, which it may be drawn from instead.
    struct Copy {
        Handle<Texture> texture;
        /// The part of that texture, in texture coordinates.
        Rect uvRect;
    };
    /// The other pages that the build has put the picture on, such as the shadow under each thing, which lies on the
    /// pages of the things too: drawn from one of those, it shares their draw call.
    std::span<const Copy> copies() const { return _copies; }

    /// The size in world units.
    Vector2 size() const { return _shape.pixelSize / _shape.pixelsPerUnit; }
    /// The extent in world units, with the pivot at the origin.
    Rect localRect() const;

    /// The texture of an SVG document by itself, as a material's repeating texture is: for a tile that the build has
    /// packed among other pictures, it also knows where on that page the tile lies (`Texture::tileOnPage`).
    static Owned<Texture> textureFromSvg(std::string_view document, std::string_view address = {});

private:
    Owned<Texture> _ownTexture;
    Handle<Texture> _texture;
    Shape _shape;
    Rect _uvRect;
    std::vector<Copy> _copies;
};

} // namespace dv::engine
