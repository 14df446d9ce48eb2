#pragma once

// How a preview model sits in front of the screenshot camera for an item button's picture.

#include "core/math/rect.h"

namespace dv::game {

/// Where the centring puts the model: the target's scale, and the point in the camera's space that the model's x and
/// y go to.
struct CenteredScreenshotFit {
    float scale = 1;
    Vector3 modelPositionInCameraSpace;

    bool operator==(const CenteredScreenshotFit&) const = default;
};

/// Fills the camera's height with the larger side of `boundsInCameraSpace`, times `zoom`, with its centre moved by
/// `pan`. None when there are no bounds, or when they have no size, as for an item that shows nothing: there is
/// nothing to centre then.
Option<CenteredScreenshotFit> FitCenteredScreenshot(const Option<Bounds>& boundsInCameraSpace, float orthographicSize,
                                                    float zoom, Vector2 pan);

/// The target's scale for a final scale `s`; a flipped picture mirrors it.
inline Vector3 ScreenshotTargetScale(float s, bool flipX) {
    return {flipX ? -s : s, s, s};
}

} // namespace dv::game
