#pragma once

#include "engine/render/draw_list.h"

namespace dv::engine {

class Sprite;

enum class SpriteDrawMode {
    /// The whole picture is stretched.
    Simple,
    /// The corners keep their size; the edges and the middle are stretched.
    Sliced,
    /// The corners keep their size; the edges and the middle repeat from the bottom left.
    Tiled,
};

/// How to fill a rectangle with a sprite.
struct SpriteDrawing {
    /// The rectangle, in local coordinates. A negative width or height mirrors the sprite.
    Rect area;
    Matrix4 localToWorld;
    SpriteDrawMode mode = SpriteDrawMode::Simple;
    /// The local size of one authored pixel, which fixes the size of borders and tiles.
    float unitsPerPixel = 1;
    Color32 color = OPAQUE_WHITE;
    /// The texture and the sprite rectangle are filled in from the sprite.
    Paint paint;
};

/// Adds the sprite's quads. A sprite whose texture is gone adds nothing. A main-texture slot without a texture of its
/// own, in the paint's block or else its material, moves and repeats the picture within the sprite (or within the
/// middle of a sliced or tiled one): an offset of 0.25 along x starts the picture a quarter of its width in.
/// The quads carry that in their coordinates, so the device applies no mapping of its own to them.
void drawSprite(DrawList& list, const Sprite& sprite, const SpriteDrawing& drawing);

} // namespace dv::engine
