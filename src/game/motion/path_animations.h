#pragma once

// The animations that take an item further than along a straight line.

#include "core/values/min_max.h"
#include "engine/tween/easing.h"
#include "game/motion/item_animation.h"

namespace dv::engine {
class CircleCollider;
}

namespace dv::game {

/// Carries the item through points of the scene, as down a slide. Without any it leaves the item where it is.
class MovePathAnimation final : public IAnimation {
public:
    static void describe(TypeBuilder<MovePathAnimation>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }

private:
    std::vector<Handle<Transform>> _path;
    float _duration = 0.25f;
    EaseKind _ease = EaseKind::OutQuad;
    bool _ignoreZPosition = false;
};

/// Swirls the item clockwise into a centre in its parent, as into a drain, with its top facing outwards. It starts in
/// the ring between two circles, or on the nearest of some authored orbits, and is never placed at once.
class MoveSpiralAnimation final : public IAnimation {
public:
    static void describe(TypeBuilder<MoveSpiralAnimation>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return 0; }
    bool startsOnceLoaded() const override { return true; }

    Vector2 localPosition() const { return _localPosition; }
    const Handle<CircleCollider>& fitInCircleCollider() const { return _fitInCircleCollider; }
    const Handle<CircleCollider>& fitOutsideCircleCollider() const { return _fitOutsideCircleCollider; }
    const Option<std::vector<float>>& maybeSnapToLayers() const { return _maybeSnapToLayers; }

private:
    struct Orbit;

    void FitObjectIntoCircularBounds(const MovableAbstraction& item, const SortingData& footprint) const;
    void PlaceSnapperOnClosestLayer(const MovableAbstraction& item, Vector2 centerOffset) const;
    Vector2 GetRotatedCenterOffset(const MovableAbstraction& item, Vector2 centerOffset) const;
    /// One frame. False when the radius is used up.
    bool SpiralTween(const MovableAbstraction& item, Orbit& orbit) const;

    /// Turns a second, and units a second inwards: the maximum at the inner circle, the minimum at the outer one.
    MinMaxFloat _speedRange{0.05f, 0.1f};
    MinMaxFloat _inwardSpeedRange{0.05f, 0.1f};
    Vector2 _localPosition;
    /// The outer and the inner circle. Only their radii count.
    Handle<CircleCollider> _fitInCircleCollider;
    Handle<CircleCollider> _fitOutsideCircleCollider;
    Option<std::vector<float>> _maybeSnapToLayers;
};

} // namespace dv::game
