/*
 * Resizes a rectangle to the proportions of a picture whose size the subclasses supply. Enabling,
 * a change of size, a change of mode and a layout query all lead to `UpdateRect`, which picks the
 * axis to set. A layout pass only raises a flag, and the next update does the fitting.
 */
#include "kit/layout/aspect_ratio_fitter.h"

#include "core/async/task.h"
#include "core/types/type_builder.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_image.h"

namespace dv::kit {

void AspectRatioFitter::describe(TypeBuilder<AspectRatioFitter>& type) {
    type.base<Component>();
    type.field("m_AspectMode", &AspectRatioFitter::m_AspectMode).setter(&AspectRatioFitter::setAspectMode);
}

void AspectRatioFitter::setAspectMode(AspectMode mode) {
    if (std::exchange(m_AspectMode, mode) != mode) {
        UpdateRect();
    }
}

void AspectRatioFitter::UpdateRect() {
    // Its own changes of size come back here.
    if (!isActiveAndEnabled() || std::exchange(_isFitting, true)) {
        return;
    }
    const Finally done([this] { _isFitting = false; });

    const Vector2 picture = pictureSize();
    const float ratio = picture.x > 0 && picture.y > 0 ? picture.x / picture.y : 1;
    UiRect& rect = uiRect();
    switch (m_AspectMode) {
    case AspectMode::None:
        break;
    case AspectMode::WidthControlsHeight:
        // A 200 by 100 picture has ratio 2, so a width of 300 gives a height of 150.
        rect.setSize(AXIS_Y, rect.width() / ratio);
        break;
    case AspectMode::HeightControlsWidth:
        rect.setSize(AXIS_X, ratio * rect.height());
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent:
        fitToParent(ratio);
        break;
    }
}

void AspectRatioFitter::fitToParent(float ratio) {
    UiRect& rect = uiRect();
    rect.setAnchors(Anchors::fill());
    rect.setAnchoredPosition({});
    const Vector2 parent = rect.parentRect() ? rect.parentRect()->size() : Vector2();
    // With ratio 2 in a parent of 300 by 100, the width at full height would be 200. Fitting keeps
    // the height and adds -100 to the width, giving 200 by 100; enveloping keeps the width and
    // adds 50 to the height, giving 300 by 150.
    const bool keepsParentHeight = (m_AspectMode == AspectMode::FitInParent) == (ratio * parent.y < parent.x);
    rect.setExtraSize(keepsParentHeight ? Vector2(ratio * parent.y - parent.x, 0)
                                        : Vector2(0, parent.x / ratio - parent.y));
}

LayoutSizes AspectRatioFitter::layoutSizes(Axis axis) {
    UpdateRect();
    const float size = uiRect().size()[axis];
    return {size, size};
}

void AspectRatioFitter::onUpdate() {
    // The flag is cleared before the fit, so a request raised during it is kept for the next
    // update.
    if (std::exchange(m_DelayedSetDirty, false)) {
        UpdateRect();
    }
}

Vector2 AspectRatioFitterForImage::pictureSize() const {
    const Handle<Sprite>& sprite = sceneObject().requireComponent<UiImage>().sprite();
    return sprite ? sprite->pixelSize() : Vector2();
}

Vector2 AspectRatioFitterForRawImage::pictureSize() const {
    const Handle<Texture>& texture = sceneObject().requireComponent<RawImage>().texture();
    return texture ? Vector2(texture->width(), texture->height()) : Vector2();
}

} // namespace dv::kit
