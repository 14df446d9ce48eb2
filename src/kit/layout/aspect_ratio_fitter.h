#pragma once

#include "engine/ui/layout.h"

namespace dv::kit {

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

/// Keeps its rectangle in the proportions of the picture on its object, or square while there is no picture.
class AspectRatioFitter : public UiComponent, public SizeListener, public LayoutSource, public LayoutController {
public:
    static void describe(TypeBuilder<AspectRatioFitter>& type);

    AspectMode aspectMode() const { return m_AspectMode; }
    void setAspectMode(AspectMode mode);
    /// Fits it now, if it is active and enabled.
    void UpdateRect();

    void onSizeChanged() override { UpdateRect(); }
    /// It asks for just the size that it has.
    LayoutSizes layoutSizes(Axis axis) override;
    void arrange(Axis) override { m_DelayedSetDirty = true; }
    bool sizesItself() const override { return true; }

protected:
    /// Zero if there is no picture.
    virtual Vector2 pictureSize() const = 0;

private:
    void onEnable() override { UpdateRect(); }
    void onUpdate() override;
    void onDisable() override { markLayoutForRebuild(uiRect()); }

    void fitToParent(float ratio);

    AspectMode m_AspectMode = AspectMode::None;

    bool m_DelayedSetDirty = false;
    bool _isFitting = false;
};

/// Follows the sprite of a `UiImage`.
class AspectRatioFitterForImage final : public AspectRatioFitter {
    Vector2 pictureSize() const override;
};

/// Follows the texture of a `RawImage`.
class AspectRatioFitterForRawImage final : public AspectRatioFitter {
    Vector2 pictureSize() const override;
};

} // namespace dv::kit
