#pragma once

#include "core/types/type_fwd.h"
#include "game/forward.h"

namespace dv::engine {
class Mesh;
}

namespace dv::game {

/// A shape given by corner objects, and how it becomes a mesh. The x of the second coordinate channel divides the
/// first.
class IMeshType : public Object {
public:
    /// In the space of `parent`. Empty, usually after a log, when the corners make no such shape.
    virtual Owned<Mesh> CreateMesh(const Transform& parent) const = 0;
    virtual std::vector<Handle<Transform>> vertices() const = 0;
};

class QuadMeshType final : public IMeshType {
public:
    enum class Mapping {
        /// The whole texture, as if seen in perspective.
        Skew = 0,
        /// The whole texture, stretched over each triangle.
        Affine = 1,
        /// The piece of the texture that the quad covers.
        Clip = 2,
    };

    static void describe(TypeBuilder<QuadMeshType>& type);

    QuadMeshType() = default;
    /// For tools: names the corners and puts them in order.
    QuadMeshType(Transform& bottomLeft, Transform& bottomRight, Transform& topRight, Transform& topLeft);
    /// For tools: makes the corners of a square of side 2 below `parent`.
    explicit QuadMeshType(Transform& parent);

    Owned<Mesh> CreateMesh(const Transform& parent) const override;
    std::vector<Handle<Transform>> vertices() const override {
        return {_bottomLeft, _bottomRight, _topRight, _topLeft};
    }

private:
    Mapping _textureMapping = Mapping::Clip;
    Handle<Transform> _bottomLeft;
    Handle<Transform> _bottomRight;
    Handle<Transform> _topRight;
    Handle<Transform> _topLeft;
};

/// Any simple polygon, with the texture stretched over the box around it.
class PolygonMeshType final : public IMeshType {
public:
    static void describe(TypeBuilder<PolygonMeshType>& type);

    explicit PolygonMeshType(std::vector<Handle<Transform>> vertices = {}) : _vertices(std::move(vertices)) {}

    Owned<Mesh> CreateMesh(const Transform& parent) const override;
    std::vector<Handle<Transform>> vertices() const override { return _vertices; }

    /// For tools: makes the corners those of the bare objects below `parent`. True if that changed them.
    bool UpdateVertexArrayIfNeeded(const Transform& parent);

private:
    std::vector<Handle<Transform>> _vertices;
    Option<std::vector<Handle<Transform>>> _verticesCached;
};

} // namespace dv::game
