/*
 * Turns a tap on a label into the id of the link under it. `RichTextLinkHandler` pushes that id to
 * its subscribers, while `RichTextOpenWebLinks` hands it as an address to the gate stored with the
 * application. Both need the right camera to find the link, and each looks one up on demand and
 * keeps it.
 */
#include "kit/links/rich_text_links.h"

#include "core/types/type_builder.h"
#include "engine/loop/application.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"

namespace dv::kit {

namespace {

struct Gates {
    LinkGate gate;
};

// A position is in sight if both viewport coordinates lie between 0 and 1. The order of the render
// system's cameras decides between several that see it.
Handle<Camera> firstCameraThatSees(Vector3 position) {
    for (const Handle<Camera>& camera : renderSystem().cameras()) {
        const Vector3 seenAt = camera->worldToViewport(position);
        if (IsBetween(seenAt.x, 0, 1) && IsBetween(seenAt.y, 0, 1)) {
            return camera;
        }
    }
    return Camera::main();
}

} // namespace

void RichTextLinkHandler::onWake() {
    _text = sceneObject().component<Label>();
}

void RichTextLinkHandler::onPointerClick(const PointerEvent& event) {
    // An overlay is measured in screen pixels, so through any camera a tap would miss.
    const bool isOnOverlay = _text->canvas() && _text->canvas()->isOverlay();
    if (const Option<std::string> id = _text->linkAt(event.position, isOnOverlay ? nullptr : GetCamera())) {
        _onLinkClicked.Push(*id);
        Log::Debug("Link clicked: " + *id);
    }
}

Camera* RichTextLinkHandler::GetCamera() {
    // The handle turns empty when the camera is destroyed, and the next tap then searches again.
    if (!_currentCamera) {
        _currentCamera = firstCameraThatSees(transform().position());
    }
    return _currentCamera.get();
}

void setLinkGate(LinkGate gate) {
    // There is one gate for each application, so a new one replaces the last, and an empty one
    // keeps web links closed.
    app().local<Gates>().gate = std::move(gate);
}

void RichTextOpenWebLinks::describe(TypeBuilder<RichTextOpenWebLinks>& type) {
    type.base<Component>();
    type.field("_text", &RichTextOpenWebLinks::_text).notNull();
    type.field("_canvasCamera", &RichTextOpenWebLinks::_canvasCamera);
}

void RichTextOpenWebLinks::onPointerClick(const PointerEvent& event) {
    const Option<std::string> address = _text->linkAt(event.position, camera());
    if (!address) {
        return;
    }
    // A label is all it takes to lead a child out of the game, so no link is opened without a grown-up.
    if (const LinkGate& gate = app().local<Gates>().gate) {
        gate(*address);
    } else {
        Log::Error("RichTextOpenWebLinks: There is no parental gate, so `" + *address + "` stays closed.");
    }
}

Camera* RichTextOpenWebLinks::camera() {
    if (!_camera) {
        const Canvas* canvas = _text->canvas();
        // The camera set in the field wins over the canvas's own. A null result is not remembered,
        // so the next tap asks again.
        _camera = _canvasCamera ? _canvasCamera.get() : canvas ? canvas->eventCamera() : nullptr;
    }
    return _camera.get();
}

} // namespace dv::kit
