#pragma once

#include "engine/render/drawable.h"
#include "engine/render/image.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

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

    bool operator==(const Paint&) const = default;
};

/// The triangles of one pass, in the order they are drawn. Neighbours with the same paint, clip and mask become one
/// draw call. Recording needs no graphics device.
class DrawList {
public:
    /// What a batch does to the stencil that masks are kept in.
    enum class Stencil { Test, PushMask, PopMask, SpriteMask };

    /// One draw call.
    struct Batch {
        Paint paint;
        /// Left, bottom, right and top, in pixels of the target.
        std::array<int, 4> clip{};
        Stencil stencil = Stencil::Test;
        /// How many pushed masks a pixel must lie in.
        int maskDepth = 0;
        /// While a mask is written, pixels with less alpha are no part of it.
        float maskCutoff = 0;
        bool hasChannels = false;
        /// Whether any vertex is other than opaque white.
        bool hasColors = false;
        std::size_t firstVertex = 0;
        std::size_t firstChannels = 0;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };

    /// Starts over, keeping the memory.
    void begin(const View& view);
    const View& view() const { return _view; }

    /// The corners go round the quad, in either direction.
    void addQuad(const Paint& paint, const std::array<Vertex, 4>& corners);
    /// `channels` is empty or has one entry for each vertex. Throws when an index names no vertex.
    void addTriangles(const Paint& paint, std::span<const Vertex> vertices, std::span<const int> indices,
                      std::span<const VertexChannels> channels = {});

    /// Until the matching pop, only what lies in this upright rectangle of positions shows. Clips nest.
    void pushClip(const Rect& area);
    void popClip();

    /// Until the matching pop, only what lies on the opaque part of the triangles that `addShape` adds shows. The
    /// shape itself is not seen. Masks nest, and cost more than clips.
    void pushMask(const std::function<void()>& addShape);
    /// The opposite: until the matching `popMask`, only what lies outside the shape shows.
    void pushCutOut(const std::function<void()>& addShape);
    void popMask();

    /// Adds a shape to the area that `MaskInteraction` refers to.
    void addSpriteMask(float alphaCutoff, const std::function<void()>& addShape);

    /// Ends the clips and masks that a drawable left open.
    void popAll();

    std::span<const Batch> batches() const { return _batches; }
    std::span<const Vertex> vertices() const { return _vertices; }
    std::span<const VertexChannels> channels() const { return _channels; }
    /// They count from their batch's first vertex.
    std::span<const std::uint32_t> indices() const { return _indices; }

private:
    struct MaskShape {
        std::size_t firstBatch;
        std::size_t endBatch;
    };

    Batch& batchFor(const Paint& paint, bool hasChannels);
    MaskShape recordShape(Stencil stencil, float alphaCutoff, const std::function<void()>& addShape);

    View _view;
    std::vector<Batch> _batches;
    std::vector<Vertex> _vertices;
    std::vector<VertexChannels> _channels;
    std::vector<std::uint32_t> _indices;
    std::vector<std::array<int, 4>> _clips;
    std::vector<MaskShape> _masks;
    Stencil _stencil = Stencil::Test;
    float _maskCutoff = 0;
    /// Whether the last batch still has the current clip and stencil state.
    bool _canExtend = false;
};

} // namespace dv::engine
