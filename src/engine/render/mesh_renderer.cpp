/*
 * Draws the submeshes of a mesh, each with the paint of its index, and tells whether the mesh
 * covers a point. `drawMesh` moves vertices to world space and adds them to the draw list.
 * `hidesAt` works the other way, bringing the point into local space and testing the triangles'
 * colours and texture there; `prepareHiding` readies the textures that it would sample.
 */
#include "engine/render/mesh_renderer.h"

#include "core/math/triangle.h"
#include "core/types/type_builder.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"

namespace dv::engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
    type.base<Renderer>();
    type.field("_mesh", &MeshRenderer::_mesh).shortForm();
}

Bounds MeshRenderer::localBounds() const {
    return _mesh ? _mesh->bounds() : Bounds();
}

bool MeshRenderer::hidesAt(Vector2 worldPoint) const {
    if (!_mesh) {
        return false;
    }
    // The test below uses x and y alone; the 1 makes the translation count.
    const Vector2 at(transform().worldToLocal() * Vector4(worldPoint, 0, 1));
    const std::span<const Vector3> positions = _mesh->positions();
    const std::span<const Color32> colors = _mesh->colors();
    const std::span<const Vector4> uvs = _mesh->channel(0);
    for (std::size_t submesh = 0; submesh < _mesh->submeshCount(); ++submesh) {
        // Past this, each index names an existing position, so `positions` needs no check below,
        // unlike the colours and coordinates.
        if (!_mesh->isDrawable(submesh)) {
            continue;
        }
        const Paint look = paint(submesh);
        const Material& material = look.material ? *look.material : renderSystem().defaultMaterial();
        const bool painted = material.shader().readsChannels();
        const Handle<Texture> texture = material.texture();
        // A submesh with neither hides nothing, whatever its triangles cover.
        if (!painted && !texture) {
            continue;
        }
        const std::span<const int> indices = _mesh->triangles(submesh);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const std::array corners{indices[i], indices[i + 1], indices[i + 2]};
            const Vector2 weights = TriangleWeights(Vector2(positions[corners[0]]), Vector2(positions[corners[1]]),
                                                    Vector2(positions[corners[2]]), at);
            if (!IsWithinTriangle(weights)) {
                continue;
            }
            // The weight of the first corner is what these two leave over.
            const float toB = weights.x;
            const float toC = weights.y;
            // Blends a value over the triangle: alphas 1, 0, 1 with weights 0.25 and 0.5 give 1 -
            // 0.25 + 0 = 0.75.
            const auto along = [&](auto value) {
                return value(corners[0]) + (value(corners[1]) - value(corners[0])) * toB +
                       (value(corners[2]) - value(corners[0])) * toC;
            };
            // `std::cmp_less` compares the signed index with the unsigned size by value. A corner
            // without a colour counts as opaque, as in `drawMesh`.
            const float alpha = along(
                [&](int corner) { return std::cmp_less(corner, colors.size()) ? colors[corner].a / 255.f : 1.f; });
            // Goes on rather than returning, since another triangle may cover the same point.
            if (alpha < SOLID_ALPHA) {
                continue;
            }
            if (painted) {
                return true;
            }
            const Vector2 uv = along(
                [&](int corner) { return std::cmp_less(corner, uvs.size()) ? Vector2(uvs[corner]) : Vector2(0); });
            if (texture->isSolidAt(uv)) {
                return true;
            }
        }
    }
    return false;
}

void MeshRenderer::prepareHiding() {
    // The null test sits in the loop condition, so without a mesh nothing runs.
    for (std::size_t submesh = 0; _mesh && submesh < _mesh->submeshCount(); ++submesh) {
        if (!_mesh->isDrawable(submesh)) {
            continue;
        }
        const Paint look = paint(submesh);
        const Material& material = look.material ? *look.material : renderSystem().defaultMaterial();
        // A mesh painted by the channels hides by its triangles alone, and reads no page.
        if (const Handle<Texture> texture = material.texture(); texture && !material.shader().readsChannels()) {
            texture->prepareSeenMap();
        }
    }
}

void MeshRenderer::draw(DrawList& list) {
    for (std::size_t submesh = 0; _mesh && submesh < _mesh->submeshCount(); ++submesh) {
        drawMesh(list, *_mesh, submesh, transform().localToWorld(), paint(submesh));
    }
}

void drawMesh(DrawList& list, const Mesh& mesh, std::size_t submesh, const Matrix4& localToWorld, const Paint& paint) {
    // Also rules out an empty list, on which `std::ranges::minmax` is undefined.
    if (!mesh.isDrawable(submesh)) {
        return;
    }
    // Only the stretch of vertices that this submesh uses is transformed.
    const auto [first, last] = std::ranges::minmax(mesh.triangles(submesh));
    // Indices 7, 5, 9 become 2, 0, 4, matching the five vertices 5 to 9 copied below.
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

    // Stays empty unless the shader reads it.
    std::vector<VertexChannels> channels;
    if (paint.material && paint.material->shader().readsChannels()) {
        channels.resize(vertices.size());
        for (std::size_t channel = 0; channel < Mesh::CHANNEL_COUNT; ++channel) {
            const std::span<const Vector4> values = mesh.channel(channel);
            // Shifted by `first` like the vertices. A channel shorter than the mesh leaves the
            // rest as `resize` made them.
            for (std::size_t i = 0; i < channels.size() && first + i < values.size(); ++i) {
                channels[i][channel] = values[first + i];
            }
        }
    }
    list.addTriangles(paint, vertices, indices, channels);
}

} // namespace dv::engine
