#pragma once

#include "core/values/option.h"
#include "engine/render/coverage.h"
#include "engine/render/drawable.h"
#include "engine/render/paint.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace dv::engine {

/// The triangles of one pass. Those with the same paint, clip and mask become one draw call when nothing that was added
/// between them overlaps the later ones, so the picture is always that of drawing them in order. Recording needs no
/// graphics device.
class DrawList {
public:
    /// The depth of every vertex of a glyph. Nothing is drawn by depth, so this tells them from pictures drawn in the
    /// same call.
    static constexpr float GLYPH_DEPTH = 1e30f;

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
        /// The page of glyphs drawn in the same call as the plain pictures of `paint`, if any. The glyphs' vertices
        /// then lie at `GLYPH_DEPTH`.
        const Texture* glyphs = nullptr;
        std::size_t firstVertex = 0;
        std::size_t firstChannels = 0;
        /// Which of the runs of indices it draws; a popped mask draws the run of its push again.
        std::size_t run = 0;
        Coverage coverage;
        /// Lies wholly under an opaque plain quad that a later batch draws over the whole target: it would change no
        /// pixel, and is not drawn. What it samples still counts as in use.
        bool hidden = false;
    };

    /// Starts over, keeping the memory.
    void begin(const View& view);
    const View& view() const { return _view; }

    /// The corners go round the quad, in either direction. Opaque blank triangles that fill the whole target, with no
    /// clip or mask, hide every batch before them that only draws colour. `opaque` is the upright rectangle of
    /// positions outside which a plain picture leaves every pixel as it was, such as the opaque part of a sprite:
    /// what lies beyond it may then overlap the quad and still share a draw call from before it. One of negative width
    /// or height is nowhere, and such a quad is left out.
    void addQuad(const Paint& paint, const std::array<Vertex, 4>& corners, const Option<Rect>& opaque = None);
    /// `channels` is empty or has one entry for each vertex. Throws when an index names no vertex.
    void addTriangles(const Paint& paint, std::span<const Vertex> vertices, std::span<const int> indices,
                      std::span<const VertexChannels> channels = {});

    /// Whether plain triangles of the paint (without channels) within the box of positions would join a draw call that
    /// is already there, rather than start one; `opaque` as in `addQuad`.
    bool wouldJoin(const Paint& paint, Vector2 min, Vector2 max, const Option<Rect>& opaque = None);
    /// Whether a draw call so far fills triangles from the texture (`Paint::texture`), hidden ones too.
    bool drawsFrom(const Texture& texture) const;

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
    /// They count from the batch's first vertex.
    std::span<const std::uint32_t> indices(const Batch& batch) const { return _runs[batch.run]; }
    std::size_t triangleCount() const;

private:
    struct MaskShape {
        std::size_t firstBatch;
        std::size_t endBatch;
    };
    /// An upright box of positions.
    struct Extent {
        Vector2 min;
        Vector2 max;
    };

    static Extent boxOf(std::span<const Vertex> vertices);
    /// The box that triangles of the paint within `whole` change pixels in: the whole, or the part of it that `opaque`
    /// covers when the paint is plain. None when they change none.
    Option<Extent> changedBox(const Paint& paint, Extent whole, const Option<Rect>& opaque) const;
    /// Stores the vertices, which change pixels within `changed` alone. Gives the batch that they join, and the index
    /// there of the first of them.
    std::pair<Batch&, std::uint32_t> addVertices(const Paint& paint, std::span<const Vertex> vertices,
                                                 std::span<const VertexChannels> channels, Extent changed);
    /// Whether anything that the batch draws changes pixels that the box touches. The coverage found that they share
    /// a cell, which things that lie close together but apart, such as a row of buttons, do.
    bool touches(const Batch& batch, Vector2 min, Vector2 max) const;
    /// Searches back as `findBatch` does, but past batches that only lie near the triangles: their coverage shares a
    /// cell with them, but none of what they draw comes as close. Gives the batch to join, or null.
    Batch* batchBeyondNeighbours(const Paint& paint, bool hasChannels, const Coverage::Patch& patch, Extent changed);
    /// Hides every batch so far and closes them, when the triangles about to be added are opaque, blank and fill the
    /// whole target outside any clip or mask. `indices` count from `first`.
    void hideIfCovered(const Paint& paint, std::span<const Vertex> vertices, std::span<const int> indices, int first);
    /// Takes the material off triangles that only need it for a colour, which their vertices then carry.
    std::span<const Vertex> plainer(Paint& paint, std::span<const Vertex> vertices);
    Batch* findBatch(const Paint& paint, bool hasChannels, const Coverage::Patch& patch);
    /// A batch further back that the triangles fit, moved to the end of the open batches when nothing drawn after it
    /// overlaps it: it is then drawn later than before, next to the triangles, and the picture stays the same.
    Batch* batchMovedLast(const Paint& paint, bool hasChannels);
    /// Whether the triangles can be drawn in the batch's call.
    bool fits(const Batch& batch, const Paint& paint, bool hasChannels) const;
    Batch& startBatch(const Paint& paint, bool hasChannels);
    /// Keeps later triangles out of the batches so far, whose clip or mask is no longer the current one.
    void closeBatches() { _firstOpenBatch = _batches.size(); }
    MaskShape recordShape(Stencil stencil, float alphaCutoff, const std::function<void()>& addShape);

    View _view;
    std::vector<Batch> _batches;
    std::vector<Vertex> _vertices;
    std::vector<VertexChannels> _channels;
    /// The vertices of the last triangles whose colour was taken off their material.
    std::vector<Vertex> _tinted;
    /// The last triangles of a tile cut into one piece for each repeat (`Texture::tileOnPage`).
    std::vector<Vertex> _repeats;
    std::vector<int> _repeatIndices;
    /// Those past the number of batches are spares from earlier passes.
    std::vector<std::vector<std::uint32_t>> _runs;
    /// For each run, where each of its quads and other triangles changes pixels, while it has few enough of them to be
    /// looked at one by one.
    std::vector<std::vector<Extent>> _extents;
    std::vector<std::array<int, 4>> _clips;
    std::vector<MaskShape> _masks;
    Stencil _stencil = Stencil::Test;
    float _maskCutoff = 0;
    std::size_t _firstOpenBatch = 0;
};

} // namespace dv::engine
