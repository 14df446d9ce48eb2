/*
 * Places and scales objects by geometry known only at run time. One component shifts a rectangle
 * once at its start; the other sets a scale on waking and again when the screen's shape has
 * changed enough, then publishes the scale and aspect it used.
 */
#include "kit/layout/screen_placement.h"

#include "core/types/type_builder.h"
#include "engine/render/screen.h"

namespace dv::kit {

namespace {

/// Smaller changes of the screen's shape are not followed.
constexpr float ASPECT_THRESHOLD = 0.01f;

float worldXOf(const UiRect& rect, UIAlignEdge::Edge edge) {
    const auto [bottomLeft, topLeft, topRight, bottomRight] = rect.worldCorners();
    // Averaging an edge's two corners gives its midpoint, which also serves for a rotated
    // rectangle.
    return (edge == UIAlignEdge::Edge::Left ? bottomLeft.x + topLeft.x : topRight.x + bottomRight.x) / 2;
}

} // namespace

void UIAlignEdge::describe(TypeBuilder<UIAlignEdge>& type) {
    type.base<Component>();
    type.field("target", &UIAlignEdge::target).notNull();
    type.field("thisEdge", &UIAlignEdge::thisEdge);
    type.field("targetEdge", &UIAlignEdge::targetEdge);
    type.method("AlignToTarget", &UIAlignEdge::AlignToTarget);
}

void UIAlignEdge::AlignToTarget() {
    // In world units: a target edge at 5 and an own edge at 2 give a shift of 3.
    const float shift = worldXOf(*target, targetEdge) - worldXOf(uiRect(), thisEdge);
    transform().setPosition(transform().position() + Vector3(shift, 0, 0));
}

void UIAspectRatioScaler::describe(TypeBuilder<UIAspectRatioScaler>& type) {
    type.base<Component>();
    type.field("minAspect", &UIAspectRatioScaler::minAspect);
    type.field("maxAspect", &UIAspectRatioScaler::maxAspect);
    type.field("minScale", &UIAspectRatioScaler::minScale);
    type.field("maxScale", &UIAspectRatioScaler::maxScale);
}

void UIAspectRatioScaler::onUpdate() {
    // Compares with the aspect last applied here, not the last frame's, so slow changes add up
    // until they count. The starting value of -1 makes the first update apply the scale again.
    if (const float aspect = screen().aspect(); std::abs(aspect - _lastAspect) > ASPECT_THRESHOLD) {
        applyScale();
        _lastAspect = aspect;
    }
}

void UIAspectRatioScaler::applyScale() {
    const float aspect = screen().aspect();
    // With the default limits, an aspect of 1.65 lies halfway, so scales of 1 and 2 would give
    // 1.5.
    const Vector3 scale = Lerp(minScale, maxScale, InverseLerp(minAspect, maxAspect, aspect));
    transform().setLocalScale(scale);
    _localScaleRx.setValue(scale);
    _aspectRatio.setValue(aspect);
}

} // namespace dv::kit
