#pragma once

#include "engine/render/renderer.h"

namespace dv::engine {

class Mesh;

/// Shows a mesh, which it does not own. The whole mesh takes the depth of its centre; within it, triangles are drawn in
/// their order.
class MeshRenderer : public Renderer {
public:
    static void describe(TypeBuilder<MeshRenderer>& type);

    const Handle<Mesh>& mesh() const { return _mesh; }
    void setMesh(Handle<Mesh> mesh) { _mesh = mesh; }

    Bounds localBounds() const override;
    void draw(DrawList& list) override;
    /// Within its triangles, where their colour is all but opaque: where its texture is, or everywhere in them when
    /// the shader finds its picture by the channels, as a paint chosen for a cloth does, since such triangles are laid
    /// over what the paint covers. Without either, a plain colour, such as a shade laid over a room, hides nothing.
    bool hidesAt(Vector2 worldPoint) const override;
    void prepareHiding() override;

private:
    Handle<Mesh> _mesh;
};

/// Adds one submesh, for whatever shows a mesh without a `MeshRenderer`.
void drawMesh(DrawList& list, const Mesh& mesh, std::size_t submesh, const Matrix4& localToWorld, const Paint& paint);

} // namespace dv::engine
