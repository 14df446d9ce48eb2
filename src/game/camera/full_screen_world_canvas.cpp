/*
 * Sizes a world-space canvas to the view of an orthographic camera. The constructor of the init
 * object assigns the camera to the canvas, then sets up two subscriptions tied to the canvas's
 * scene object. A periodic one measures the view and writes it to `_rectSizeRx`, and the other
 * carries that value to the rectangle and recentres it on its parent.
 */
#include "game/camera/full_screen_world_canvas.h"

#include "core/types/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_rect.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"

namespace dv::game {
namespace {

constexpr float RESIZE_PERIOD_SECONDS = 1;

Vector2 viewSize(const Camera& camera) {
    return Vector2(camera.aspect(), 1) * (2 * camera.orthographicSize());
}

} // namespace

void FullScreenWorldCanvas::describe(TypeBuilder<FullScreenWorldCanvas>& type) {
    type.base<Component>();
    type.field("_rt", &FullScreenWorldCanvas::_rt);
    type.field("_graphicRaycasters", &FullScreenWorldCanvas::_graphicRaycasters).notNull();
    type.field("_canvas", &FullScreenWorldCanvas::_canvas);
}

UiRect& FullScreenWorldCanvas::rt() const {
    return _rt ? *_rt : sceneObject().requireComponent<UiRect>();
}

Canvas& FullScreenWorldCanvas::canvas() const {
    return _canvas ? *_canvas : sceneObject().requireComponent<Canvas>();
}

FullScreenWorldCanvasInit::FullScreenWorldCanvasInit(FullScreenWorldCanvas& backing, Camera& mainCamera)
    : _backing(backing), _rectSizeRx(viewSize(mainCamera)) {
    backing.canvas().setCamera(mainCamera);
    const ITracker tracker = AsDisposableTracker(backing.sceneObject());
    ASync::EveryXSeconds(RESIZE_PERIOD_SECONDS, tracker)
        .Subscribe(tracker, [size = _rectSizeRx, camera = Handle(mainCamera)] {
            // The camera can go before the canvas does; the last measured size then stays.
            if (camera) {
                size.setValue(viewSize(*camera));
            }
        });
    _rectSizeRx.Subscribe(tracker, [rect = Handle(backing.rt())](Vector2 size) {
        rect->transform().setLocalPosition({});
        rect->setSize(size);
    });
}

} // namespace dv::game
