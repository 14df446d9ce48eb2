/*
 * Maps between the world, a viewport from 0 to 1 and target pixels for a flat camera that may be
 * turned in the plane, and builds the View of what it sees. halfExtent and rightward supply the
 * size and axes for the conversions both ways, so a change there keeps them inverse to each other.
 * An enabled camera sits in the render system's list, where main looks for it.
 */
#include "engine/render/camera.h"

#include "core/types/type_builder.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"

namespace dv::engine {
namespace {

/// Keeps conversions finite when data or a tween takes the size to zero.
constexpr float SMALLEST_SIZE = 1e-6f;

// Turns counterclockwise: (1, 0) becomes (0, 1).
Vector2 quarterTurn(Vector2 direction) {
    return {-direction.y, direction.x};
}

} // namespace

void Camera::describe(TypeBuilder<Camera>& type) {
    type.base<Component>();
    type.field("_orthographicSize", &Camera::_orthographicSize);
    type.field("_nearClip", &Camera::_nearClip);
    type.field("_farClip", &Camera::_farClip);
    type.field("_cullingMask", &Camera::_cullingMask);
    type.field("_clearMode", &Camera::_clearMode);
    type.field("_background", &Camera::_background);
    type.field("_order", &Camera::_order);
    type.field("_isMain", &Camera::_isMain);
}

Handle<Camera> Camera::main() {
    Handle<Camera> found;
    for (const Handle<Camera>& camera : renderSystem().cameras()) {
        // There is no early exit: when several enabled cameras are marked, the last in the list
        // wins, and with none the handle stays empty.
        if (camera->_isMain) {
            found = camera;
        }
    }
    return found;
}

void Camera::onEnable() {
    renderSystem()._cameras.emplace_back(this);
}

void Camera::onDisable() {
    std::erase(renderSystem()._cameras, Handle(this));
}

void Camera::setClipRange(float nearClip, float farClip) {
    _nearClip = nearClip;
    _farClip = farClip;
}

void Camera::setTargetTexture(Handle<RenderTexture> target) {
    _targetTexture = target;
    _drawnFrame = -1;
}

Vector2Int Camera::pixelSize() const {
    return _targetTexture ? _targetTexture->size() : screen().size();
}

float Camera::aspect() const {
    const Vector2Int size = pixelSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

Vector2 Camera::halfExtent(Vector2Int targetSize) const {
    // The size is half the visible height, and the width follows from the target's shape: size 5
    // on 1920 by 1080 gives 8.89 by 5.
    const float size = std::max(_orthographicSize, SMALLEST_SIZE);
    return {size * static_cast<float>(targetSize.x) / static_cast<float>(targetSize.y), size};
}

Vector2 Camera::rightward() const {
    // An x axis that points straight along the depth leaves nothing in the plane, so world right
    // stands in.
    const Vector2 direction = Normalized(Vector2(transform().right()));
    return direction == Vector2() ? Vector2(1, 0) : direction;
}

Rect Camera::visibleRect() const {
    const View seen = view(pixelSize());
    return Rect::fromMinMax(Vector2(seen.min), Vector2(seen.max));
}

Vector3 Camera::worldToViewport(Vector3 world) const {
    const Vector3 offset = world - transform().position();
    const Vector2 right = rightward();
    const Vector2 local(glm::dot(Vector2(offset), right), glm::dot(Vector2(offset), quarterTurn(right)));
    // With a half width of 8, an offset of 4 gives 4 / 8 / 2 + 0.5 = 0.75. z stays the depth from
    // the camera, in world units.
    return Vector3(local / halfExtent(pixelSize()) / 2.f + 0.5f, offset.z);
}

Vector3 Camera::viewportToWorld(Vector3 viewport) const {
    const Vector2 local = (Vector2(viewport) - 0.5f) * 2.f * halfExtent(pixelSize());
    const Vector2 right = rightward();
    return transform().position() + Vector3(right * local.x + quarterTurn(right) * local.y, viewport.z);
}

Vector3 Camera::worldToScreen(Vector3 world) const {
    return worldToViewport(world) * Vector3(Vector2(pixelSize()), 1);
}

Vector3 Camera::screenToWorld(Vector3 screenPoint) const {
    return viewportToWorld(screenPoint / Vector3(Vector2(pixelSize()), 1));
}

View Camera::view(Vector2Int targetSize) const {
    const Vector3 position = transform().position();
    const Vector2 half = halfExtent(targetSize);
    const Vector2 right = rightward();
    const Vector2 up = quarterTurn(right);
    // Half the size of the upright box around the turned view: 8 by 5 after a quarter turn reaches
    // 5 across and 8 up.
    const Vector2 reach = glm::abs(right) * half.x + glm::abs(up) * half.y;

    View view{.camera = this,
              .size = targetSize,
              .center = Vector2(position),
              .min = position + Vector3(-reach, _nearClip),
              .max = position + Vector3(reach, _farClip),
              .pixelsPerUnit = static_cast<float>(targetSize.y) / (2 * half.y),
              .layerMask = _cullingMask};
    // glm indexes columns first, so right fills the top row and up the second. They map an offset
    // from the centre to -1 and 1 at the view's edges; the position itself goes into center.
    view.projection[0] = {right.x / half.x, up.x / half.y, 0, 0};
    view.projection[1] = {right.y / half.x, up.y / half.y, 0, 0};
    return view;
}

void Camera::renderInto(RenderTexture& target) {
    renderSystem().drawCamera(*this, target);
}

} // namespace dv::engine
