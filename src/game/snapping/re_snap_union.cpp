/*
 * Remembers how an object is attached and later attaches it, or its replacement, the same way.
 * Create looks for a holder first, then a hand, then a surface, and records the first that it
 * finds. Resnap acts on the recorded case, and for a holder it asks again whether the snap is
 * allowed, since things may have changed in between.
 */
#include "game/snapping/re_snap_union.h"

#include "core/types/enum_names.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/snap_resolution.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface_interface.h"

namespace dv::game {

Option<ReSnapUnion> ReSnapUnion::Create(InteractableObjectBaseInit& holderInit, bool unsnap) {
    const auto snapper = holderInit.GetProperty<ICustomSnapper>();
    if (const auto snap = snapper ? snapper->IsSnapped() : None) {
        if (unsnap) {
            snapper->TryUnsnap(true);
        }
        // The position is read after any unsnapping, so it is where the object is once it has come
        // off. The surface case below does the same.
        return ReSnapUnion(Holder{snap->snappedTo, holderInit.position2D()});
    }
    const auto handHeld = holderInit.GetProperty<IHandHeld>();
    if (const auto hand = handHeld ? handHeld->IsHandHeldSnapped() : None) {
        if (unsnap) {
            handHeld->TryUnsnap(true, true, true);
        }
        return ReSnapUnion(HandHeld{hand->character, hand->location, hand->snapType});
    }
    if (const auto surface = holderInit.IsSnappedToSurface()) {
        if (unsnap) {
            holderInit.TrySurfaceUnsnap();
        }
        return ReSnapUnion(Surface{surface, holderInit.position2D()});
    }
    return None;
}

Handle<InteractableObjectBaseInit> ReSnapUnion::Resnap(InteractableObjectBaseInit& holderInit,
                                                       const PostLoadInitCommonArgs& commonArgs,
                                                       bool applySamePosition) const {
    const auto moveTo = [&](Vector2 position) {
        if (applySamePosition) {
            // Only a 2D position is recorded, so z becomes 0 here.
            holderInit.getTransform().SetPosition3D(Vector3(position, 0));
        }
    };
    if (const HandHeld* hand = AsHandHeld()) {
        if (const auto item = holderInit.GetProperty<IHandHeld>(); item && hand->character) {
            // An item that was in both hands is given back through CloserHand_Right; any other
            // location is passed on unchanged.
            const bool wasInBoth = hand->location == HoldingHandSpine_3::BothHands;
            hand->character->holdAgain(*item, wasInBoth ? HoldingHandSpine_3::CloserHand_Right : hand->location,
                                       hand->snapType);
        }
    } else if (const Holder* place = AsHolder()) {
        const auto snapper = holderInit.GetProperty<ICustomSnapper>();
        // The default answer stands for an object without a snapper or a holder that is gone. It
        // keeps the block below, which dereferences both, from running.
        const auto answer = snapper && place->holder
                                ? SnappingExts::CanSnapSomethingOnIt(*place->holder, *snapper, {.logErrors = false})
                                : SnappingExts::CanSnapAnswer();
        if (answer) {
            // The recipe is tried before the snap. If it yields something, the original is neither
            // snapped nor moved, and the caller must carry on with the returned object.
            if (const auto crafted = tryRecipe(*place->holder, *snapper, commonArgs)) {
                return crafted;
            }
            place->holder->SnapSomethingOnIt(
                HolderData::CreateAndSetState(*place->holder, *snapper, holderInit, *answer.resolvedPair, true),
                ActionApplyType::Immediate, *answer.snapCondition.AsCanSnap());
            moveTo(place->position);
        }
    } else if (const Surface* ground = AsSurface(); ground->surface) {
        // The other two cases are ruled out by now, so the surface record itself exists, and only
        // the handle in it had to be checked.
        ground->surface->SnapSomethingToIt(holderInit, false);
        moveTo(ground->position);
    }
    // Also reached when nothing was attached, so a returned handle does not prove that the snap
    // took place.
    return holderInit;
}

std::string ReSnapUnion::ToString() const {
    if (const HandHeld* hand = AsHandHeld()) {
        return format("ReSnapUnion(HandHeld, ({}, {}))", hand->character, enumName(hand->location));
    }
    if (const Holder* place = AsHolder()) {
        return format("ReSnapUnion(Holder, ({}, {}))", place->holder, place->position);
    }
    return format("ReSnapUnion(Surface, ({}, {}))", AsSurface()->surface, AsSurface()->position);
}

} // namespace dv::game
