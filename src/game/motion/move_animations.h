/*
 * Declares seven kinds of move behind the one `IAnimation` interface. Each keeps its authored
 * values in private fields, which `describe` registers under their names, and `Animate` reads
 * those fields without writing to them. What changes during a run lives in the tween and its
 * lambdas. The kinds differ in what they fix: both axes, a single axis, a marker, the top of the
 * collision box, or a point in the world.
 */
#pragma once

// The animations that move an item straight to an authored place.

#include "core/math/curve.h"
#include "engine/tween/easing.h"
#include "game/motion/item_animation.h"
#include "kit/tweening/serialized_ease.h"

namespace dv::game {

/// To a place in the item's parent, plus the snap offset. This is the default way into a holder.
class MoveAnimation final : public IAnimation {
public:
    static void describe(TypeBuilder<MoveAnimation>& type);
    MoveAnimation() = default;
    // Sets the duration alone, so the ease stays linear.
    explicit MoveAnimation(float duration) : _duration(duration) {}

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }
    // Of the kinds declared here, this is the one that overrides the two questions about sound.
    // The others keep the answers of `IAnimation`.
    bool playsDefaultSnapSound() const override { return true; }
    bool givesCollectionSnapSound() const override { return true; }

private:
    // Zero or less makes `Animate` place the item at once, but `duration()` still returns the
    // number as it stands.
    float _duration = 0.2f;
    // In the parent's space. It has no depth, since the item keeps its own.
    Vector2 _localPosition;
    EaseKind _ease = EaseKind::Linear;
};

/// So that a marker on the item ends at the parent's origin, plus the snap offset.
class MoveAnimationV2 final : public IAnimation {
public:
    static void describe(TypeBuilder<MoveAnimationV2>& type);
    MoveAnimationV2() = default;
    // Leaves the marker unset, so it must be filled in before the animation is run or asked for
    // its end.
    explicit MoveAnimationV2(float duration) : _duration(duration) {}

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }

private:
    float _duration = 0.2f;
    // A marker and not a position. The item goes to the negative of the marker's local position,
    // with signs mirrored as the item's scale is.
    Handle<Transform> _localPosition;
    // Called as a function inside the step, where most other kinds here hand an `EaseKind` or a
    // `Curve` on to be applied.
    SerializedEaseV2 _ease;
};

/// Changes only the local x. It ignores the snap offset.
class MoveOnlyX final : public IAnimation {
public:
    static void describe(TypeBuilder<MoveOnlyX>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }

private:
    float _duration = 0.2f;
    // In the parent's space. The tween ends here only if `_ease` gives 1 at progress 1: from 0 to
    // 10, a curve that ends at 0.9 leaves the item at 9.
    float _localPositionX = 0;
    Curve _ease = Curve::linear();
};

/// Changes only the local y. It ignores the snap offset.
class MoveOnlyY final : public IAnimation {
public:
    static void describe(TypeBuilder<MoveOnlyY>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }

private:
    float _duration = 0.2f;
    // In the parent's space, and reached under the same condition on the curve as the x of
    // `MoveOnlyX`.
    float _localPositionY = 0;
    Curve _ease = Curve::linear();
};

/// Changes only the local depth.
class MoveOnlyZ final : public IAnimation {
public:
    static void describe(TypeBuilder<MoveOnlyZ>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }

private:
    float _duration = 0.2f;
    // The run adds the snap offset's z to this, and ignores the offset's x and y.
    float _localPositionZ = 0;
    EaseKind _ease = EaseKind::Linear;
};

/// Hangs the item, as on a hook: the top of its collision box meets a place in its parent.
class MovePositionAtTopAnimation final : public IAnimation {
public:
    static void describe(TypeBuilder<MovePositionAtTopAnimation>& type);
    MovePositionAtTopAnimation() = default;
    explicit MovePositionAtTopAnimation(float duration) : _duration(duration) {}

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }

private:
    // Gives the item's local position for the hang. The run and the prediction share it, so a
    // change here reaches both. It depends on the item's flip and on the collision box in
    // `targetData`.
    Vector2 endPosition(const MovableAbstraction& item, const TargetData& targetData) const;

    float _duration = 0.2f;
    // Where the middle of the box's top edge goes, in the parent's space. The item's own origin
    // usually ends lower.
    Vector2 _localPosition;
    EaseKind _ease = EaseKind::Linear;
};

/// Throws the item in an arch to a point in the world, which may move meanwhile.
class MoveCurveAnimation final : public IAnimation {
public:
    static void describe(TypeBuilder<MoveCurveAnimation>& type);
    MoveCurveAnimation() = default;
    // Leaves the end point unset. `Animate` and `GetFinalPosition` both dereference it, so it has
    // to be given first.
    explicit MoveCurveAnimation(float duration) : _duration(duration) {}

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    float duration() const override { return _duration; }
    // A reference into this object, good for as long as the animation lives. Copy the handle to
    // keep it longer.
    const Handle<Transform>& endPoint() const { return _endPoint; }
    EaseKind ease() const { return _ease; }

private:
    float _duration = 0.2f;
    // Its world position is read again at each step of the throw, so it is needed until the run is
    // over.
    Handle<Transform> _endPoint;
    EaseKind _ease = EaseKind::Linear;
};

} // namespace dv::game
