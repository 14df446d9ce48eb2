#pragma once

#include "core/math/vector.h"
#include "core/objects/handle.h"

namespace dv::engine {

class Material;
class Sprite;
class Texture;

/// What attachments are drawn with. Neighbours on the same page share a draw call.
struct AtlasPage {
    /// Empty for the material of whatever draws the skeleton.
    Handle<Material> material;
    /// Empty when the material holds the texture.
    Handle<Texture> texture;

    bool operator==(const AtlasPage&) const = default;
};

/// A picture's place on its page. Sprites are packed as whole rectangles, never tightly or turned.
struct AtlasRegion {
    AtlasPage page;
    /// The texture coordinates of the top left corner.
    float u = 0;
    float v = 0;
    /// Those of the bottom right corner.
    float u2 = 0;
    float v2 = 0;
    /// In authored pixels, the picture covers `packedSize` of a canvas of `fullSize`, `offset` from its bottom left.
    Vector2 packedSize{1, 1};
    Vector2 fullSize{1, 1};
    Vector2 offset{0, 0};

    /// The sprite fills the canvas.
    static AtlasRegion of(const Sprite& sprite, const AtlasPage& page);

    /// The same picture on the smallest canvas that has the pivot, a fraction of the picture, in its middle.
    AtlasRegion centredOn(Vector2 pivot) const;

    /// From (0, 0) at the picture's top left and (1, 1) at its bottom right.
    Vector2 textureCoordinate(Vector2 inPicture) const {
        return {u + (u2 - u) * inPicture.x, v + (v2 - v) * inPicture.y};
    }
};

} // namespace dv::engine
