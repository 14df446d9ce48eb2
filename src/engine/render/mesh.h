#pragma once

#include "core/math/rect.h"
#include "core/objects/owned.h"
#include "engine/assets/asset.h"
#include "engine/render/image.h"

#include <array>
#include <span>
#include <vector>

namespace dv::engine {

class AssetFile;

/// Triangles, most often built at run time. Vertex data may be set in any order: a vertex without a colour is white,
/// one without coordinates has zeros, and a submesh that names a missing vertex is not drawn. Both faces are drawn.
class Mesh : public Asset {
public:
    static constexpr std::size_t CHANNEL_COUNT = 4;

    /// Reads a ".mesh.json" file. Throws when it is malformed.
    static Owned<Mesh> load(const AssetFile& file);

    /// Removes all vertices and triangles.
    void clear();

    std::size_t vertexCount() const { return _positions.size(); }
    std::span<const Vector3> positions() const { return _positions; }
    void setPositions(std::span<const Vector3> positions);

    std::span<const Color32> colors() const { return _colors; }
    void setColors(std::span<const Color32> colors);
    void setColors(std::span<const Color> colors);

    /// Coordinate channels reach the shader bit for bit. The x and y of channel 0 are the texture coordinates.
    std::span<const Vector4> channel(std::size_t index) const { return _channels.at(index); }
    void setChannel(std::size_t index, std::span<const Vector4> values);
    void setChannel(std::size_t index, std::span<const Vector2> values);

    /// Each submesh is drawn with the renderer's material of the same index, in order.
    std::size_t submeshCount() const { return _submeshes.size(); }
    void setSubmeshCount(std::size_t count) { _submeshes.resize(count); }
    std::span<const int> triangles(std::size_t submesh = 0) const;
    /// Three vertex indices for each triangle. Adds submeshes as needed.
    void setTriangles(std::span<const int> indices, std::size_t submesh = 0);
    /// Whether every triangle of the submesh has its vertices.
    bool isDrawable(std::size_t submesh) const;

    /// The box around the positions.
    const Bounds& bounds() const { return _bounds; }

private:
    struct Submesh {
        std::vector<int> indices;
        std::size_t verticesNeeded = 0;
    };

    std::vector<Vector3> _positions;
    std::vector<Color32> _colors;
    std::array<std::vector<Vector4>, CHANNEL_COUNT> _channels;
    std::vector<Submesh> _submeshes;
    Bounds _bounds;
};

} // namespace dv::engine
