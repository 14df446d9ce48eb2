#pragma once

// How dragging an object over a holder and letting it go turns into a snap.

#include "game/snapping/can_snap_result.h"
#include "game/snapping/snap_types.h"
#include "game/touch/resolved_interactions.h"

namespace dv::game {

struct TriggerEvaluation;

/// The snapping interaction of a dragged object, the evaluation's main one, with a holder of the other object. A holder
/// that is full still has one, since the two may make a recipe. None for an empty holder handle.
Option<ResolvedInteractions> TryResolveCustomSnapper(const TriggerEvaluation& triggerEvaluation,
                                                     const PostLoadInitCommonArgs& commonArgs,
                                                     Handle<ICustomSnapperHolder> maybeSecondaryObjectSnapperHolder,
                                                     ISizeRestrictionFitsCache& sizeRestrictionFitsCache);

/// False when the snapper blocks any of the holder's default snap types.
bool IsSnapperInteractableWithSnapperHolder(const ICustomSnapper& snapper, const ICustomSnapperHolder& snapperHolder);

struct SnapStepOptions {
    bool isImmediate = false;
    /// A player may not snap what is blocked.
    bool isUserAction = false;
    bool keepLocalScale = false;
};

/// Frees the object from hands, surfaces and falls, offers it to recipes and bags, and otherwise snaps it if the
/// holder's answer allows that.
OnReleaseResult TrySnappingSnapperToHolder(ICustomSnapperHolder& snapperHolder, ICustomSnapper& snapper,
                                           const IResolvedSnapTypePair& resolvedPairInitial,
                                           const CanSnapSomethingOnItResult& proofThatYouCheckedIfItCanBeSnapped,
                                           const PostLoadInitCommonArgs& commonArgs,
                                           const SnapStepOptions& options = {});

/// What the location's recipe book turns the two into; empty when they make no recipe.
Handle<InteractableObjectBaseInit> tryRecipe(ICustomSnapperHolder& holder, ICustomSnapper& snapper,
                                             const PostLoadInitCommonArgs& commonArgs);

} // namespace dv::game
