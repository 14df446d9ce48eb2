/*
 * Draws an outline through a list of vertices with a line renderer on the same object.
 * `SetVertices` stores the list and clears the line, and nothing is drawn until one of the create
 * or set-positions methods runs. These read the world positions afresh, turn them into flat local
 * points and hand them over, so a moved vertex shows only after another such call.
 */
#include "game/polygons/line_renderer_contours.h"

#include "core/collections/sequences.h"
#include "core/types/type_builder.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/transform.h"

namespace dv::game {
namespace {

constexpr float OUTLINE_WIDTH = 0.03f;

Vector2 unit(Vector2 v) {
    const float length = glm::length(v);
    // Two points in the same place have no direction. Zero avoids dividing by nothing and adds no
    // shift.
    return length > 1e-5f ? v / length : Vector2(0);
}

/// For a contour two units wide.
Vector2 inwardShift(std::span<const Vector2> points, std::size_t i, bool loop) {
    const std::size_t count = points.size();
    const Vector2 n = unit(points[(i + 1) % count] - points[i]);
    // Adding `count` before subtracting keeps the unsigned index from wrapping: for i = 0 of 4
    // points it gives 3, the last one.
    const Vector2 p = unit(points[i] - points[(i + count - 1) % count]);
    if (loop) {
        // In a counterclockwise unit square, the corner (0, 0) has n = (1, 0) and p = (0, -1),
        // which gives (1, 1), towards the middle. Clockwise points would be shifted outwards.
        return {-(n.y + p.y), n.x + p.x};
    }
    if (i == 0) {
        // An open end has one neighbour, so it moves along the line as well as sideways: for n =
        // (1, 0) the start shifts by (1, -1), and for p = (1, 0) the end shifts by (-1, -1).
        return {n.x + n.y, n.y - n.x};
    }
    if (i == count - 1) {
        return {p.y - p.x, -p.x - p.y};
    }
    return unit({n.y + p.y, -(n.x + p.x)});
}

} // namespace

void LineRendererContours::describe(TypeBuilder<LineRendererContours>& type) {
    type.base<Component>();
    type.field("_contour", &LineRendererContours::_contour);
    type.field("_vertices", &LineRendererContours::_vertices);
}

// Finds or adds the renderer at first use and keeps it for later calls.
LineRenderer& LineRendererContours::contour() {
    if (!_contour) {
        _contour = sceneObject().ensureComponent<LineRenderer>();
    }
    return *_contour;
}

void LineRendererContours::SetVertices(std::vector<Vertex> vertices) {
    contour().setPointCount(0);
    _vertices = std::move(vertices);
}

std::vector<Vector3> LineRendererContours::worldPositions() const {
    if (_vertices.empty()) {
        Log::Error("LineRendererContours: No vertices set, cannot set positions.", &transform());
    }
    return ToVector(_vertices, [](const Vertex& vertex) {
        // A vertex is either an object, whose position is read now, or a fixed position, which is
        // passed through. The object must still exist at this point.
        return vertex.Fold([](const Handle<Transform>& object) { return object->position(); }, std::identity());
    });
}

void LineRendererContours::CreateLocalContours() {
    contour().setInWorldSpace(false);
    contour().setStartWidth(OUTLINE_WIDTH);
    SetLocalPositions();
}

// Only this object's position is subtracted, so its rotation and scale are not undone as they are
// in `SetLocalPositionsV2`.
void LineRendererContours::SetLocalPositions() {
    std::vector<Vector3> points = ToVector(
        worldPositions(), [&](Vector3 position) { return Vector3(Vector2(position - transform().position()), 0); });
    if (!points.empty()) {
        // Repeating the first point closes the outline: 3 vertices give 4 points.
        points.push_back(points.front());
        contour().setPoints(std::move(points));
    }
}

void LineRendererContours::CreateLocalContoursV2(float startWidth, bool loop, OffsetVertices offsetVertices,
                                                 Vector3 offset) {
    contour().setInWorldSpace(false);
    contour().setStartWidth(startWidth);
    SetLocalPositionsV2(startWidth, loop, offsetVertices, offset);
}

void LineRendererContours::SetLocalPositionsV2(float width, bool loop, OffsetVertices offsetVertices, Vector3 offset) {
    const std::vector<Vector2> local = ToVector(
        worldPositions(), [&](Vector3 position) { return Vector2(transform().inverseTransformPoint(position)); });
    // Leaves the line as it is when there are no vertices, which `worldPositions` has already
    // logged.
    if (local.empty()) {
        return;
    }
    // `inwardShift` is worked out for a width of two, so half the width scales it: at 0.2, a shift
    // of (1, 1) becomes (0.1, 0.1).
    const float reach = offsetVertices == OffsetVertices::OffsetInwards ? width / 2 : 0;
    std::vector<Vector3> points;
    for (std::size_t i = 0; i < local.size(); ++i) {
        // The points are flattened to z = 0 first, so their depth comes from `offset` alone.
        points.push_back(Vector3(local[i] + reach * inwardShift(local, i, loop), 0) + offset);
    }
    if (loop) {
        points.push_back(Vector3(local.front(), 0) + offset);
    }
    contour().setPoints(std::move(points));
}

} // namespace dv::game
