/*
 * Builds a flat ribbon of triangles along a list of points and either draws it or bakes it into a
 * mesh. `buildRibbon` serves both: it drops repeated points, measures the path, and lays four
 * vertices across each remaining point, joined by three strips per segment. `draw` passes world
 * points and a feather one pixel wide for soft edges, `bake` the points as stored and no feather.
 * Bounds come from the points and widths, without building the ribbon.
 */
#include "engine/render/line_renderer.h"

#include "core/types/type_builder.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"
#include "engine/scene/transform.h"

namespace dv::engine {
namespace {

/// How many half-widths the tip of a sharp corner may reach out.
constexpr float MITRE_LIMIT = 3;
/// Each point has a clear and a solid vertex on either side.
constexpr int VERTICES_PER_POINT = 4;

// The unit normal to the left of the way between the points, in x and y alone: heading (1, 0)
// gives (0, 1). Callers count on zero for points that differ in z at most.
Vector2 leftOf(Vector3 from, Vector3 to) {
    const Vector2 direction = Normalized(Vector2(to - from));
    return {-direction.y, direction.x};
}

/// The offset, for a half-width of one, at which the edges of two neighbouring segments meet.
Vector2 mitre(Vector2 before, Vector2 after) {
    const Vector2 middle = Normalized(before + after);
    if (middle == Vector2()) {
        return before;
    }
    // Dividing by the cosine of half the turn keeps the width even: normals (0, 1) and (-1, 0)
    // give (-1, 1). At an open end one normal is zero, and the larger dot product picks the other.
    return middle / std::max({glm::dot(middle, before), glm::dot(middle, after), 1 / MITRE_LIMIT});
}

} // namespace

struct LineRenderer::Ribbon {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

void LineRenderer::describe(TypeBuilder<LineRenderer>& type) {
    type.base<Renderer>();
    type.field("_points", &LineRenderer::_points);
    type.field("_inWorldSpace", &LineRenderer::_inWorldSpace);
    type.field("_loop", &LineRenderer::_loop);
    type.field("_startWidth", &LineRenderer::_startWidth);
    type.field("_endWidth", &LineRenderer::_endWidth);
    type.field("_startColor", &LineRenderer::_startColor);
    type.field("_endColor", &LineRenderer::_endColor);
}

std::vector<Vector3> LineRenderer::worldPoints() const {
    std::vector<Vector3> points = _points;
    if (!_inWorldSpace) {
        for (Vector3& point : points) {
            point = Vector3(transform().localToWorld() * Vector4(point, 1));
        }
    }
    return points;
}

LineRenderer::Ribbon LineRenderer::buildRibbon(std::span<const Vector3> points, float feather) const {
    std::vector<Vector3> path;
    const auto extend = [&path](Vector3 point) {
        if (path.empty() || leftOf(path.back(), point) != Vector2()) {
            path.push_back(point);
        }
    };
    std::ranges::for_each(points, extend);
    const bool closed = _loop && path.size() > 2;
    if (closed) {
        // Repeats the first point as the last, so that the seam has vertices with `along` at 0 and
        // at 1. A list that already ends where it starts gains nothing.
        extend(path.front());
    }
    if (path.size() < 2) {
        return {};
    }

    // Running lengths in x and y. Neighbours in `path` differ there, so the last is above zero and
    // can be divided by.
    std::vector<float> distances(path.size());
    for (std::size_t i = 1; i < path.size(); ++i) {
        distances[i] = distances[i - 1] + glm::length(Vector2(path[i] - path[i - 1]));
    }

    Ribbon ribbon;
    const std::size_t last = path.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        // A closed path holds its first point twice, so the wrap skips the copy: for A, B, C, A,
        // the point before the first is C and the one after the last is B.
        const Vector3 previous = i > 0 ? path[i - 1] : path[closed ? last - 1 : 0];
        const Vector3 next = i < last ? path[i + 1] : path[closed ? 1 : last];
        const Vector3 side(mitre(leftOf(previous, path[i]), leftOf(path[i], next)), 0);

        const float along = distances[i] / distances[last];
        const float width = std::abs(Lerp(_startWidth, endWidth(), along));
        Color color = Lerp(_startColor, endColor(), along);
        // A line thinner than a pixel is drawn a pixel wide and fainter.
        if (width < feather) {
            color.a *= width / feather;
        }
        // The fade straddles the true edge: width 0.1 with feather 0.02 gives 0.04 and 0.06,
        // around the half-width 0.05.
        const float inner = std::max(width - feather, 0.f) / 2;
        const float outer = inner + feather;
        const Color32 solid = Color32::from(color);
        const Color32 clear = Color32::from(color.withAlpha(0));
        ribbon.vertices.insert(ribbon.vertices.end(), {{path[i] - side * outer, {along, 0}, clear},
                                                       {path[i] - side * inner, {along, 0}, solid},
                                                       {path[i] + side * inner, {along, 1}, solid},
                                                       {path[i] + side * outer, {along, 1}, clear}});
    }
    for (int segment = 0; segment < static_cast<int>(last); ++segment) {
        for (int strip = 0; strip < VERTICES_PER_POINT - 1; ++strip) {
            // Segment 1, strip 2: `here` is 6 and `there` 10, giving triangles 6, 10, 11 and 6,
            // 11, 7.
            const int here = segment * VERTICES_PER_POINT + strip;
            const int there = here + VERTICES_PER_POINT;
            ribbon.indices.insert(ribbon.indices.end(), {here, there, there + 1, here, there + 1, here + 1});
        }
    }
    return ribbon;
}

void LineRenderer::bake(Mesh& mesh) const {
    // With no feather the outer strips have no area, which leaves hard edges.
    const Ribbon ribbon = buildRibbon(_points, 0);
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    for (const Vertex& vertex : ribbon.vertices) {
        positions.push_back(vertex.position);
        uvs.push_back(vertex.uv);
        colors.push_back(vertex.color);
    }
    mesh.clear();
    mesh.setPositions(positions);
    mesh.setChannel(0, uvs);
    mesh.setColors(colors);
    mesh.setTriangles(ribbon.indices);
}

Bounds LineRenderer::boundsAround(std::span<const Vector3> points) const {
    // Starting from the first point keeps the origin out of a box that does not reach it.
    Bounds bounds{points.empty() ? Vector3() : points.front()};
    for (const Vector3& point : points) {
        bounds.enclose(point);
    }
    const float reach = std::max(std::abs(_startWidth), std::abs(endWidth())) / 2;
    bounds.extents += Vector3(reach, reach, 0);
    return bounds;
}

Bounds LineRenderer::localBounds() const {
    return _inWorldSpace ? transformBounds(transform().worldToLocal(), bounds()) : boundsAround(_points);
}

Bounds LineRenderer::bounds() const {
    return boundsAround(worldPoints());
}

void LineRenderer::draw(DrawList& list) {
    const Ribbon ribbon = buildRibbon(worldPoints(), 1 / list.view().pixelsPerUnit);
    list.addTriangles(paint(), ribbon.vertices, ribbon.indices);
}

} // namespace dv::engine
