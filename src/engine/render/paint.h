#pragma once

#include "core/math/color.h"
#include "core/math/vector.h"

#include <array>

namespace dv::engine {

class Material;
class PropertyBlock;
class Texture;

struct Vertex {
    /// In the world, or in screen pixels in the overlay pass.
    Vector3 position;
    Vector2 uv;
    /// A plain colour, not multiplied by its alpha.
    Color32 color = OPAQUE_WHITE;
};

/// The four coordinate channels of a vertex, for shaders that read them.
using VertexChannels = std::array<Vector4, 4>;

/// Where a renderer shows, relative to the `SpriteMask`s in sight.
enum class MaskInteraction { None, VisibleInside, VisibleOutside };

/// What triangles are filled with. Whatever it points to must last until the frame is drawn.
struct Paint {
    /// Takes the place of the material's "_MainTex". With neither, the fill is white.
    const Texture* texture = nullptr;
    /// Null for the default material.
    const Material* material = nullptr;
    const PropertyBlock* properties = nullptr;
    MaskInteraction maskInteraction = MaskInteraction::None;
    /// Keeps the opposite edge of a repeating texture from bleeding into a sprite.
    bool clampTexture = false;
    /// The sprite's part of the texture (u, v, width, height), for shaders that ask where in it a pixel lies.
    Vector4 spriteRect{0, 0, 1, 1};
    /// The texture is a page of glyphs, drawn by the material's shader when alone; with no other material or
    /// properties, such triangles can share a draw call with plain pictures.
    bool glyphs = false;

    bool operator==(const Paint&) const = default;
};

} // namespace dv::engine
