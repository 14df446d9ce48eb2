#include "game/character_editor/previews.h"

#include <cmath>

namespace dv::game {

Option<CenteredScreenshotFit> FitCenteredScreenshot(const Option<Bounds>& boundsInCameraSpace, float orthographicSize,
                                                    float zoom, Vector2 pan) {
    if (!boundsInCameraSpace) {
        return None;
    }
    const Vector3 size = boundsInCameraSpace->size();
    const float larger = std::max(size.x, size.y);
    // An item that shows nothing has bounds of no size; dividing by it would give the shared model an infinite scale.
    if (!(larger > 0) || !std::isfinite(larger)) {
        return None;
    }
    const float scale = 2 * orthographicSize / larger * zoom;
    const Vector3 c = boundsInCameraSpace->center;
    return Some(CenteredScreenshotFit{scale, Vector3(pan.x + c.x, pan.y + c.y, 0) * -scale});
}

} // namespace dv::game
