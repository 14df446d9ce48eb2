#pragma once

#include "core/math/curve.h"
#include "core/values/min_max.h"
#include "game/motion/item_animation.h"

namespace dv::engine {
class BoxCollider;
}

namespace dv::game {

/// The motion of one floating item. It is called once a frame and gives the offset from where the item started.
using IFloatingAnimationInstance =
    std::function<Vector2(Vector2 startPosition, const MovableAbstraction& transform, const TargetData& targetData)>;

/// One way to float.
class IFloatingAnimation : public Object {
public:
    virtual IFloatingAnimationInstance CreateInstance(bool immediately) const = 0;
};

/// Bobs along two looping curves. Items that are placed at once start at random points of the loop.
class FloatCurve final : public IFloatingAnimation {
public:
    static void describe(TypeBuilder<FloatCurve>& type);
    IFloatingAnimationInstance CreateInstance(bool immediately) const override;

private:
    Curve _offsetCurveOverTimeX = Curve::linear(0, 0, 1, 0);
    Curve _offsetCurveOverTimeY = Curve::linear(0, 0, 1, 0);
    float _offsetMultiplier = 1;
    /// Loops a second.
    float _speed = 1;
};

/// Pauses, then glides to a random point of a box, facing where it goes, and so on: a fish in its tank. The first
/// glide goes the way the item faces already.
class FloatWithinBoxCollider final : public IFloatingAnimation {
public:
    static void describe(TypeBuilder<FloatWithinBoxCollider>& type);
    IFloatingAnimationInstance CreateInstance(bool immediately) const override;

private:
    struct Glide;

    void advance(Glide& glide, Vector2 startPosition, const MovableAbstraction& item,
                 const SortingData& footprint) const;
    /// A point of the box, from its centre, where the item fits. With `ahead` 1 or -1 the point is no further left
    /// or right than `currentX`, the item's centre from the box's.
    Vector2 GetRandomPoint(Vector2 itemSize, float currentX, int ahead) const;

    /// The default never gets anywhere: author one that goes from 0 to 1.
    Curve _transitionEase = Curve::linear(0, 0, 1, 0);
    Handle<BoxCollider> _fitCollider;
    MinMaxFloat _pauseDuration{0, 2};
    float _transitionSpeed = 1;
};

/// Keeps an item afloat around the place where it was, by the sum of its ways to float, until it is stopped.
class FloatingAnimation final : public IAnimation {
public:
    static void describe(TypeBuilder<FloatingAnimation>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return 0; }

private:
    std::vector<Owned<IFloatingAnimation>> _floatingAnimations;
};

} // namespace dv::game
