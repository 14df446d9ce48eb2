/*
 * Fits canvases to the screen or to a camera's view, and decides where each one comes in a frame.
 * Mode, camera and scale are asked of the outermost canvas, found by climbing the tree, so a
 * nested canvas's own settings for these have no effect while it is nested. The setters store a
 * value and then call `coverScreen` to apply it. While enabled, a canvas is registered with the
 * render and UI systems; `placeIn` answers for one view, and `draw` hands the tree to the painter.
 */
#include "engine/ui/canvas.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/ui_system.h"

namespace dv::engine {

void Canvas::describe(TypeBuilder<Canvas>& type) {
    type.base<Component>();
    type.field("mode", &Canvas::_mode);
    type.field("camera", &Canvas::_camera);
    type.field("distance", &Canvas::_distance);
    type.field("referenceSize", &Canvas::_referenceSize);
    type.field("fit", &Canvas::_fit);
    type.field("sortingLayer", &Canvas::_sortingLayer);
    type.field("sortingOrder", &Canvas::_sortingOrder);
}

// Inactive objects count too, so switching off an outer canvas does not turn the one inside it
// into a root.
Canvas* Canvas::around(const SceneObject& object) {
    return object.componentInParents<Canvas>(Inactive::Include);
}

Canvas* Canvas::outer() const {
    const SceneObject* parent = sceneObject().parent();
    return parent ? around(*parent) : nullptr;
}

Canvas& Canvas::root() {
    Canvas* next = outer();
    return next ? next->root() : *this;
}

const Canvas& Canvas::root() const {
    const Canvas* next = outer();
    return next ? next->root() : *this;
}

void Canvas::setMode(CanvasMode mode) {
    _mode = mode;
    coverScreen();
}

void Canvas::setCamera(Handle<Camera> camera) {
    _camera = camera;
    coverScreen();
}

void Canvas::setReferenceSize(Vector2 size) {
    _referenceSize = size;
    coverScreen();
}

void Canvas::setFit(CanvasFit fit) {
    _fit = fit;
    coverScreen();
}

bool Canvas::isOverlay() const {
    const Canvas& top = root();
    return top._mode == CanvasMode::Overlay || (top._mode == CanvasMode::Camera && !top._camera);
}

Camera* Canvas::eventCamera() const {
    if (isOverlay()) {
        return nullptr;
    }
    const Handle<Camera> own = camera();
    return own ? own.get() : Camera::main().get();
}

float Canvas::scaleFactor() const {
    const Canvas& top = root();
    if (top._mode == CanvasMode::World) {
        return 1;
    }
    // A 1920 by 1440 screen and a 1280 by 720 reference give ratios of 1.5 and 2: `Height` takes
    // 2, `Width` and `Both` take 1.5. The lower limit of 1 prevents a division by zero.
    const Vector2 ratio = Vector2(screen().size()) / glm::max(top._referenceSize, 1.f);
    return top._fit == CanvasFit::Height  ? ratio.y
           : top._fit == CanvasFit::Width ? ratio.x
                                          : std::min(ratio.x, ratio.y);
}

// Climbs to the nearest canvas that is sorted by itself. The root always is, so `outer()` is not
// null where it is used here.
DrawOrder Canvas::drawOrder() const {
    if (!isSortedAlone()) {
        return outer()->drawOrder();
    }
    return {_sortingLayer, sortingOrder(), isOverlay() ? 0 : transform().position().z, serial()};
}

bool Canvas::isShown() const {
    const Canvas* next = outer();
    return isActiveAndEnabled() && (!next || next->isShown());
}

void Canvas::coverScreen() {
    // A nested canvas keeps the place it was given within its parent; only a root is fitted.
    if (_mode == CanvasMode::World || outer() || !sceneObject().scene()) {
        return;
    }
    const Vector2 pixels(screen().size());
    const float scale = scaleFactor();
    Vector3 center(pixels * 0.5f, 0);
    Quaternion rotation(1, 0, 0, 0);
    float worldScale = scale;
    if (!isOverlay()) {
        // `_camera` is set here: this canvas is the root and not a world canvas, and without a
        // camera it would count as an overlay.
        center = _camera->viewportToWorld({0.5f, 0.5f, _distance});
        rotation = _camera->transform().rotation();
        // The view is twice the orthographic size high. With size 5, 1000 pixels and a scale of 2,
        // one canvas unit is 0.02 in the world, and the area's 500 units fill the view's 10.
        worldScale = scale * 2 * _camera->orthographicSize() / pixels.y;
    }

    UiRect& area = uiRect();
    area.setPivot({0.5f, 0.5f});
    area.setSize(pixels / scale);

    Transform& place = transform();
    const Vector3 inherited = place.parent() ? place.parent()->lossyScale() : Vector3(1);
    // The parent's scale is divided out below, which a zero makes impossible. The area has its new
    // size by then, but the transform stays as it was.
    if (inherited.x == 0 || inherited.y == 0 || inherited.z == 0) {
        return;
    }
    // Left alone, the world placements of everything below stay cached.
    if (place.localScale() != worldScale / inherited || place.position() != center || place.rotation() != rotation) {
        place.setLocalScale(worldScale / inherited);
        place.setRotation(rotation);
        place.setPosition(center);
    }
}

Option<DrawOrder> Canvas::placeIn(const View& view) {
    if (!isSortedAlone() || !isShown() || isOverlay() != view.isOverlay()) {
        return None;
    }
    const DrawOrder order = drawOrder();
    if (view.isOverlay()) {
        return order;
    }
    // A camera canvas shows only in the view of its own camera, whatever its layer and depth. A
    // world canvas must pass the view's layers and lie within its depth range.
    const bool isSeen = mode() == CanvasMode::Camera
                            ? camera() == view.camera
                            : view.showsLayer(sceneObject().layer()) && order.z >= view.min.z && order.z <= view.max.z;
    return isSeen ? Some(order) : None;
}

void Canvas::draw(DrawList& list) {
    paintCanvas(*this, list);
}

// Fitted before it is registered, so that neither system meets it with an outdated size or place.
void Canvas::onEnable() {
    uiRect();
    coverScreen();
    renderSystem().add(*this);
    app().local<UiSystem>().add(*this);
}

void Canvas::onDisable() {
    app().local<UiSystem>().remove(*this);
    renderSystem().remove(*this);
}

} // namespace dv::engine
