/*
 * Turns corner objects into meshes in the space of a parent transform: a quad with one of three
 * texture mappings, or a polygon cut into triangles. Both shapes read where the corners stand when
 * CreateMesh runs, work out texture coordinates and their divisors, and pass the arrays to
 * makeMesh. A shape that cannot be made gives an empty result, which the caller has to check. The
 * remaining code serves tools that name, create or collect the corners.
 */
#include "game/polygons/mesh_types.h"

#include "core/collections/sequences.h"
#include "core/geometry/triangulation.h"
#include "core/types/type_builder.h"
#include "engine/render/mesh.h"
#include "engine/scene/transform.h"

namespace dv::game {
namespace {

// Positive when `b` points counter-clockwise of `a`, and zero when the two are parallel.
float cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

Owned<Mesh> makeMesh(std::span<const Vector3> positions, std::span<const int> triangles,
                     std::span<const Vector2> coordinates, std::span<const Vector2> divisors) {
    auto mesh = makeOwned<Mesh>();
    mesh->setPositions(positions);
    mesh->setTriangles(triangles);
    mesh->setChannel(0, coordinates);
    mesh->setChannel(1, divisors);
    return mesh;
}

/// What each corner's coordinates are scaled by for perspective. None unless the diagonals cross inside the quad.
Option<std::array<float, 4>> perspectiveWeights(std::span<const Vector3> corners) {
    // Solves corners[0] + s * rising = corners[1] + t * falling for the point where the diagonals
    // meet. With corners (0, 0), (4, 0), (3, 2), (1, 2), c is 12 and both s and t are 2/3, so the
    // weights are 3, 3, 1.5 and 1.5: the long edge weighs twice the short one.
    const Vector2 rising(corners[2] - corners[0]);
    const Vector2 falling(corners[3] - corners[1]);
    const Vector2 base(corners[0] - corners[1]);
    const float c = cross(rising, falling);
    if (c == 0) {
        return None;
    }
    const float t = cross(rising, base) / c;
    const float s = cross(falling, base) / c;
    // The strict bounds also keep the four divisions finite, as a crossing on a corner would make
    // a divisor 0.
    if (t > 0 && t < 1 && s > 0 && s < 1) {
        return Some(std::array{1 / (1 - s), 1 / (1 - t), 1 / s, 1 / t});
    }
    return None;
}

Transform& addCorner(Transform& parent, std::string name, float x, float y) {
    Transform& corner = parent.sceneObject().createChild(std::move(name)).transform();
    corner.setLocalPosition({x, y, 0});
    return corner;
}

} // namespace

void QuadMeshType::describe(TypeBuilder<QuadMeshType>& type) {
    type.field("_textureMapping", &QuadMeshType::_textureMapping);
    type.field("_bottomLeft", &QuadMeshType::_bottomLeft).notNull();
    type.field("_bottomRight", &QuadMeshType::_bottomRight).notNull();
    type.field("_topRight", &QuadMeshType::_topRight).notNull();
    type.field("_topLeft", &QuadMeshType::_topLeft).notNull();
}

QuadMeshType::QuadMeshType(Transform& bottomLeft, Transform& bottomRight, Transform& topRight, Transform& topLeft)
    : _bottomLeft(bottomLeft), _bottomRight(bottomRight), _topRight(topRight), _topLeft(topLeft) {
    // Must keep the order of vertices(), because one index picks both the sibling position and the
    // name.
    constexpr std::array NAMES{"bottomLeft", "bottomRight", "topRight", "topLeft"};
    int index = 0;
    for (const Handle<Transform>& corner : vertices()) {
        corner->sceneObject().setSiblingIndex(index);
        corner->sceneObject().setName(NAMES[index++]);
    }
}

QuadMeshType::QuadMeshType(Transform& parent) {
    _topLeft = addCorner(parent, "topLeft", -1, 1);
    _topRight = addCorner(parent, "topRight", 1, 1);
    _bottomRight = addCorner(parent, "bottomRight", 1, -1);
    _bottomLeft = addCorner(parent, "bottomLeft", -1, -1);
}

Owned<Mesh> QuadMeshType::CreateMesh(const Transform& parent) const {
    const std::vector<Vector3> corners = ToVector(
        vertices(), [&](const Handle<Transform>& corner) { return parent.inverseTransformPoint(corner->position()); });
    std::vector<Vector2> coordinates{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Vector2> divisors(4, {1, 0});
    if (_textureMapping == Mapping::Clip) {
        coordinates = ToVector(corners, [](Vector3 corner) { return Vector2(corner); });
    } else if (_textureMapping == Mapping::Skew) {
        const auto weights = perspectiveWeights(corners);
        if (!weights) {
            Log::Error("SKEW: Shape must be convex and triangle vertices must be clockwise.");
            return {};
        }
        // Coordinates and divisor take the same weight, so the quotient at a corner is unchanged:
        // (1, 1) with weight 1.5 becomes (1.5, 1.5) over 1.5. Between corners the two are
        // interpolated separately, which bends the texture into perspective.
        for (std::size_t i = 0; i < 4; ++i) {
            coordinates[i] *= (*weights)[i];
            divisors[i].x = (*weights)[i];
        }
    }
    // Both triangles share the diagonal from corner 0 to corner 2, and run clockwise when the
    // corners run counter-clockwise.
    return makeMesh(corners, std::array{0, 2, 1, 0, 3, 2}, coordinates, divisors);
}

void PolygonMeshType::describe(TypeBuilder<PolygonMeshType>& type) {
    type.field("_vertices", &PolygonMeshType::_vertices).notNull();
}

Owned<Mesh> PolygonMeshType::CreateMesh(const Transform& parent) const {
    constexpr float SAME_CORNER = 0.001f;
    std::vector<Vector2> points;
    Option<Vector2> previous;
    for (const Handle<Transform>& corner : _vertices) {
        const Vector2 point(parent.inverseTransformPoint(corner->position()));
        // A corner is dropped when both axes are within 0.001 of the one before it: after (1, 1),
        // (1.0005, 1) goes and (1.002, 1) stays.
        if (!previous || std::abs(point.x - previous->x) >= SAME_CORNER ||
            std::abs(point.y - previous->y) >= SAME_CORNER) {
            points.push_back(point);
        }
        previous = point;
    }

    const std::vector<int> cut = Triangulate(points);
    std::vector<Vector3> positions;
    for (std::size_t first = 0; first + 2 < cut.size(); first += 3) {
        const Vector2 a = points[cut[first]];
        Vector2 b = points[cut[first + 1]];
        Vector2 c = points[cut[first + 2]];
        // Twice the signed area. For (0, 0), (1, 0), (0, 1) it is 1, which means
        // counter-clockwise, so the last two are swapped to make the triangle clockwise. At 0 the
        // triangle has no area and is left out.
        const float turn = cross(b - a, c - a);
        if (turn > 0) {
            std::swap(b, c);
        }
        if (turn != 0) {
            positions.insert(positions.end(), {Vector3(a, 0), Vector3(b, 0), Vector3(c, 0)});
        }
    }
    if (positions.empty()) {
        return {};
    }

    // At least one triangle with an area is left here, so the box has width and height, and the
    // division by its size below is not by 0. In a box from (2, 1) to (6, 3), the point (3, 2)
    // gets (0.25, 0.5).
    Vector2 low(positions[0]);
    Vector2 high = low;
    for (const Vector3& position : positions) {
        low = glm::min(low, Vector2(position));
        high = glm::max(high, Vector2(position));
    }
    std::vector<int> triangles(positions.size());
    std::iota(triangles.begin(), triangles.end(), 0);
    return makeMesh(positions, triangles,
                    ToVector(positions, [&](Vector3 position) { return (Vector2(position) - low) / (high - low); }),
                    std::vector<Vector2>(positions.size(), {1, 0}));
}

bool PolygonMeshType::UpdateVertexArrayIfNeeded(const Transform& parent) {
    if (!_verticesCached) {
        _verticesCached = std::vector<Handle<Transform>>();
        for (Transform* transform : parent.sceneObject().componentsInChildren<Transform>()) {
            // A count of 1 means that the object has nothing but its Transform.
            if (transform->sceneObject().allComponents().size() == 1) {
                _verticesCached->emplace_back(transform);
            }
        }
    }
    const std::vector<Handle<Transform>>& found = *_verticesCached;
    const std::string& mesh = parent.sceneObject().name();

    if (_vertices.size() != found.size()) {
        // Empty handles go, and newly found corners join at the end. From [A, null, C] and found
        // [A, B, C, D] comes [A, C, B, D], a net gain of 1. The next call then sees equal sizes in
        // another order, and takes over the found list.
        std::vector<Handle<Transform>> merged = _vertices;
        std::erase_if(merged, [](const Handle<Transform>& corner) { return !corner; });
        std::ranges::copy_if(found, std::back_inserter(merged),
                             [&](const Handle<Transform>& corner) { return !Contains(_vertices, corner); });
        if (const auto gained = std::ssize(merged) - std::ssize(_vertices); gained != 0) {
            Log::Debug(format("{} {} {} in mesh {}", gained < 0 ? "Removed" : "Added", std::abs(gained),
                              std::abs(gained) == 1 ? "vertex" : "vertices", mesh));
            _vertices = std::move(merged);
            return true;
        }
    }
    const auto nameOf = [](const Handle<Transform>& corner) { return corner ? corner->sceneObject().name() : "null"; };
    // Runs from the last shared index down to 0, and not at all when either list is empty.
    for (std::size_t i = std::min(_vertices.size(), found.size()); i-- > 0;) {
        if (_vertices[i] != found[i]) {
            Log::Debug(
                format("Vertex order changed: {} != {} in mesh {}", nameOf(_vertices[i]), nameOf(found[i]), mesh));
            _vertices = found;
            return true;
        }
    }
    return false;
}

} // namespace dv::game
