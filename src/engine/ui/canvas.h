#pragma once

#include "engine/render/drawable.h"
#include "engine/ui/ui_rect.h"

namespace dv::engine {

enum class CanvasMode {
    /// Covers the screen and is drawn after every camera. Its world coordinates are screen pixels.
    Overlay,
    /// Covers the view of its camera, and is sorted with the world. Without a camera it is an overlay.
    Camera,
    /// Stands in the world like any other object, with the size and scale that it was given.
    World,
};

/// Which side of the reference size a screen-covering canvas keeps, whatever the screen's shape.
enum class CanvasFit {
    Height,
    Width,
    /// The whole reference area is always in sight.
    Both,
};

/// Draws the graphics below it, parents before children and siblings in order, as one item of the frame.
///
/// A canvas inside another takes its mode, camera and scale from the outermost one. It hides its part of the tree while
/// it is disabled, and is sorted by itself only if it has a sorting order.
class Canvas final : public UiComponent, public Drawable {
public:
    static void describe(TypeBuilder<Canvas>& type);

    /// The nearest canvas on the object or its ancestors, or null.
    static Canvas* around(const SceneObject& object);
    /// The outermost canvas around this one; itself if there is none.
    Canvas& root();
    const Canvas& root() const;

    CanvasMode mode() const { return root()._mode; }
    void setMode(CanvasMode mode);
    Handle<Camera> camera() const { return root()._camera; }
    void setCamera(Handle<Camera> camera);
    /// The camera through which screen points reach it: null for an overlay, the main one for a world canvas that has
    /// none of its own.
    Camera* eventCamera() const;
    bool isOverlay() const;

    /// Screen pixels to the canvas unit; 1 for a world canvas.
    float scaleFactor() const;
    void setReferenceSize(Vector2 size);
    void setFit(CanvasFit fit);

    int sortingOrder() const { return _sortingOrder.GetOrElse(0); }
    void setSortingOrder(int order) { _sortingOrder = order; }
    void setSortingLayer(int layer) { _sortingLayer = layer; }
    /// Whether it is drawn apart from the canvas around it.
    bool isSortedAlone() const { return _sortingOrder || &root() == this; }
    /// The place in the frame of the item that it is drawn with.
    DrawOrder drawOrder() const;

    /// Whether it and every canvas around it is enabled.
    bool isShown() const;

    /// Gives a screen-covering canvas the size and place that its screen and camera ask for. It is done every frame.
    void coverScreen();

    Option<DrawOrder> placeIn(const View& view) override;
    void draw(DrawList& list) override;

protected:
    void onAttached() override { coverScreen(); }
    void onEnable() override;
    void onDisable() override;

private:
    Canvas* outer() const;

    CanvasMode _mode = CanvasMode::Overlay;
    Handle<Camera> _camera;
    /// How far in front of its camera a camera canvas stands.
    float _distance = 1;
    Vector2 _referenceSize{1280, 720};
    CanvasFit _fit = CanvasFit::Height;
    int _sortingLayer = 0;
    Option<int> _sortingOrder;
};

} // namespace dv::engine
