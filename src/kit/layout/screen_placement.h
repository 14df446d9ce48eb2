#pragma once

#include "core/reactive/rx_ref.h"
#include "engine/ui/ui_rect.h"

namespace dv::kit {

/// As it starts, moves its rectangle sideways until one of its edges lines up with an edge of another.
class UIAlignEdge final : public UiComponent {
public:
    enum class Edge { Left, Right };

    static void describe(TypeBuilder<UIAlignEdge>& type);

    void AlignToTarget();

    Handle<UiRect> target;
    Edge thisEdge = Edge::Left;
    Edge targetEdge = Edge::Left;

private:
    void onStart() override { AlignToTarget(); }
};

/// Scales its object by the screen's shape: `minScale` up to `minAspect`, `maxScale` from `maxAspect` on.
class UIAspectRatioScaler final : public Component {
public:
    static void describe(TypeBuilder<UIAspectRatioScaler>& type);

    RxVal<Vector3> localScaleRx() const { return _localScaleRx; }
    /// The screen's, as it was when the scale was last set.
    RxVal<float> aspectRatio() const { return _aspectRatio; }

    float minAspect = 1.3f;
    float maxAspect = 2;
    Vector3 minScale{1, 1, 1};
    Vector3 maxScale{1, 1, 1};

private:
    void onWake() override { applyScale(); }
    void onUpdate() override;

    void applyScale();

    float _lastAspect = -1;
    RxRef<Vector3> _localScaleRx{Vector3(1)};
    RxRef<float> _aspectRatio;
};

} // namespace dv::kit
