/*
 * Stores vertex data and triangle lists, and loads them from JSON. The setters do not check one
 * another, so they can run in any order; each triangle list remembers how many vertices it needs,
 * and `isDrawable` compares that with the positions present at the time. `load` asks it once,
 * after the last field.
 */
#include "engine/render/mesh.h"

#include "core/types/field_reader.h"
#include "engine/assets/asset_file.h"

namespace dv::engine {

Owned<Mesh> Mesh::load(const AssetFile& file) {
    Owned<Mesh> mesh = makeOwned<Mesh>();
    for (const auto& [key, value] : file.json().members()) {
        if (key == "positions") {
            mesh->setPositions(fromJson<std::vector<Vector3>>(value));
        } else if (key == "uvs") {
            mesh->setChannel(0, fromJson<std::vector<Vector2>>(value));
        } else if (key == "colors") {
            mesh->setColors(fromJson<std::vector<Color>>(value));
        } else if (key == "triangles") {
            mesh->setTriangles(fromJson<std::vector<int>>(value));
        } else {
            throw JsonError(key + ": a mesh has no such field");
        }
    }
    if (!mesh->isDrawable(0)) {
        throw JsonError("triangles: there must be some, and each must name three of the positions");
    }
    return mesh;
}

void Mesh::clear() {
    _positions.clear();
    _colors.clear();
    for (std::vector<Vector4>& channel : _channels) {
        channel.clear();
    }
    _submeshes.clear();
    _bounds = {};
}

// The box is updated here and in `clear` alone. With no positions it is a zero box at the origin.
void Mesh::setPositions(std::span<const Vector3> positions) {
    _positions.assign(positions.begin(), positions.end());
    Vector3 min = _positions.empty() ? Vector3() : _positions.front();
    Vector3 max = min;
    for (const Vector3& position : _positions) {
        min = glm::min(min, position);
        max = glm::max(max, position);
    }
    _bounds = Bounds::fromMinMax(min, max);
}

void Mesh::setColors(std::span<const Color32> colors) {
    _colors.assign(colors.begin(), colors.end());
}

void Mesh::setColors(std::span<const Color> colors) {
    _colors.resize(colors.size());
    std::ranges::transform(colors, _colors.begin(), Color32::from);
}

void Mesh::setChannel(std::size_t index, std::span<const Vector4> values) {
    // `at` throws for an index of `CHANNEL_COUNT` or more.
    _channels.at(index).assign(values.begin(), values.end());
}

void Mesh::setChannel(std::size_t index, std::span<const Vector2> values) {
    std::vector<Vector4>& channel = _channels.at(index);
    channel.resize(values.size());
    std::ranges::transform(values, channel.begin(), [](Vector2 value) { return Vector4(value, 0, 0); });
}

// An unknown submesh gives an empty span, which lets `isDrawable` stop before it indexes
// `_submeshes`.
std::span<const int> Mesh::triangles(std::size_t submesh) const {
    return submesh < _submeshes.size() ? std::span<const int>(_submeshes[submesh].indices) : std::span<const int>();
}

void Mesh::setTriangles(std::span<const int> indices, std::size_t submesh) {
    // Checked before anything changes, so a throw leaves the mesh as it was.
    if (indices.size() % 3 != 0 || std::ranges::any_of(indices, [](int index) { return index < 0; })) {
        throw std::invalid_argument("A mesh needs three vertex indices for each triangle.");
    }
    // Submeshes skipped over stay empty and are not drawable.
    if (submesh >= _submeshes.size()) {
        _submeshes.resize(submesh + 1);
    }
    _submeshes[submesh].indices.assign(indices.begin(), indices.end());
    // Indices 0, 1, 4 need 5 vertices. The cast comes before the addition, so the largest `int`
    // does not overflow.
    _submeshes[submesh].verticesNeeded = indices.empty() ? 0 : static_cast<std::size_t>(std::ranges::max(indices)) + 1;
}

bool Mesh::isDrawable(std::size_t submesh) const {
    return !triangles(submesh).empty() && _submeshes[submesh].verticesNeeded <= _positions.size();
}

} // namespace dv::engine
