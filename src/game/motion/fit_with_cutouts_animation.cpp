/*
 * Finds the free spot in the area of `_fitCollider` where an item fits and brings it there, at
 * once or by a tween. Query and move share one `GetFinalPosition` overload, which collects the
 * cutouts anew on each call from the public callbacks. It tries up to three lists of cutouts, the
 * strictest first, and takes the first place found. When no list leaves room, a query reports a
 * failure, while a move ends at the collider's own position.
 */
#include "game/motion/fit_with_cutouts_animation.h"

#include "core/collections/pooled.h"
#include "core/types/type_builder.h"
#include "engine/collision/collider.h"
#include "game/motion/item_tweens.h"

namespace dv::game {

void MoveToFitColliderWithCutoutsAnimation::describe(TypeBuilder<MoveToFitColliderWithCutoutsAnimation>& type) {
    using Fit = MoveToFitColliderWithCutoutsAnimation;
    // `GetFinalPosition` and `finishPosition` dereference the collider without a check.
    type.field("_fitCollider", &Fit::_fitCollider).notNull();
    type.field("_duration", &Fit::_duration);
    type.field("_ease", &Fit::_ease);
    type.field("_autoIncludeAlreadySnappedObjects", &Fit::_autoIncludeAlreadySnappedObjects);
    type.field("_allowPlacingOutsideColliderYTopEdge", &Fit::_allowPlacingOutsideColliderYTopEdge);
    type.field("_allowPlacingOutsideColliderXLeftEdge", &Fit::_allowPlacingOutsideColliderXLeftEdge);
    type.field("_allowPlacingOutsideColliderXRightEdge", &Fit::_allowPlacingOutsideColliderXRightEdge);
    type.field("_allowPlacingOutsideColliderY", &Fit::_allowPlacingOutsideColliderY);
    type.copyGivesNothing();
    type.differsFromNothing();
}

AnimationDispose MoveToFitColliderWithCutoutsAnimation::Animate(const MovableAbstraction& target, bool isImmediately,
                                                                Vector3 snapOffset, const TargetData& targetData) {
    if (isImmediately || _duration == 0) {
        // The place found has no depth of its own, so the item keeps its z, shifted by
        // `snapOffset.z`.
        target.SetPosition3D(Vector3(finishPosition(target, targetData), target.z() + snapOffset.z));
        return {};
    }
    // The place is searched for inside the lambda, in the next frame, so it takes in the cutouts
    // as they are then. The raw `this` holds because `playNextFrame` calls the lambda only if the
    // animation still exists.
    return playNextFrame(target, [this, target, targetData] {
        return tweenWorldPosition2D(target, finishPosition(target, targetData), _duration).ease(_ease);
    });
}

GetFinalPositionResult MoveToFitColliderWithCutoutsAnimation::GetFinalPosition(SnapParentPlace, Vector3,
                                                                               const MovableAbstraction& transform,
                                                                               const TargetData& targetData) const {
    // The parent and the snap offset play no part, because the place is found in world space.
    return GetFinalPosition(targetData, transform, None, false);
}

GetFinalPositionResult MoveToFitColliderWithCutoutsAnimation::GetFinalPosition(const TargetData& targetData,
                                                                               const MovableAbstraction& transform,
                                                                               Option<MinMaxFloat> clampYWp,
                                                                               bool prioritizeDroppingFirst) const {
    const SortingData& footprint = targetData.sortingData;
    const Droppable droppable{footprint.collisionSize2D(), footprint.bottomAreaYSize(),
                              targetData.surfaceCutoutsBehavior};
    Pooled<std::vector<Cutout>> cutouts;
    if (getCutoutsList) {
        getCutoutsList(droppable, *cutouts);
    }
    const CutoutEntry item{transform, transform.position2D(), footprint.collisionSize2D(),
                           footprint.localCollisionCenterOffset2D()};
    const PlacementRules rules{.clampYWp = clampYWp,
                               .allowOutsideLeft = _allowPlacingOutsideColliderXLeftEdge,
                               .allowOutsideRight = _allowPlacingOutsideColliderXRightEdge,
                               .allowOutsideBottom = _allowPlacingOutsideColliderY,
                               .allowOutsideTop = _allowPlacingOutsideColliderYTopEdge,
                               .prioritizeDroppingFirst = prioritizeDroppingFirst};
    Option<Vector2> place;
    Pooled<std::vector<Cutout>> inSight;
    if (getCutoutsToKeepInSight) {
        // The callback receives a list that holds the hard cutouts already. An unchanged size is
        // taken to mean that it added none; the list is then cleared, which marks this tier as
        // absent and spares a second search with the same cutouts.
        inSight->assign(cutouts->begin(), cutouts->end());
        getCutoutsToKeepInSight(droppable, *inSight);
        if (inSight->size() == cutouts->size()) {
            inSight->clear();
        }
    }
    // The first of these that leaves room decides.
    const std::vector<Cutout>& hard = inSight->empty() ? *cutouts : *inSight;
    // If there are 3 hard cutouts and the callbacks add 2 to keep in sight and 4 to avoid, the
    // searches use 9, then 5, then 3 cutouts. With none to keep in sight they use 7, then 3.
    if (getCutoutsToAvoidWherePossible) {
        Pooled<std::vector<Cutout>> more;
        more->assign(hard.begin(), hard.end());
        getCutoutsToAvoidWherePossible(droppable, *more);
        place = CalculateBestPositionForPlacement(*_fitCollider, item, *more, rules);
    }
    if (!place && !inSight->empty()) {
        place = CalculateBestPositionForPlacement(*_fitCollider, item, *inSight, rules);
    }
    if (!place) {
        place = CalculateBestPositionForPlacement(*_fitCollider, item, *cutouts, rules);
    }
    // The 0 is a filler and not a depth: callers should read only x and y.
    return place ? GetFinalPositionResult::Success(Vector3(*place, 0)) : GetFinalPositionResult::Failure();
}

Vector2 MoveToFitColliderWithCutoutsAnimation::finishPosition(const MovableAbstraction& target,
                                                              const TargetData& targetData) const {
    return XY(
        GetFinalPosition(targetData, target, None, false).position().GetOrElse(_fitCollider->transform().position()));
}

} // namespace dv::game
