/*
 * Reads the frame's touches and publishes each one as a down, held or up event that carries a
 * screen point, a world point and a ray. Down and up events take the touch's position as it is,
 * while held ones first pass through heldPositions, which limits x by the room editor's two flags.
 * The dictionary keeps the latest positions of the fingers that are down, and Update alone writes
 * it, in step with the events.
 */
#include "game/objects/input_manager.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"

namespace dv::game {
namespace {

// The direction is the camera's forward for every screen point, so the rays of different fingers
// run parallel and differ only in their origin on the near plane.
Ray rayThrough(const Camera& camera, Vector2 screenPosition) {
    return {camera.screenToWorld(Vector3(screenPosition, camera.nearClip())), camera.transform().forward()};
}

} // namespace

TouchPositions TouchPositions::fromScreen(const Camera& camera, Vector2 screenPosition) {
    return {Vector3(screenPosition, 0), camera.screenToWorld(screenPosition), rayThrough(camera, screenPosition)};
}

TouchPositions TouchPositions::fromWorld(const Camera& camera, Vector2 worldPosition) {
    const Vector3 world(worldPosition, 0);
    const Vector3 screenPosition = camera.worldToScreen(world);
    // The z of the screen point is what worldToScreen gives, whereas fromScreen sets it to 0; the
    // ray needs x and y alone.
    return {screenPosition, world, rayThrough(camera, Vector2(screenPosition))};
}

InputManager::InputManager(Camera& gameCamera, IVal<bool> roomEditorRightSideExpandedAndActive,
                           IVal<bool> roomEditorTrashCanActive)
    : _cachedCamera(gameCamera),
      _roomEditorRightSideExpandedAndActive(std::move(roomEditorRightSideExpandedAndActive)),
      _roomEditorTrashCanActive(std::move(roomEditorTrashCanActive)) {}

TouchPositions InputManager::CreatePositions(Vector2 screenPosition) const {
    return TouchPositions::fromScreen(*_cachedCamera, screenPosition);
}

float InputManager::ScreenEdgeDragOffset() {
    // A screen 1080 pixels high gives 120 * 1080 / 720 = 180 pixels.
    return SCREEN_EDGE_DRAG_OFFSET * static_cast<float>(screen().height()) / HUD_HEIGHT;
}

TouchPositions InputManager::HeldPositions(Vector2 screenPosition) const {
    return heldPositions(screenPosition, leftSideIsFree());
}

TouchPositions InputManager::HeldPositionsInPlay(Vector2 screenPosition) const {
    return heldPositions(screenPosition, false);
}

TouchPositions InputManager::heldPositions(Vector2 screenPosition, bool leftSideFree) const {
    const auto width = static_cast<float>(screen().width());
    const float offset = ScreenEdgeDragOffset();
    const float right = _roomEditorRightSideExpandedAndActive.value() ? width : width - offset;
    const float left = leftSideFree ? 0 : offset;
    // With a width of 2520 and an offset of 180 on both sides, x = 2500 becomes 2340 and x = 50
    // becomes 180. The left limit is applied last, so it wins on a screen too narrow for both.
    return CreatePositions({std::max(std::min(screenPosition.x, right), left), screenPosition.y});
}

void InputManager::Update() {
    for (const Touch& touch : input().touches()) {
        switch (touch.phase) {
        case TouchPhase::Began: {
            const TouchPositions positions = CreatePositions(touch.position);
            _touchDown.Push({touch.fingerId, positions});
            _touchDictionary.set(touch.fingerId, positions);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            const TouchPositions positions = HeldPositions(touch.position);
            _touchHeld.Push({touch.fingerId, positions});
            _touchDictionary.set(touch.fingerId, positions);
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            _touchDictionary.erase(touch.fingerId);
            _touchUp.Push({touch.fingerId, CreatePositions(touch.position)});
            break;
        }
    }
}

} // namespace dv::game
