#pragma once

#include "engine/render/paint.h"
#include "engine/ui/ui_rect.h"

namespace dv::engine {

class Camera;
class Canvas;
class DrawList;
class Material;

/// Something that a canvas draws in its object's rectangle, and that a finger can hit.
///
/// A kind of graphic supplies `draw`, or derives from `MeshGraphic`. If it overrides `onWake` it calls this one too.
class Graphic : public UiComponent {
public:
    static void describe(TypeBuilder<Graphic>& type);

    const Color& color() const { return _color; }
    void setColor(const Color& color) { _color = color; }
    void setAlpha(float alpha) { _color.a = alpha; }
    /// A second colour that multiplies the first, with which a button shows that it is pressed.
    const Color& tint() const { return _tint; }
    void setTint(const Color& tint) { _tint = tint; }

    /// Empty for the default material.
    const Handle<Material>& material() const { return _material; }
    void setMaterial(Handle<Material> material) { _material = material; }

    /// Whether ray casters see it.
    bool isTouchTarget() const { return _touchTarget; }
    void setTouchTarget(bool isTarget) { _touchTarget = isTarget; }

    /// The nearest canvas, or null.
    Canvas* canvas() const;

    /// Whether a screen point hits it: by default, anywhere in its rectangle and its touch margin. The ray caster has
    /// already dealt with masks and canvas groups. `camera` is null on an overlay.
    virtual bool hitTest(Vector2 screenPoint, const Camera* camera) const;

    /// Adds its triangles, with their colours multiplied by `shade`. It must not change the scene.
    virtual void draw(DrawList& list, const Color& shade) const = 0;

protected:
    void onWake() override;

    Paint paint(const Texture* texture = nullptr) const;

private:
    Color _color = Color::white();
    Handle<Material> _material;
    bool _touchTarget = true;
    /// How far beyond its rectangle it can be touched.
    float _touchMargin = 0;

    Color _tint = Color::white();
};

/// Takes touches in its rectangle and draws nothing.
class TouchArea final : public Graphic {
public:
    static void describe(TypeBuilder<TouchArea>& type);

    void draw(DrawList&, const Color&) const override {}
};

/// Triangles in the space of a graphic's rectangle.
struct GraphicMesh {
    std::vector<Vertex> vertices;
    /// Three for each triangle.
    std::vector<int> indices;
    /// Null for plain colours.
    const Texture* texture = nullptr;

    void addVertex(Vector2 position, const Color& color, Vector2 uv = {});
    void addTriangle(int a, int b, int c);
    /// Makes a polygon of the last `count` vertices, as a fan from the first of them.
    void closePolygon(int count);
};

/// The base of custom graphics, which make their own triangles.
class MeshGraphic : public Graphic {
public:
    /// Fills an empty mesh, whenever the graphic is drawn. Using `color()` is up to it.
    virtual void buildMesh(GraphicMesh& mesh) const = 0;

    void draw(DrawList& list, const Color& shade) const override;
};

} // namespace dv::engine
