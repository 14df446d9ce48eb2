#include "engine/render/mesh_renderer.h"

#include "core/types/type_builder.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
    type.base<Renderer>();
    type.field("_mesh", &MeshRenderer::_mesh).shortForm();
}

Bounds MeshRenderer::localBounds() const {
    return _mesh ? _mesh->bounds() : Bounds();
}

void MeshRenderer::draw(DrawList& list) {
    for (std::size_t submesh = 0; _mesh && submesh < _mesh->submeshCount(); ++submesh) {
        drawMesh(list, *_mesh, submesh, transform().localToWorld(), paint(submesh));
    }
}

void drawMesh(DrawList& list, const Mesh& mesh, std::size_t submesh, const Matrix4& localToWorld, const Paint& paint) {
    if (!mesh.isDrawable(submesh)) {
        return;
    }
    // Only the stretch of vertices that this submesh uses is transformed.
    const auto [first, last] = std::ranges::minmax(mesh.triangles(submesh));
    std::vector<int> indices(mesh.triangles(submesh).begin(), mesh.triangles(submesh).end());
    for (int& index : indices) {
        index -= first;
    }

    const std::span<const Color32> colors = mesh.colors();
    const std::span<const Vector4> uvs = mesh.channel(0);
    std::vector<Vertex> vertices;
    vertices.reserve(last - first + 1);
    for (std::size_t i = first; std::cmp_less_equal(i, last); ++i) {
        vertices.push_back({Vector3(localToWorld * Vector4(mesh.positions()[i], 1)),
                            i < uvs.size() ? Vector2(uvs[i]) : Vector2(),
                            i < colors.size() ? colors[i] : OPAQUE_WHITE});
    }

    std::vector<VertexChannels> channels;
    if (paint.material && paint.material->shader().readsChannels()) {
        channels.resize(vertices.size());
        for (std::size_t channel = 0; channel < Mesh::CHANNEL_COUNT; ++channel) {
            const std::span<const Vector4> values = mesh.channel(channel);
            for (std::size_t i = 0; i < channels.size() && first + i < values.size(); ++i) {
                channels[i][channel] = values[first + i];
            }
        }
    }
    list.addTriangles(paint, vertices, indices, channels);
}

} // namespace dv::engine
