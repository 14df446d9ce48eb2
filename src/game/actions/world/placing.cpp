/*
 * Works out offsets, snap types and fit for putting objects into holders from code. A snap goes in
 * a fixed order: the types of holder and snapper are matched, the holder is asked for proof that
 * the object fits, and only with that proof is it told to snap.
 */
#include "game/actions/world/placing.h"

#include "core/values/unmatched_case.h"
#include "game/actions/action_kinds.h"
#include "game/objects/action_apply_type.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"

namespace dv::game {

// The offset is negated because it leads back to the pivot. A bottom centre at (0, -2) from the
// pivot gives (0, 2), so the pivot ends up 2 above the place.
Vector2 snapOffsetOf(const InteractableObjectBaseInit& init, SnapOffset kind) {
    switch (kind) {
    case SnapOffset::TransformCenter:
        return {};
    case SnapOffset::BottomOffset:
        return -init.currentSortingData().localBottomAreaCenterOffset2D();
    case SnapOffset::CenterOffset:
        return -init.currentSortingData().localCollisionCenterOffset2D();
    }
    throw UnmatchedCase(kind);
}

Option<IResolvedSnapTypePair> resolvePairOrLog(const ICustomSnapperHolder& holder, const ICustomSnapper& snapper) {
    const auto pair = SnapTypes::TryInteractSnapTypes(holder, snapper);
    if (!pair) {
        Log::Error("Failed to resolve snap pair between " + pathOf(holder.GetInit()) + " and " +
                   pathOf(snapper.GetInit()));
    }
    return pair;
}

// Each step yields None if the one before failed, so the snapper is dereferenced only when it
// exists.
bool snapIfItFits(ICustomSnapperHolder& holder, InteractableObjectBaseInit& object, bool isImmediate) {
    const auto snapper = object.GetProperty<ICustomSnapper>();
    const auto pair = snapper ? SnapTypes::TryInteractSnapTypes(holder, *snapper) : None;
    const auto proof =
        pair ? holder.CanSnapSomethingOnIt(object, *pair, SizeRestrictionFitsNoCache::instance(), true).AsCanSnap()
             : None;
    if (proof) {
        holder.SnapSomethingOnIt(HolderData::CreateAndSetState(holder, *snapper, object, *pair, true),
                                 toApplyType(isImmediate), *proof);
    }
    return proof.isSome();
}

} // namespace dv::game
