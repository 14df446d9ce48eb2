/*
 * Moves an item by the least distance that puts it inside a region or onto a line, either at once
 * or as a tween. The calculation starts from the item's collision centre, holds it between the two
 * ends, and then takes the centre's offset off again to get a pivot position. Animate and
 * GetFinalPosition go through the same calculation, so the place foretold and the place reached
 * come from one rule. For a tween the centre is measured when Animate is called, but the finish is
 * worked out later, in the playNextFrame callback. The collider and the line between two
 * transforms are handled in world coordinates, the other lines in those of the item's parent, and
 * offsets and flips must come from the same space.
 */
#include "game/motion/fit_animations.h"

#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/collision/box_collider.h"
#include "engine/tween/tweens.h"
#include "game/motion/item_tweens.h"
#include "kit/transforms/placement.h"

namespace dv::game {

namespace {

// Small enough to let a centre reach the very edge of a region, yet above zero, so scaleToFit
// still divides by it.
constexpr float POINT_SIZE = 0.0001f;

/// The nearest place for the centre of something that wide between the two ends; their middle if it is too wide.
float fitBetween(float center, float width, float low, float high) {
    // The width test comes first because the lower bound of the clamp would otherwise pass the
    // upper one. Between 0 and 4, a centre at 5 with width 2 is held to 1..3 and gives 3, while
    // width 6 gives the middle, 2.
    return width > high - low ? (low + high) / 2 : Clamp(center, low + width / 2, high - width / 2);
}

/// From the item's pivot to its centre, under its parent, or in the location when `inTheLocation`.
float centerOffsetX(const MovableAbstraction& item, const SortingData& footprint, bool inTheLocation) {
    // A mirrored item has its centre on the other side of its pivot. The flip has to be read in
    // the space of the position that the offset is added to or taken from.
    const Vector3 flip = inTheLocation ? item.GetWorldScaleForXFlipping() : item.GetScaleForXFlipping();
    return footprint.localCollisionCenterOffset().x * flip.x;
}

} // namespace

void MoveToFitColliderAnimation::describe(TypeBuilder<MoveToFitColliderAnimation>& type) {
    type.field("_fitCollider", &MoveToFitColliderAnimation::_fitCollider).notNull();
    type.field("_snapperSize", &MoveToFitColliderAnimation::_snapperSize);
    type.field("_duration", &MoveToFitColliderAnimation::_duration);
    type.field("_ease", &MoveToFitColliderAnimation::_ease);
    type.field("_maybeScaleDownToFitIn", &MoveToFitColliderAnimation::_maybeScaleDownToFitIn).notCompared();
    // The place it found last goes with a copy, and counts as a difference.
    type.afterCopy([](MoveToFitColliderAnimation& copy, const MoveToFitColliderAnimation& original) {
        copy._finishPosition = original._finishPosition;
    });
    type.compareAlso([](const MoveToFitColliderAnimation& animation, const MoveToFitColliderAnimation& other) {
        // The limit is on a squared length, so places less than 0.00001 apart count as equal.
        return SqrMagnitude(animation._finishPosition - other._finishPosition) < 1e-10f
                   ? std::vector<std::string>{}
                   : std::vector<std::string>{"_finishPosition: diff"};
    });
}

AnimationDispose MoveToFitColliderAnimation::Animate(const MovableAbstraction& target, bool isImmediately, Vector3,
                                                     const TargetData& targetData) {
    const SortingData& footprint = targetData.sortingData;
    const Vector2 center = footprint.WorldPosForCollisionCenter2D(target.transform());
    if (isImmediately || _duration <= 0) {
        const Finish finish = CalculateThings(center, target, footprint);
        target.SetPosition2D(XY(finish.position));
        if (finish.scale) {
            target.SetLocalScale(*finish.scale);
        }
        return {};
    }
    // The footprint is captured by value, so the callback does not depend on the caller's
    // targetData. The animation itself is captured by pointer and must still exist when the
    // callback runs. The region is read only then, so a collider that has moved in the meantime is
    // met where it now stands.
    return playNextFrame(target, [this, target, center, footprint]() -> Tween {
        const Finish finish = CalculateThings(center, target, footprint);
        const Tween move = tweenWorldPosition2D(target, XY(finish.position), _duration).ease(_ease);
        if (!finish.scale) {
            return move;
        }
        // The scale runs alongside the move and takes as long. Only the move is given the ease.
        return TweenSequence().append(move).join(tweenScale(target.transform(), *finish.scale, _duration));
    });
}

GetFinalPositionResult MoveToFitColliderAnimation::GetFinalPosition(SnapParentPlace, Vector3,
                                                                    const MovableAbstraction& transform,
                                                                    const TargetData& targetData) const {
    const SortingData& footprint = targetData.sortingData;
    const Vector2 center = footprint.WorldPosForCollisionCenter2D(transform.transform());
    // This succeeds even for an item that is too large, and it overwrites _finishPosition although
    // the method is const, so a mere query can change how two animations compare.
    return GetFinalPositionResult::Success(CalculateThings(center, transform, footprint).position);
}

MoveToFitColliderAnimation::Finish MoveToFitColliderAnimation::CalculateThings(Vector2 center,
                                                                               const MovableAbstraction& item,
                                                                               const SortingData& footprint) const {
    const Vector2 size = sizeOf(footprint);
    const Rect room = region();
    const float x = fitBetween(center.x, size.x, room.xMin(), room.xMax());
    // Height differs from width for an item that is too large: it stands on the bottom instead of
    // being centred. In a room from 0 to 4, an item 6 high gets its centre at 3, where fitBetween
    // would give 2.
    const float y =
        size.y > room.height ? room.yMin() + size.y / 2 : fitBetween(center.y, size.y, room.yMin(), room.yMax());
    _finishPosition = Vector3(x, y, 0) - footprint.localCollisionCenterOffset() * item.GetWorldScaleForXFlipping();
    // The factor becomes the local x and y scale outright and is not multiplied into the present
    // one. Depth keeps its scale.
    return {_finishPosition, scaleToFit(size, room.size()).Map([&](float factor) {
                return Vector3(factor, factor, item.localScale().z);
            })};
}

Vector2 MoveToFitColliderAnimation::sizeOf(const SortingData& footprint) const {
    switch (_snapperSize) {
    case SnapperSize::AccordingToSortingData:
        return footprint.collisionSize2D();
    case SnapperSize::CenterPoint:
        return Vector2(POINT_SIZE);
    }
    throw UnmatchedCase(_snapperSize);
}

Rect MoveToFitColliderAnimation::region() const {
    const auto box = _fitCollider.as<BoxCollider>();
    if (!box) {
        return _fitCollider->bounds().rect();
    }
    const Transform& transform = box->transform();
    // Both sides are multiplied by the x scale, so the box is taken to be scaled evenly. The
    // absolute value keeps the size positive under a mirrored transform: 3 by 2 at scale -2
    // becomes 6 by 4.
    return Rect::fromCenter(XY(transform.position()) + box->offset(), box->size() * std::abs(transform.lossyScale().x));
}

Option<float> MoveToFitColliderAnimation::scaleToFit(Vector2 size, Vector2 room) const {
    // Never above 1, so items shrink but do not grow. A size of zero gives 1 and avoids the
    // division.
    const auto factor = [&](int axis) { return size[axis] > 0 ? Clamp01(room[axis] / size[axis]) : 1; };
    switch (_maybeScaleDownToFitIn.GetOrElse(ScaleDownToFitInOptions::None)) {
    case ScaleDownToFitInOptions::None:
        return None;
    case ScaleDownToFitInOptions::ScaleX:
        return factor(0);
    case ScaleDownToFitInOptions::ScaleY:
        return factor(1);
    case ScaleDownToFitInOptions::ScaleBoth:
        // The smaller factor makes both sides fit: 4 by 5 in a room of 3 by 2 gives 0.75 and 0.4,
        // so 0.4 is used.
        return std::min(factor(0), factor(1));
    }
    // Reading the option is sound here, because an empty one was treated as None above and has
    // already returned.
    throw UnmatchedCase(*_maybeScaleDownToFitIn);
}

void MoveToFitLocalLineAnimation::describe(TypeBuilder<MoveToFitLocalLineAnimation>& type) {
    type.field("_lineCenter", &MoveToFitLocalLineAnimation::_lineCenter);
    type.field("_lineWidth", &MoveToFitLocalLineAnimation::_lineWidth).nonZero();
    type.field("_duration", &MoveToFitLocalLineAnimation::_duration);
    type.field("_ease", &MoveToFitLocalLineAnimation::_ease);
    type.copyGivesNothing();
    type.differsFromNothing();
}

AnimationDispose MoveToFitLocalLineAnimation::Animate(const MovableAbstraction& target, bool isImmediately,
                                                      Vector3 snapOffset, const TargetData& targetData) {
    const SortingData& footprint = targetData.sortingData;
    const float center = centerX(target, footprint, snapOffset);
    // Duration is not looked at here, so a zero duration still goes through the tween.
    if (isImmediately) {
        SetLocalPosition2D(target.transform(), CalculateThings(center, target, footprint, snapOffset));
        return {};
    }
    return playNextFrame(target, [this, target, center, footprint, snapOffset] {
        const Vector2 finish = CalculateThings(center, target, footprint, snapOffset);
        return tweenLocalPosition2D(target, finish, _duration).ease(Easing::along(_ease));
    });
}

GetFinalPositionResult MoveToFitLocalLineAnimation::GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                                                     const MovableAbstraction& transform,
                                                                     const TargetData& targetData) const {
    const SortingData& footprint = targetData.sortingData;
    const Vector2 finish = CalculateThings(centerX(transform, footprint, snapOffset), transform, footprint, snapOffset);
    // The finish is in the parent's space, so it has to go through the snap parent before it is
    // returned.
    return GetFinalPositionResult::Success(snapParent.at(Vector3(finish, 0)));
}

float MoveToFitLocalLineAnimation::centerX(const MovableAbstraction& item, const SortingData& footprint,
                                           Vector3 snapOffset) {
    return item.localPosition().x + snapOffset.x + centerOffsetX(item, footprint, false);
}

Vector2 MoveToFitLocalLineAnimation::CalculateThings(float centerX, const MovableAbstraction& item,
                                                     const SortingData& footprint, Vector3 snapOffset) const {
    const float x = fitBetween(centerX, footprint.collisionSize().x, _lineCenter.x - _lineWidth / 2,
                               _lineCenter.x + _lineWidth / 2);
    // The snap offset that centerX added is taken off again, so an item already within the line
    // keeps its x. With pivot 1, snap offset 0.5 and centre offset 0.25 the centre is 1.75; if it
    // is held to 1.5, the pivot ends at 0.75.
    return {x - centerOffsetX(item, footprint, false) - snapOffset.x,
            _lineCenter.y + pivotHeight(footprint, snapOffset)};
}

void MoveToFitIntoPocketAnimation::describe(TypeBuilder<MoveToFitIntoPocketAnimation>& type) {
    type.base<MoveToFitLocalLineAnimation>();
    type.field("_pocketDepth", &MoveToFitIntoPocketAnimation::_pocketDepth).nonZero();
}

float MoveToFitIntoPocketAnimation::pivotHeight(const SortingData& footprint, Vector3) const {
    // The first term is the height of the item's centre above the line. With depth 1, an item 3
    // high gets 0.5, which puts its bottom at -1, on the floor; an item 1 high gets 0. Taking off
    // the centre's offset then gives the pivot.
    return std::max(footprint.collisionSize().y / 2 - _pocketDepth, 0.f) - footprint.localCollisionCenterOffset().y;
}

void MoveToFitOntoLineAnimation2::describe(TypeBuilder<MoveToFitOntoLineAnimation2>& type) {
    type.field("_lineLeftXY", &MoveToFitOntoLineAnimation2::_lineLeftXY).notNull();
    type.field("_lineRightX", &MoveToFitOntoLineAnimation2::_lineRightX).notNull();
    type.field("_duration", &MoveToFitOntoLineAnimation2::_duration);
    type.field("_ease", &MoveToFitOntoLineAnimation2::_ease);
    type.copyGivesNothing();
    type.differsFromNothing();
}

// The line lies in the location, but a holder's offset is taken in the holder's own space, as the moves under a parent
// take it: under a holder that the room editor has turned round, it went the other way.
AnimationDispose MoveToFitOntoLineAnimation2::Animate(const MovableAbstraction& target, bool isImmediately,
                                                      Vector3 localOffset, const TargetData& targetData) {
    const Vector3 snapOffset = SnapParentPlace::OfParentOf(target).turned(localOffset);
    const SortingData& footprint = targetData.sortingData;
    const float center = centerX(target, footprint, snapOffset);
    if (isImmediately || _duration <= 0) {
        target.SetPosition2D(CalculateThings(center, target, footprint, snapOffset));
        return {};
    }
    return playNextFrame(target, [this, target, center, footprint, snapOffset] {
        const Vector2 finish = CalculateThings(center, target, footprint, snapOffset);
        return tweenWorldPosition2D(target, finish, _duration).ease(Easing::along(_ease));
    });
}

GetFinalPositionResult MoveToFitOntoLineAnimation2::GetFinalPosition(SnapParentPlace snapParent, Vector3 localOffset,
                                                                     const MovableAbstraction& transform,
                                                                     const TargetData& targetData) const {
    // The turn comes from the parent passed in, whereas Animate uses the one the item has at that
    // moment.
    const Vector3 snapOffset = snapParent.turned(localOffset);
    const SortingData& footprint = targetData.sortingData;
    // Only this query refuses a wide item; Animate would centre it. On a line from 1 to 3, width 2
    // still passes and width 3 fails. The left transform must really lie to the left, or the
    // length turns negative.
    if (footprint.collisionSize().x > _lineRightX->position().x - _lineLeftXY->position().x) {
        return GetFinalPositionResult::Failure();
    }
    const Vector2 finish = CalculateThings(centerX(transform, footprint, snapOffset), transform, footprint, snapOffset);
    return GetFinalPositionResult::Success(Vector3(finish, snapParent.position.z));
}

float MoveToFitOntoLineAnimation2::centerX(const MovableAbstraction& item, const SortingData& footprint,
                                           Vector3 snapOffset) {
    return item.position2D().x + snapOffset.x + centerOffsetX(item, footprint, true);
}

Vector2 MoveToFitOntoLineAnimation2::CalculateThings(float centerX, const MovableAbstraction& item,
                                                     const SortingData& footprint, Vector3 snapOffset) const {
    const Vector3 left = _lineLeftXY->position();
    const float x = fitBetween(centerX, footprint.collisionSize().x, left.x, _lineRightX->position().x);
    // Sideways the snap offset cancels out, but in height it stays and raises the pivot. The
    // height of the right transform is not read.
    return {x - centerOffsetX(item, footprint, true), left.y + snapOffset.y};
}

} // namespace dv::game
