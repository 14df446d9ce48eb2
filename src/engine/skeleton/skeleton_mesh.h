#pragma once

#include "core/math/rect.h"
#include "core/values/option.h"
#include "engine/render/draw_list.h"
#include "engine/skeleton/atlas_region.h"

#include <span>

namespace dv::engine {

class Attachment;
class MeshAttachment;
class RegionAttachment;
class Skeleton;
struct BoneFrame;

/// The triangles of a posed skeleton, in its own space. Any stretch of its slots can be measured and drawn.
class SkeletonMesh {
public:
    /// The slots from `first` up to, but without, `end`.
    struct Slots {
        int first = 0;
        int end = std::numeric_limits<int>::max();
    };

    /// What one slot shows. Slots that show nothing, are transparent or sit on an inactive bone have no piece.
    struct Piece {
        int slot = 0;
        AtlasPage page;
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;
        /// They count from the piece's first vertex.
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
        Vector2 min;
        Vector2 max;
    };

    /// With `withChannels`, channel 0 repeats the texture coordinates, and channels 1 to 3 hold the attachment's extra
    /// channels if it has any, else the slot's dark colour and zeros.
    void build(const Skeleton& skeleton, bool withChannels);

    std::span<const Piece> pieces() const { return _pieces; }
    std::span<const Vertex> vertices() const { return _vertices; }
    std::span<const VertexChannels> channels() const { return _channels; }
    /// Three for each triangle; those of a piece count from its first vertex.
    std::span<const int> indices() const { return _indices; }

    /// The pieces of those slots, back to front.
    std::span<const Piece> piecesOf(Slots slots) const;
    /// A point at the origin if the slots show nothing.
    Bounds bounds(Slots slots) const;
    /// `paint` is used where a page has no material of its own. A piece whose material is gone is left out.
    void draw(DrawList& list, Slots slots, const Matrix4& localToWorld, const Paint& paint,
              const Color& shade = Color::white()) const;

    /// Where the corners of what `attachment` draws on a slot of `bone` would lie, in the skeleton's space, with the
    /// bones at `frames`, which need not be the pose it shows now: it may be another than the slot shows, or a bone may
    /// stand elsewhere. None for one without a picture.
    static Option<std::vector<Vector2>> cornersOf(const Attachment& attachment, int bone,
                                                  std::span<const BoneFrame> frames);

private:
    void addRegion(const RegionAttachment& region, const BoneFrame& frame, Color32 color);
    void addMesh(const MeshAttachment& mesh, std::span<const BoneFrame> frames, Color32 color);

    std::vector<Piece> _pieces;
    std::vector<Vertex> _vertices;
    std::vector<VertexChannels> _channels;
    std::vector<int> _indices;
};

} // namespace dv::engine
