/*
 * A graphic answers hit tests in its own rectangle's space and leaves the drawing to its
 * subclasses. Mesh graphics collect vertices and indices in that same space, in a fresh mesh for
 * each draw, which then moves them through the object's transform and multiplies in the shade
 * before handing them to the draw list.
 */
#include "engine/ui/graphic.h"

#include "core/types/type_builder.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"

namespace dv::engine {

void Graphic::describe(TypeBuilder<Graphic>& type) {
    type.base<Component>();
    type.field("color", &Graphic::_color);
    type.field("material", &Graphic::_material);
    type.field("touchTarget", &Graphic::_touchTarget);
    type.field("touchMargin", &Graphic::_touchMargin);
}

Canvas* Graphic::canvas() const {
    return Canvas::around(sceneObject());
}

bool Graphic::hitTest(Vector2 screenPoint, const Camera* camera) const {
    const Option<Vector2> local = uiRect().screenToLocal(screenPoint, camera);
    const Rect area = uiRect().rect();
    // The margin counts on both sides: 10 makes a 100 by 40 rectangle respond over 120 by 60. A
    // point that has no local position misses.
    return local && Rect::fromCenter(area.center(), area.size() + 2 * _touchMargin).contains(*local);
}

void Graphic::onWake() {
    uiRect();
}

Paint Graphic::paint(const Texture* texture) const {
    return {.texture = texture, .material = _material.get()};
}

void TouchArea::describe(TypeBuilder<TouchArea>& type) {
    type.base<Graphic>();
}

void GraphicMesh::addVertex(Vector2 position, const Color& color, Vector2 uv) {
    vertices.push_back({Vector3(position, 0), uv, Color32::from(color)});
}

void GraphicMesh::addTriangle(int a, int b, int c) {
    indices.insert(indices.end(), {a, b, c});
}

// The corners must already be added, in order around a convex outline. With ten vertices and a
// count of 4 the triangles are 6-7-8 and 6-8-9; a count below 3 adds none.
void GraphicMesh::closePolygon(int count) {
    const int first = static_cast<int>(vertices.size()) - count;
    for (int corner = 2; corner < count; ++corner) {
        addTriangle(first, first + corner - 1, first + corner);
    }
}

void MeshGraphic::draw(DrawList& list, const Color& shade) const {
    GraphicMesh mesh;
    buildMesh(mesh);
    if (mesh.indices.empty()) {
        return;
    }
    for (Vertex& vertex : mesh.vertices) {
        vertex.position = transform().transformPoint(vertex.position);
        vertex.color = Color32::from(vertex.color.toColor() * shade);
    }
    list.addTriangles(paint(mesh.texture), mesh.vertices, mesh.indices);
}

} // namespace dv::engine
