/*
 * Measures a panel on the screen in pixels, finds the free room between the HUD buttons at the
 * sides, and turns the missing distance into a sideways move in world units. The camera takes as
 * much of that move as the floor's borders allow, and the panel takes what is left.
 */
#include "game/camera/panel_in_sight.h"

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/move_camera.h"
#include "game/floors/floor.h"
#include "game/floors/floor_manager.h"
#include "game/hud/ui_manager.h"
#include "game/objects/init_parameters.h"

namespace dv::game {

Rect screenRectOf(const UiRect& rect) {
    const Canvas* canvas = Canvas::around(rect.sceneObject());
    const Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    const Rect area = rect.rect();
    // Starting from inverted extremes lets the first corner set both bounds.
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high(std::numeric_limits<float>::lowest());
    // All four corners are projected, since under a rotation the lowest and highest points need
    // not come from `min()` and `max()`.
    for (const Vector2& corner :
         {area.min(), area.max(), Vector2(area.xMin(), area.yMax()), Vector2(area.xMax(), area.yMin())}) {
        const Vector2 point = rect.localToScreen(corner, camera);
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return Rect::fromMinMax(low, high);
}

Vector2 ReachFromTheSides(std::span<const Rect> parts, float screenWidth) {
    Vector2 reach(0);
    for (const Rect& part : parts) {
        // With a width of 1200, a part from 20 to 120 has its middle at 70, below 400, and gives a
        // left reach of 120. One from 1100 to 1180 has its middle at 1140, above 800, and gives a
        // right reach of 100. Parts in the middle third count for neither side.
        if (part.center().x < screenWidth * HUD_SIDE_SHARE) {
            reach.x = std::max(reach.x, part.xMax());
        } else if (part.center().x > screenWidth * (1 - HUD_SIDE_SHARE)) {
            reach.y = std::max(reach.y, screenWidth - part.xMin());
        }
    }
    return glm::min(reach, screenWidth);
}

void KeepPanelInSight(UiRect& panel, Vector3 authoredLocalPosition, const PostLoadInitCommonArgs& commonArgs) {
    // This must come before the measuring below, or a shift left over from the last opening would
    // be counted in.
    panel.transform().setLocalPosition(authoredLocalPosition);
    const float width = static_cast<float>(screen().width());
    if (width <= 0) {
        return;
    }
    // The gap scales with the height of the screen: 12 pixels at 720, 24 at 1440.
    const float gap = PANEL_GAP * static_cast<float>(screen().height()) / 720;
    // A button may stick out of the panel's edge, as a close button at its corner does.
    Rect shown = screenRectOf(panel);
    for (const UiRect* part : panel.sceneObject().componentsInChildren<UiRect>()) {
        const Rect place = screenRectOf(*part);
        shown = Rect::fromMinMax(glm::min(shown.min(), place.min()), glm::max(shown.max(), place.max()));
    }
    float left = gap;
    float right = width - gap;
    if (commonArgs.uiManager) {
        for (const Handle<UiRect>& button : commonArgs.uiManager->shownButtons()) {
            const Rect place = screenRectOf(*button);
            // A button wholly above or below the panel cannot cover it, so it takes no room away.
            if (place.yMax() < shown.yMin() || place.yMin() > shown.yMax()) {
                continue;
            }
            if (place.center().x < width * HUD_SIDE_SHARE) {
                left = std::max(left, place.xMax() + gap);
            } else if (place.center().x > width * (1 - HUD_SIDE_SHARE)) {
                right = std::min(right, place.xMin() - gap);
            }
        }
    }
    // How far the panel must go to the right on the screen; one wider than the room is centred in it.
    float shift = 0;
    if (shown.width > right - left) {
        shift = (left + right) / 2 - shown.center().x;
    } else if (shown.xMin() < left) {
        shift = left - shown.xMin();
    } else if (shown.xMax() > right) {
        shift = right - shown.xMax();
    }
    if (shift == 0) {
        return;
    }
    CameraControllerInit& view = commonArgs.cameraController();
    const float viewWidth = view.ViewportTopRightWorldSpacePosition().x - view.ViewportBottomLeftWorldSpacePosition().x;
    // On a screen 1280 wide with a view 16 units wide, a shift of 40 pixels is 0.5 units.
    const float worldShift = shift * viewWidth / width;
    const FloorBorders& borders = commonArgs.floorManager->currentFloor().floorBorders();
    const float from = view.transform().position().x;
    // The view moves against the shift, because the panel goes right on the screen when the camera
    // goes left. Half the view's width keeps the view's edges inside the floor's borders.
    const float to = Clamp(from - worldShift, borders.leftBorder->position().x + viewWidth / 2,
                           borders.rightBorder->position().x - viewWidth / 2);
    // The view goes as far as the floor lets it; the panel goes the rest of the way.
    if (const float rest = worldShift + (to - from); std::abs(rest) > 1e-4f) {
        panel.transform().setPosition(panel.transform().position() + Vector3(rest, 0, 0));
    }
    if (to != from) {
        MoveCameraToPosition(to, None, commonArgs, false).forget();
    }
}

} // namespace dv::game
