/*
 * Turns one contact between two objects into handlers for enter, stay, exit and release, or into
 * None when the two have nothing to do with each other. The resolvers here test their own
 * conditions first and put what has to happen later into lambdas. Several of them may answer for
 * one contact, and the answers are then merged into one. The lambdas run after the query is gone,
 * so they hold handles and copies rather than references to it.
 */
#include "game/touch/interaction_resolution.h"

#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snap_resolution.h"
#include "game/surfaces/falling_priority.h"
#include "game/touch/interaction_partners.h"
#include "game/touch/weighable.h"
#include "game/zones/zone_entering.h"

namespace dv::game {
namespace {

using Role = TriggerForwarderType;

// The direction of flow that was settled when the contact was resolved. The stored handlers keep a
// copy of it, so the direction does not turn round while the interaction runs, even when the fill
// levels cross.
struct Pouring {
    Handle<IPourable> giver;
    Handle<IPourable> receiver;

    void stop() const {
        if (giver) {
            giver->StopPouring();
        }
    }
};

// Both ends have to agree: the giver on the receiver's type and the receiver on the giver's. How
// full they are plays no part here; a transfer that would change nothing is turned down later by
// `pourStepInto`.
bool canPour(const IPourable& giver, const IPourable& receiver) {
    return giver.CanGiveTo(receiver.ContainerType()) && receiver.CanReceiveFrom(giver.ContainerType());
}

// An infinite source that cannot be dragged is tried before fill levels are compared, so a
// container held to it is filled, however full it is. Otherwise, with both ways open, a dragged
// container at 0.6 pours into one at 0.4, while at 0.5 and 0.5 the comparison fails and the
// resting one gives.
Option<Pouring> choosePouring(const Handle<IPourable>& dragged, const Handle<IPourable>& other, bool otherIsFixed) {
    if (other->isInfinite() && otherIsFixed && canPour(*other, *dragged)) {
        return Pouring{other, dragged};
    }
    // The resting container is asked `CanPourToIfNotDragged` and not `CanGiveTo`, so it can refuse
    // to pour by itself and still be willing when it is the one being dragged.
    const bool reversed =
        other->CanPourToIfNotDragged(dragged->ContainerType()) && dragged->CanReceiveFrom(other->ContainerType());
    // Where both ways are open the fuller one gives, and the resting one on a tie.
    if (canPour(*dragged, *other) && (!reversed || other->fillAmount() < dragged->fillAmount())) {
        return Pouring{dragged, other};
    }
    // If the reverse way is closed here, the dragged one cannot pour either, or it would have been
    // chosen above; None therefore means that neither way is open.
    return reversed ? Some(Pouring{other, dragged}) : None;
}

bool isRoomEditorsTrashCan(const InteractableObjectBaseInit& init) {
    const auto address = init.maybeTemplateAddress();
    return address && init.initParameters().roomEditorStateForThisLocation->isOwnTrashCan(*address);
}

// Visitor and host are roles in the zone, not in the drag: the caller may pass the dragged object
// as either.
Option<ResolvedInteractions> tryEnterZone(const TriggerObject& visitor, const Handle<IZoneEntering>& entering,
                                          const TriggerObject& host, const Handle<IInteractionZone>& zone,
                                          const PostLoadInitCommonArgs& commonArgs) {
    if (!zone || !entering ||
        (commonArgs.roomEditorIsOpen() && !zone->GetInit().HasProperty<ISerializedInteractableForRoomEditorAll>())) {
        return None;
    }
    // The entering side is asked first because its answer, the data, is what the zone then judges.
    // Empty data is a refusal.
    const Handle<ZoneEnteringData> data =
        entering->CanInteractWithZone(zone->GetTypes(), visitor.forwarder, visitor.hasRole(Role::ZoneEntering));
    if (!data || !zone->CanInteractWithZone(host.forwarder, host.hasRole(Role::InteractionZone), *data)) {
        return None;
    }

    const Handle<InteractableObjectBaseInit> zoneObject = zone->GetInit();
    // Capturing by value copies the two trigger objects as well, though they came in as
    // references; the handler runs long after those references have ended. Each handle is tested
    // just before its use, so that the loss of one side does not keep the other from being told.
    const auto enter = [=] {
        if (zone) {
            zone->OnEnterInteractionZone(visitor.init, host.forwarder);
        }
        if (entering && data) {
            entering->EnterZone(*data, zoneObject);
        }
    };
    const auto stay = [=] {
        if (zone) {
            zone->OnStayInteractionZone(visitor.init, host.forwarder);
        }
    };
    // Serves both as release and as exit. The result matters to a release only;
    // `StopInteractionForObject` ignores it when it runs the exit.
    const auto leave = [=] {
        if (zone) {
            zone->OnLeaveInteractionZone(visitor.init, host.forwarder);
        }
        if (entering && data) {
            entering->LeaveZone(*data, zoneObject);
        }
        return OnReleaseResult::ShouldDrop;
    };
    return ResolvedInteractions{.type = InteractionType::ZoneInteraction,
                                .onRelease = leave,
                                .onTriggerStay = stay,
                                .onTriggerExit = leave,
                                .onTriggerEnter = enter};
}

} // namespace

Option<ResolvedInteractions> ResolveAndCombineInteractions(const InteractionQuery& query) {
    if (query.mainObject().shouldBlockInteractions() || query.secondaryObject().shouldBlockInteractions()) {
        return None;
    }
    std::vector<ResolvedInteractions> answers;
    // The loop does not end at the first answer: something held over a scale may be weighed and
    // also fall onto a surface. `Combine` gets the answers in the order of this list.
    for (const auto resolver :
         {TryResolveWeighing, TryResolveLiquidPouring, TryResolveCustomSnapperUsingMainProperties, TryResolveTrashcan,
          TryResolveZoneInteractionUsingMainProperties, TryResolveHovering, TryResolveFallingOntoNestedSurfaces}) {
        if (Option<ResolvedInteractions> answer = resolver(query)) {
            answers.push_back(std::move(*answer));
        }
    }
    return answers.empty() ? None : Some(ResolvedInteractions::Combine(answers));
}

// There is a release handler only, so holding a thing over the scale or pulling it away again adds
// no weight.
Option<ResolvedInteractions> TryResolveWeighing(const InteractionQuery& query) {
    const auto scale = query.secondaryObject().GetProperty<IWeighingScale>();
    const auto weighable = query.mainObject().GetProperty<IWeighable>();
    if (!query.triggerEvaluation.isBeingDragged || !scale || !weighable) {
        return None;
    }
    // The scale keeps nothing of what is let go over it, so that goes on to fall as it would anywhere else.
    return ResolvedInteractions{.type = InteractionType::Weighting, .onRelease = [scale, weighable] {
                                    scale->AddWeight(*weighable);
                                    return OnReleaseResult::ShouldDrop;
                                }};
}

Option<ResolvedInteractions> TryResolveLiquidPouring(const InteractionQuery& query) {
    const TriggerObject draggedSide = query.triggerEvaluation.mainObject;
    const TriggerObject otherSide = query.triggerEvaluation.secondaryObject;
    const auto dragged = draggedSide.init->GetProperty<IPourable>();
    const auto other = otherSide.init->GetProperty<IPourable>();
    if (!dragged || !other || !query.triggerEvaluation.isBeingDragged || query.commonArgs.roomEditorIsOpen() ||
        draggedSide.init->shouldBlockInteractions() || otherSide.init->shouldBlockInteractions()) {
        return None;
    }
    const Handle<TriggerForwarder> spout = dragged->specificGivingTriggerForwarder();
    // A dragged container with a spout pours only when the spout's own collider makes the contact;
    // touching with another part gives None. A contact at the resting container's spout is turned
    // down whichever way the liquid might flow.
    if ((spout && spout != draggedSide.forwarder) || other->specificGivingTriggerForwarder() == otherSide.forwarder) {
        return None;
    }
    const Option<Pouring> choice = choosePouring(dragged, other, !otherSide.init->HasProperty<IDraggable>());
    if (!choice) {
        return None;
    }

    // One failed step stops the giver but does not end the interaction, so the next stay tries
    // again, for instance once pouring is available again. The handles are tested before anything
    // is asked of them.
    const auto pour = [pouring = *choice, draggedSide, otherSide] {
        const auto& [giver, receiver] = pouring;
        if (!giver || !receiver || !giver->IsPouringAvailable() || !receiver->IsPouringAvailable() ||
            !giver->pourStepInto(*receiver, *draggedSide.init, *otherSide.init)) {
            pouring.stop();
        }
    };
    const auto stop = [pouring = *choice] {
        pouring.stop();
        return OnReleaseResult::ShouldDrop;
    };
    return ResolvedInteractions{
        .type = InteractionType::LiquidPouring, .onRelease = stop, .onTriggerStay = pour, .onTriggerExit = stop};
}

Option<ResolvedInteractions> TryResolveCustomSnapperUsingMainProperties(const InteractionQuery& query) {
    return TryResolveCustomSnapper(query.triggerEvaluation, query.commonArgs,
                                   query.secondaryObject().GetProperty<ICustomSnapperHolder>(),
                                   query.sizeRestrictionFitsCache);
}

Option<ResolvedInteractions> TryResolveTrashcan(const InteractionQuery& query) {
    const TriggerEvaluation& evaluation = query.triggerEvaluation;
    InteractableObjectBaseInit& other = query.secondaryObject();
    const auto consumer = other.GetProperty<IObjectConsumer>();
    if (!consumer || !evaluation.isBeingDragged || !evaluation.mainObject.hasRole(Role::Trashcan) ||
        (query.commonArgs.roomEditorIsOpen() && !isRoomEditorsTrashCan(other))) {
        return None;
    }
    const Handle<TriggerForwarder> mouth = consumer->specificTriggerForwarder();
    // The busy state counts for a whole object only; a consumer that is a property is let through.
    // Where there is a mouth, the contact has to be at that very collider.
    if ((consumer->isWholeObject() && consumer->isBusy()) || (mouth && mouth != evaluation.secondaryObject.forwarder)) {
        return None;
    }

    const Handle<InteractableObjectBaseInit> item = evaluation.mainObject.init;
    if (const auto container = item->GetProperty<IPourable>()) {
        // Drinking comes before the tests for throwing away, so a container that may not be
        // destroyed can still be drunk from. An answer here replaces the swallowing altogether.
        if (auto drinking = consumer->ResolveDrinking(query, *container)) {
            return drinking;
        }
    }
    if (!item->CanBeThrownIntoTrashCan_runtimeOnly() || !consumer->CanDestroy(*item)) {
        return None;
    }
    const auto close = [consumer, item] {
        if (consumer) {
            consumer->Close(item);
        }
    };
    // The consumer is closed while the item still exists, and only then is the item destroyed.
    // `Handled` in place of `ShouldDrop` tells the caller that there is nothing left to let fall.
    const auto swallow = [consumer, item] {
        consumer->Close(item);
        consumer->Destroy(*item);
        return OnReleaseResult::Handled;
    };
    return ResolvedInteractions{.type = InteractionType::Trashcan,
                                .onRelease = swallow,
                                .onTriggerExit = close,
                                .onTriggerEnter = [consumer, item] { consumer->Open(*item); }};
}

Option<ResolvedInteractions> TryResolveZoneInteractionUsingMainProperties(const InteractionQuery& query) {
    const auto sideOf = [](const InteractableObjectBaseInit& init) {
        return ZoneSide{init.GetProperty<IInteractionZone>(), init.GetProperty<IZoneEntering>()};
    };
    return TryResolveZoneInteraction(query, sideOf(query.mainObject()), sideOf(query.secondaryObject()));
}

Option<ResolvedInteractions> TryResolveZoneInteraction(const InteractionQuery& query, const ZoneSide& main,
                                                       const ZoneSide& secondary) {
    const TriggerObject& mainSide = query.triggerEvaluation.mainObject;
    const TriggerObject& otherSide = query.triggerEvaluation.secondaryObject;
    if (auto entered = tryEnterZone(mainSide, main.zoneEntering, otherSide, secondary.zone, query.commonArgs)) {
        return entered;
    }
    // With the sides swapped, the secondary object becomes the visitor, and the main side's zone
    // gets the enter, stay and leave calls.
    return main.zone && main.zone->canReverseInteract()
               ? tryEnterZone(otherSide, secondary.zoneEntering, mainSide, main.zone, query.commonArgs)
               : None;
}

// The ranking of contacts asks the same cache, so within one pass a contact that is ranked by
// depth is also one that gets this answer.
Option<ResolvedInteractions> TryResolveFallingOntoNestedSurfaces(const InteractionQuery& query) {
    return query.prioritizeZCache.PrioritizeZForFallingOnSurfaces(query.triggerEvaluation)
               ? Some(ResolvedInteractions::ofType(InteractionType::FallOnSurface))
               : None;
}

} // namespace dv::game
