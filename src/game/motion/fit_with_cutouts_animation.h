#pragma once

#include "engine/tween/easing.h"
#include "game/motion/cutouts.h"

namespace dv::game {

/// Moves an item to the nearest free place in an area, as on a shelf where things stand side by side. It fails when
/// there is none; run all the same, it moves the item to the area's pivot.
class MoveToFitColliderWithCutoutsAnimation final : public IAnimation {
public:
    using CutoutEntry = game::CutoutEntry;
    static void describe(TypeBuilder<MoveToFitColliderWithCutoutsAnimation>& type);

    AnimationDispose Animate(const MovableAbstraction& target, bool isImmediately, Vector3 snapOffset,
                             const TargetData& targetData) override;
    GetFinalPositionResult GetFinalPosition(SnapParentPlace snapParent, Vector3 snapOffset,
                                            const MovableAbstraction& transform,
                                            const TargetData& targetData) const override;
    GetFinalPositionResult GetFinalPosition(const TargetData& targetData, const MovableAbstraction& transform,
                                            Option<MinMaxFloat> clampYWp, bool prioritizeDroppingFirst) const;
    float duration() const override { return _duration; }
    bool playsDefaultSnapSound() const override { return true; }
    bool keepsRestoredPosition() const override { return true; }

    const Handle<Collider>& fitCollider() const { return _fitCollider; }
    /// Asks the holder that owns this animation to set `getCutoutsList` to what it holds.
    bool autoIncludeAlreadySnappedObjects() const { return _autoIncludeAlreadySnappedObjects; }

    /// While it is empty there is nothing to avoid.
    CollectSurfaceCutouts getCutoutsList;
    /// What the item keeps clear of too where there is room for that, as a picture hung on a wall keeps clear of what
    /// hangs there already; where there is not, it is placed clear of `getCutoutsList` alone.
    CollectSurfaceCutouts getCutoutsToAvoidWherePossible;
    /// What it keeps clear of before that, where there is room, as a clock hung on a wall keeps out from under the
    /// HUD's parts that stand over the world in play, where a finger finds the part and not the clock: where there is
    /// no room clear of this and of `getCutoutsToAvoidWherePossible`, it is placed clear of this and of
    /// `getCutoutsList`, and where there is none either, of `getCutoutsList` alone.
    CollectSurfaceCutouts getCutoutsToKeepInSight;

private:
    Vector2 finishPosition(const MovableAbstraction& target, const TargetData& targetData) const;

    Handle<Collider> _fitCollider;
    float _duration = 0.2f;
    EaseKind _ease = EaseKind::Linear;
    bool _autoIncludeAlreadySnappedObjects = true;
    AllowPlacingOutsideColliderYTopEdge _allowPlacingOutsideColliderYTopEdge =
        AllowPlacingOutsideColliderYTopEdge::Disallow;
    bool _allowPlacingOutsideColliderXLeftEdge = false;
    bool _allowPlacingOutsideColliderXRightEdge = false;
    bool _allowPlacingOutsideColliderY = false;
};

} // namespace dv::game
