/*
 * Flattens a posed skeleton into shared vertex and index arrays, cut into one piece for each slot
 * that shows a picture. Building fills the arrays and measures each piece; measuring and drawing a
 * range of slots then only read them, so they show the skeleton as it stood at the last build.
 * Indices count from the first vertex of their piece, which lets a piece be drawn by itself.
 */
#include "engine/skeleton/skeleton_mesh.h"

#include "core/collections/pooled.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton.h"

namespace dv::engine {
namespace {

const PictureAttachment* pictureIn(const Skeleton& skeleton, const Rig::Slot& slot) {
    const Attachment* attachment = skeleton.attachment(slot.index).get();
    // The tests come before the cast below, since a point is not a picture. Only the slot's own
    // alpha hides it here: a picture whose own colour is transparent still gets a piece.
    if (!attachment || attachment->kind() == Attachment::Kind::Point || slot.color.a == 0 ||
        !skeleton.isBoneActive(slot.bone)) {
        return nullptr;
    }
    const auto* picture = static_cast<const PictureAttachment*>(attachment);
    return picture->region ? picture : nullptr;
}

ExtraChannels channelsOf(const PictureAttachment& picture, const Color& dark) {
    const ExtraChannels* own = picture.extraChannels();
    return own ? *own : ExtraChannels{Vector4(dark.r, dark.g, dark.b, dark.a)};
}

} // namespace

void SkeletonMesh::build(const Skeleton& skeleton, bool withChannels) {
    // The vectors keep their capacity when cleared, so building again for a similar pose needs few
    // allocations or none.
    _pieces.clear();
    _vertices.clear();
    _channels.clear();
    _indices.clear();

    for (const Rig::Slot& slot : skeleton.drawOrder()) {
        const PictureAttachment* picture = pictureIn(skeleton, slot);
        if (!picture) {
            continue;
        }
        // The reference stays valid because nothing else is added to the pieces during this round.
        // The box starts inside out, so that the first vertex sets both ends: x values of 2 and 5
        // give a min of 2 and a max of 5.
        Piece& piece = _pieces.emplace_back(Piece{.slot = slot.index,
                                                  .page = picture->region->page,
                                                  .firstVertex = _vertices.size(),
                                                  .firstIndex = _indices.size(),
                                                  .min = Vector2(INFINITY),
                                                  .max = Vector2(-INFINITY)});
        const Color32 color = Color32::from(slot.color * picture->color);
        if (picture->kind() == Attachment::Kind::Region) {
            addRegion(*static_cast<const RegionAttachment*>(picture), skeleton.frames()[slot.bone], color);
        } else {
            addMesh(*static_cast<const MeshAttachment*>(picture), skeleton.frames(), color);
        }
        // The counts are what was added since the piece began. If 10 vertices stood before a
        // region with 4 corners, firstVertex is 10 and vertexCount is 14 - 10 = 4.
        piece.vertexCount = _vertices.size() - piece.firstVertex;
        piece.indexCount = _indices.size() - piece.firstIndex;

        const ExtraChannels extra = channelsOf(*picture, slot.darkColor);
        for (const Vertex& vertex : std::span(_vertices).subspan(piece.firstVertex)) {
            piece.min = glm::min(piece.min, Vector2(vertex.position));
            piece.max = glm::max(piece.max, Vector2(vertex.position));
            if (withChannels) {
                // One entry goes in for each vertex, in the same order, because draw cuts both
                // arrays with the same range.
                _channels.push_back({Vector4(vertex.uv, 0, 0), extra[0], extra[1], extra[2]});
            }
        }
    }
}

void SkeletonMesh::addRegion(const RegionAttachment& region, const BoneFrame& frame, Color32 color) {
    for (std::size_t i = 0; i < region.corners.size(); ++i) {
        _vertices.push_back({Vector3(frame.point(region.corners[i]), 0), region.textureCoordinates[i], color});
    }
    // The corners must run around the outline, as both triangles share the diagonal from corner 0
    // to corner 2. No offset is added for vertices of earlier pieces.
    _indices.insert(_indices.end(), {0, 1, 2, 0, 2, 3});
}

void SkeletonMesh::addMesh(const MeshAttachment& mesh, std::span<const BoneFrame> frames, Color32 color) {
    const MeshGeometry& geometry = mesh.geometry();
    for (std::size_t i = 0; i < geometry.vertices.size(); ++i) {
        Vector2 position(0, 0);
        for (const MeshGeometry::Influence& influence : geometry.vertices[i]) {
            // Each influence holds the vertex's position in the space of its own bone. With
            // weights 0.75 and 0.25, bones that put it at x = 10 and x = 20 give 7.5 + 5 = 12.5.
            // The sum is not divided by the total weight, so the weights have to add up to 1.
            position += frames[influence.bone].point(influence.position) * influence.weight;
        }
        _vertices.push_back({Vector3(position, 0), mesh.textureCoordinates[i], color});
    }
    _indices.insert(_indices.end(), geometry.triangles.begin(), geometry.triangles.end());
}

// Places points by the same rules as addRegion and addMesh, so a change to either belongs here
// too. A mesh ignores `bone`, since its influences name their own bones.
Option<std::vector<Vector2>> SkeletonMesh::cornersOf(const Attachment& attachment, int bone,
                                                     std::span<const BoneFrame> frames) {
    if (attachment.kind() == Attachment::Kind::Point || !static_cast<const PictureAttachment&>(attachment).region) {
        return None;
    }
    std::vector<Vector2> corners;
    if (attachment.kind() == Attachment::Kind::Region) {
        for (const Vector2& corner : static_cast<const RegionAttachment&>(attachment).corners) {
            corners.push_back(frames[bone].point(corner));
        }
        return corners;
    }
    for (const std::vector<MeshGeometry::Influence>& vertex :
         static_cast<const MeshAttachment&>(attachment).geometry().vertices) {
        Vector2 position(0, 0);
        for (const MeshGeometry::Influence& influence : vertex) {
            position += frames[influence.bone].point(influence.position) * influence.weight;
        }
        corners.push_back(position);
    }
    return corners;
}

// Both binary searches need the pieces in ascending slot order, which they have as long as the
// draw order goes by slot index. With pieces for slots 1, 4 and 6, the range from 2 to 6 gives
// only slot 4. The second search starts at the first result, so a range whose end is not above its
// start comes out empty.
std::span<const SkeletonMesh::Piece> SkeletonMesh::piecesOf(Slots slots) const {
    const auto first = std::ranges::lower_bound(_pieces, slots.first, {}, &Piece::slot);
    return {first, std::ranges::lower_bound(first, _pieces.end(), slots.end, {}, &Piece::slot)};
}

Bounds SkeletonMesh::bounds(Slots slots) const {
    const std::span<const Piece> pieces = piecesOf(slots);
    if (pieces.empty()) {
        return {};
    }
    Vector2 min = pieces.front().min;
    Vector2 max = pieces.front().max;
    for (const Piece& piece : pieces) {
        min = glm::min(min, piece.min);
        max = glm::max(max, piece.max);
    }
    return Bounds::fromMinMax(Vector3(min, 0), Vector3(max, 0));
}

void SkeletonMesh::draw(DrawList& list, Slots slots, const Matrix4& localToWorld, const Paint& paint,
                        const Color& shade) const {
    // The matrix's third column is left out because the vertices all have z = 0. With a scale of 2
    // and a shift of 10 along x, the vertex (3, 1) lands at (16, 2, 0).
    const Vector3 right(localToWorld[0]);
    const Vector3 up(localToWorld[1]);
    const Vector3 origin(localToWorld[3]);
    Pooled<std::vector<Vertex>> placed;
    for (const Piece& piece : piecesOf(slots)) {
        const AtlasPage& page = piece.page;
        if (!page.material && !page.texture) {
            continue;
        }
        Paint pagePaint = paint;
        pagePaint.texture = page.texture.get();
        if (page.material) {
            pagePaint.material = page.material.get();
        }

        const std::span<const Vertex> vertices = std::span(_vertices).subspan(piece.firstVertex, piece.vertexCount);
        // Building gives all vertices of a piece one colour, so the first stands for the rest and
        // the shade is applied once. A white shade skips the conversion and keeps the stored
        // colour exactly.
        const Color32 own = vertices.front().color;
        const Color32 color = shade == Color::white() ? own : Color32::from(own.toColor() * shade);
        // Emptied for each piece, since the indices passed along count from that piece's first
        // vertex.
        placed->clear();
        for (const Vertex& vertex : vertices) {
            placed->push_back({origin + right * vertex.position.x + up * vertex.position.y, vertex.uv, color});
        }
        // After a build without channels the array is empty, and cutting the piece's range out of
        // it would run past its end.
        list.addTriangles(pagePaint, *placed, std::span(_indices).subspan(piece.firstIndex, piece.indexCount),
                          _channels.empty() ? channels() : channels().subspan(piece.firstVertex, piece.vertexCount));
    }
}

} // namespace dv::engine
