/*
 * Moves an item to an authored place and predicts where that place is. `Animate` either writes the
 * end at once and returns an empty handle, or starts a tween and returns what `play` or
 * `playTracked` makes of it. `GetFinalPosition` works the end out without touching the item. The
 * kinds work in the parent's space and put the local place through `snapParent`, save for the
 * curve, which works in the world and turns just the offset. Where both methods build the same
 * end, change them together, or callers are told a place the item doesn't reach.
 */
#include "game/motion/move_animations.h"

#include "core/types/type_builder.h"
#include "engine/tween/tweens.h"
#include "game/motion/bezier.h"
#include "game/motion/item_tweens.h"
#include "kit/transforms/placement.h"

namespace dv::game {

namespace {

/// How far above its end point an arch is pulled.
constexpr float ARCH_HEIGHT = 1;

/// Where the item must stand for its marker to be at the parent's origin.
Vector2 offsetForMarker(const Transform& marker, const MovableAbstraction& item) {
    // Takes the sign of the scale and not its size, so a mirrored item mirrors the marker's
    // offset. With the marker at (0.5, 1) and a scale of (-2, 2) the result is (-0.5, -1) * (-1,
    // 1) = (0.5, -1).
    const Vector3 scale = item.localScale();
    return -XY(marker.localPosition()) * Vector2(Sign(scale.x), Sign(scale.y));
}

// Reads the position afresh and writes it back with one axis replaced, so that the other two keep
// what anything else has set meanwhile. Axis 0 is x, 1 is y and 2 is z.
void setLocalAxis(const MovableAbstraction& item, int axis, float value) {
    Vector3 position = item.localPosition();
    position[axis] = value;
    item.SetLocalPosition(position);
}

Tween tweenLocalAxis(const MovableAbstraction& item, int axis, float end, float duration, const Curve& ease) {
    // The start is read once, when the tween is made, and the curve is copied with it. The lerp is
    // unclamped so that a curve may overshoot: from 2 to 4, a curve value of 1.1 gives 4.2.
    const auto step = [=, start = item.localPosition()[axis]](float progress) {
        setLocalAxis(item, axis, LerpUnclamped(start, end, ease.evaluate(progress)));
    };
    // The curve is applied inside the step, so the tween itself stays linear. An ease set on it as
    // well would bend the progress twice.
    return tweenProgress(step, duration);
}

} // namespace

void MoveAnimation::describe(TypeBuilder<MoveAnimation>& type) {
    type.field("_duration", &MoveAnimation::_duration);
    type.field("_localPosition", &MoveAnimation::_localPosition);
    type.field("_ease", &MoveAnimation::_ease);
}

AnimationDispose MoveAnimation::Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                                        const TargetData&) {
    // A duration of zero or less takes the immediate path too, so no tween is made with one.
    if (isImmediately || _duration <= 0) {
        target.SetLocalPosition(Vector3(_localPosition, target.localPosition().z) + snapOffset);
        return {};
    }
    // The end is worked out here, once, so a change to `_localPosition` during the run doesn't
    // bend it.
    return play(tweenLocalPosition2D(target, _localPosition + XY(snapOffset), _duration).ease(_ease), target);
}

// The kinds that end an item under its parent predict that place through the parent's mirror, as the run puts it there:
// added to the parent's position as it stands, the place was the mirror image of where the item went under a shelf of
// furniture that the room editor has turned round.
GetFinalPositionResult MoveAnimation::GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                                       const MovableAbstraction&, const TargetData&) const {
    // The depth handed over is the offset's alone, because the item's own isn't read here.
    return GetFinalPositionResult::Success(snapParent.at(Vector3(_localPosition, 0) + snapOffset));
}

void MoveAnimationV2::describe(TypeBuilder<MoveAnimationV2>& type) {
    type.field("_duration", &MoveAnimationV2::_duration);
    // `Animate` and `GetFinalPosition` both dereference the marker without testing it, so it has
    // to be set before either is called.
    type.field("_localPosition", &MoveAnimationV2::_localPosition).notNull();
    type.field("_ease", &MoveAnimationV2::_ease);
    type.copyGivesNothing();
    type.diffNotImplemented();
}

AnimationDispose MoveAnimationV2::Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                                          const TargetData& targetData) {
    if (isImmediately || _duration <= 0) {
        target.SetLocalPosition(Vector3(offsetForMarker(*_localPosition, target), target.localPosition().z) +
                                snapOffset);
        return {};
    }
    // Holds its own copies of the marker's handle, the ease and the start, and so reads nothing of
    // this object while it runs. The end is worked out again at each step, which lets the item
    // follow a marker that moves or a scale that changes sign on the way. The start stays where
    // the item stood when the run began.
    const auto step = [=, marker = _localPosition, ease = _ease, start = XY(target.localPosition())](float progress) {
        const Vector2 end = offsetForMarker(*marker, target) + XY(snapOffset);
        SetLocalPosition2D(target.transform(), Lerp(start, end, ease(progress)));
    };
    const Transform& marker = *_localPosition;
    // Linked to the marker because the step dereferences it for as long as the tween runs.
    return playTracked(tweenProgress(step, _duration).linkTo(marker), target, targetData);
}

GetFinalPositionResult MoveAnimationV2::GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                                         const MovableAbstraction& transform, const TargetData&) const {
    // Uses the item's scale as it is at this call. If the item is flipped afterwards, the place
    // has to be asked for again.
    return GetFinalPositionResult::Success(
        snapParent.at(Vector3(offsetForMarker(*_localPosition, transform), 0) + snapOffset));
}

void MoveOnlyX::describe(TypeBuilder<MoveOnlyX>& type) {
    type.field("_duration", &MoveOnlyX::_duration);
    type.field("_localPositionX", &MoveOnlyX::_localPositionX);
    type.field("_ease", &MoveOnlyX::_ease);
    type.copyNotImplemented();
    type.diffNotImplemented();
}

AnimationDispose MoveOnlyX::Animate(const MovableAbstraction& target, bool isImmediately, Vector3,
                                    const TargetData& targetData) {
    if (isImmediately) {
        setLocalAxis(target, 0, _localPositionX);
        return {};
    }
    // The run starts from the x the item has now, and leaves y and z to whoever else moves them.
    return playTracked(tweenLocalAxis(target, 0, _localPositionX, _duration, _ease), target, targetData);
}

GetFinalPositionResult MoveOnlyX::GetFinalPosition(SnapParentPlace snapParent, Vector3, const MovableAbstraction&,
                                                   const TargetData&) const {
    // Just the x says something about this move. The zeros stand for the parent's origin on the
    // other two axes.
    return GetFinalPositionResult::Success(snapParent.at({_localPositionX, 0, 0}));
}

void MoveOnlyY::describe(TypeBuilder<MoveOnlyY>& type) {
    type.field("_duration", &MoveOnlyY::_duration);
    type.field("_localPositionY", &MoveOnlyY::_localPositionY);
    type.field("_ease", &MoveOnlyY::_ease);
    type.copyNotImplemented();
    type.diffNotImplemented();
}

AnimationDispose MoveOnlyY::Animate(const MovableAbstraction& target, bool isImmediately, Vector3,
                                    const TargetData& targetData) {
    if (isImmediately || _duration <= 0) {
        setLocalAxis(target, 1, _localPositionY);
        return {};
    }
    // Works as the x kind does, with the curve evaluated inside the step and not set on the tween.
    return playTracked(tweenLocalAxis(target, 1, _localPositionY, _duration, _ease), target, targetData);
}

GetFinalPositionResult MoveOnlyY::GetFinalPosition(SnapParentPlace snapParent, Vector3, const MovableAbstraction&,
                                                   const TargetData&) const {
    return GetFinalPositionResult::Success(snapParent.at({0, _localPositionY, 0}));
}

void MoveOnlyZ::describe(TypeBuilder<MoveOnlyZ>& type) {
    type.field("_duration", &MoveOnlyZ::_duration);
    type.field("_localPositionZ", &MoveOnlyZ::_localPositionZ);
    type.field("_ease", &MoveOnlyZ::_ease);
}

AnimationDispose MoveOnlyZ::Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                                    const TargetData&) {
    // Of the snap offset only z is used. An offset of -0.5 with a `_localPositionZ` of 2 gives a
    // depth of 1.5.
    const float depth = snapOffset.z + _localPositionZ;
    // Serves both the immediate path and the tween. It holds the item by value because the tween
    // calls it after this method has returned.
    const auto setDepth = [target](float z) { setLocalAxis(target, 2, z); };
    if (isImmediately || _duration <= 0) {
        setDepth(depth);
        return {};
    }
    return play(
        tweenValue<float>([target] { return target.localPosition().z; }, setDepth, depth, _duration).ease(_ease),
        target);
}

GetFinalPositionResult MoveOnlyZ::GetFinalPosition(SnapParentPlace snapParent, Vector3, const MovableAbstraction&,
                                                   const TargetData&) const {
    return GetFinalPositionResult::Success(snapParent.at({0, 0, _localPositionZ}));
}

void MovePositionAtTopAnimation::describe(TypeBuilder<MovePositionAtTopAnimation>& type) {
    type.field("_duration", &MovePositionAtTopAnimation::_duration);
    type.field("_localPosition", &MovePositionAtTopAnimation::_localPosition);
    type.field("_ease", &MovePositionAtTopAnimation::_ease);
}

AnimationDispose MovePositionAtTopAnimation::Animate(const MovableAbstraction& target, bool isImmediately, Vector3,
                                                     const TargetData& targetData) {
    // Worked out once, before the branch, so that both paths end in the same place. An item
    // flipped during the run still goes to the end for its old direction.
    const Vector2 end = endPosition(target, targetData);
    if (isImmediately || _duration <= 0) {
        SetLocalPosition2D(target.transform(), end);
        return {};
    }
    return play(tweenLocalPosition2D(target, end, _duration).ease(_ease), target);
}

GetFinalPositionResult MovePositionAtTopAnimation::GetFinalPosition(SnapParentPlace snapParent, Vector3,
                                                                    const MovableAbstraction& transform,
                                                                    const TargetData& targetData) const {
    // Goes through `endPosition` as the run does, and like it leaves the snap offset out.
    return GetFinalPositionResult::Success(snapParent.at(Vector3(endPosition(transform, targetData), 0)));
}

Vector2 MovePositionAtTopAnimation::endPosition(const MovableAbstraction& item, const TargetData& targetData) const {
    // Takes the collision centre's offset away, mirrored as the item is, and then half the box's
    // height, which leaves the middle of the box's top edge on `_localPosition`. With a place of
    // (0, 3), an offset of (0.2, 0.5), a flip of (-1, 1) and a height of 2, the item goes to (0.2,
    // 1.5): the box's centre is then at (0, 2) and its top at 3.
    const SortingData& footprint = targetData.sortingData;
    return _localPosition - footprint.localCollisionCenterOffset2D() * XY(item.GetScaleForXFlipping()) -
           Vector2(0, footprint.collisionSize2D().y / 2);
}

void MoveCurveAnimation::describe(TypeBuilder<MoveCurveAnimation>& type) {
    type.field("_duration", &MoveCurveAnimation::_duration);
    type.field("_endPoint", &MoveCurveAnimation::_endPoint).notNull();
    type.field("_ease", &MoveCurveAnimation::_ease);
}

// The kinds that move an item in the location take a holder's offset in the holder's own space, as those that move it
// under its parent do: added as it stood, it put the item on the far side under a holder that the room editor has
// turned round.
AnimationDispose MoveCurveAnimation::Animate(const MovableAbstraction& target, bool isImmediately, Vector3 localOffset,
                                             const TargetData&) {
    const Vector3 snapOffset = SnapParentPlace::OfParentOf(target).turned(localOffset);
    const Vector3 start = target.position3D();
    const Vector3 firstEnd = _endPoint->position();
    // Halfway between the two ends, but with its height counted from the end point and not from
    // the start. From (0, 0) to (4, 2) it is (2, 3). It isn't moved again if the end point moves
    // during the run.
    const Vector3 middle = WithY(Lerp(start, firstEnd, 0.5f), firstEnd.y + ARCH_HEIGHT);
    // The end point's position is read at each step, so the throw follows it, while the start and
    // the middle stay fixed. The depth comes from the start plus the offset's z, whatever the end
    // point's own depth is.
    const auto setPosition = [=, end = _endPoint](float progress) {
        target.SetPosition3D(WithZ(QuadBezier(progress, start, middle, end->position()), start.z) + snapOffset);
    };
    if (isImmediately) {
        // Progress 1 goes through the same function as the tween, so the arch and the immediate
        // path share one formula for the end.
        setPosition(1);
        return {};
    }
    return play(tweenProgress(setPosition, _duration).ease(_ease).linkTo(*_endPoint), target);
}

GetFinalPositionResult MoveCurveAnimation::GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                                            const MovableAbstraction&, const TargetData&) const {
    // Neither the start nor the arch matters to the end. The answer holds for where the end point
    // is now, so it goes out of date if that point moves.
    return GetFinalPositionResult::Success(_endPoint->position() + snapParent.turned(snapOffset));
}

} // namespace dv::game
