#include "game/snapping/snap_resolution.h"

#include "engine/collision/collider.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/objects/init_parameters.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/default_snap_types.h"
#include "game/snapping/snap_hooks.h"
#include "game/touch/trigger_consumer.h"
#include "game/triggers/trigger_forwarder.h"

namespace dv::game {
namespace {

using InitHandle = Handle<InteractableObjectBaseInit>;

bool isBlacklisted(const ICustomSnapper& snapper, const ICustomSnapperHolder& holder,
                   const IHolderSnapType& holderType) {
    const auto own = holderType.customSnapTypesBlacklist();
    return std::ranges::any_of(own.empty() ? holder.snapTypesBlacklist() : own, [&](const Handle<SnapType>& type) {
        return snapper.GetDefaultSnapTypes_RuntimeCached().contains(type);
    });
}

/// The descriptor's choice of collider goes before that of its property.
bool touchesThrough(const TriggerObject& side, const Handle<TriggerForwarder>& ofType,
                    const Handle<TriggerForwarder>& ofProperty) {
    const Handle<TriggerForwarder>& specific = ofType.isEmpty() ? ofProperty : ofType;
    return specific.isEmpty() || specific == side.forwarder;
}

/// Somebody held in front of a seat or a bed reaches over its box with the head and the shoulders while the hips, by
/// which they would sit or lie there, are well below it. Let go there, they are not taken unless the hips are at most
/// this far below the box: lowered onto a mattress, they are a little below the bed's box, and go in.
constexpr float HIPS_BELOW_HOLDER = 0.25f;

bool reachesWithTheHips(const IResolvedSnapTypePair& pair, const ICustomSnapper& snapper,
                        const Handle<TriggerForwarder>& holderSide) {
    const Handle<Collider> box = holderSide ? holderSide->cachedCollider() : Handle<Collider>();
    return !pair.asCharacter() || !box ||
           snapper.GetSnappingTransform().position().y >= box->bounds().min().y - HIPS_BELOW_HOLDER;
}

/// Two of the refusals still make an interaction, since letting go may craft something or fill a bag.
bool startsInteraction(const CanSnapSomethingOnItResult& answer) {
    return answer.AsCanSnap() || answer.which() == CanSnapCase::HandheldAlreadySnapped ||
           answer.which() == CanSnapCase::LimitReachedAndCantSnap;
}

OnReleaseResult release(Handle<ICustomSnapperHolder> holder, Handle<ICustomSnapper> snapper,
                        const IResolvedSnapTypePair& pair, const Handle<TriggerForwarder>& holderSide,
                        CommonArgs commonArgs) {
    if (!holder || !snapper || !commonArgs || holder->GetInit().wasDestroyed() ||
        !reachesWithTheHips(pair, *snapper, holderSide)) {
        return OnReleaseResult::ShouldDrop;
    }
    if (holder->currentlySnapped().value().find(snapper->GetInit())) {
        return OnReleaseResult::Handled;
    }
    // Another finger may have taken the last place since the holder was asked.
    const CanSnapSomethingOnItResult answer =
        holder->CanSnapSomethingOnIt(snapper->GetInit(), pair, SizeRestrictionFitsNoCache::instance(), true);
    return TrySnappingSnapperToHolder(*holder, *snapper, pair, answer, *commonArgs,
                                      {.isImmediate = commonArgs->isLoadingSave().value(), .isUserAction = true});
}

std::function<void()> hoverHandler(const IResolvedSnapTypePair& pair,
                                   TriggeredActionsWithInteractableObjectBaseInit DefaultHolderType::* actions,
                                   InitHandle dragged, CommonArgs commonArgs) {
    const auto types = pair.asDefault();
    if (!types || !(types->holder.*actions).hasActions()) {
        return nullptr;
    }
    return [holderType = Handle(types->holder), actions, dragged, commonArgs] {
        if (holderType) {
            (*holderType.*actions)
                .InvokeAction(dragged, commonArgs, {.needToWaitForPreviousRunToRunAgain = false})
                .forget();
        }
    };
}

} // namespace

Option<ResolvedInteractions> TryResolveCustomSnapper(const TriggerEvaluation& triggerEvaluation,
                                                     const PostLoadInitCommonArgs& commonArgs,
                                                     Handle<ICustomSnapperHolder> maybeSecondaryObjectSnapperHolder,
                                                     ISizeRestrictionFitsCache& sizeRestrictionFitsCache) {
    const Handle<ICustomSnapperHolder>& holder = maybeSecondaryObjectSnapperHolder;
    if (!triggerEvaluation.isBeingDragged || !holder) {
        return None;
    }
    const TriggerObject& dragged = triggerEvaluation.mainObject;
    const TriggerObject& other = triggerEvaluation.secondaryObject;
    const auto snapper = dragged.init->GetProperty<ICustomSnapper>();
    if (!snapper || snapper->IsSnapped()) {
        return None;
    }
    const auto pair =
        SnapTypes::TryInteractSnapTypes(*holder, *snapper, SnapContact{other.forwarder, dragged.forwarder});
    if (!pair || isBlacklisted(*snapper, *holder, pair->iHolderType()) ||
        (holder->GetInit().HasProperty<ITakesNoSnapsInRoomEditor>() && commonArgs.roomEditorIsOpen()) ||
        !touchesThrough(dragged, pair->iSnapperType().specificTriggerForwarder(),
                        snapper->GetMainSpecificTriggerForwarder()) ||
        !touchesThrough(other, pair->iHolderType().specificTriggerForwarder(), holder->specificTriggerForwarder()) ||
        !IsSnapperInteractableWithSnapperHolder(*snapper, *holder) ||
        !startsInteraction(holder->CanSnapSomethingOnIt(*dragged.init, *pair, sizeRestrictionFitsCache, true))) {
        return None;
    }
    return ResolvedInteractions{
        .type = InteractionType::Snapping,
        .onRelease = [holder, snapper, pair = *pair, holderSide = other.forwarder,
                      args = CommonArgs(commonArgs)] { return release(holder, snapper, pair, holderSide, args); },
        .onTriggerExit = hoverHandler(*pair, &DefaultHolderType::onUnHoverActions, dragged.init, commonArgs),
        .onTriggerEnter = hoverHandler(*pair, &DefaultHolderType::onHoverActions, dragged.init, commonArgs)};
}

bool IsSnapperInteractableWithSnapperHolder(const ICustomSnapper& snapper, const ICustomSnapperHolder& snapperHolder) {
    for (const auto& [type, descriptor] : snapperHolder.GetSnapperHolderDefaultSnapTypes_RuntimeCached()) {
        if (!snapper.IsSnapperInteractable(type)) {
            return false;
        }
    }
    return true;
}

OnReleaseResult TrySnappingSnapperToHolder(ICustomSnapperHolder& snapperHolder, ICustomSnapper& snapper,
                                           const IResolvedSnapTypePair& resolvedPairInitial,
                                           const CanSnapSomethingOnItResult& proofThatYouCheckedIfItCanBeSnapped,
                                           const PostLoadInitCommonArgs& commonArgs, const SnapStepOptions& options) {
    InteractableObjectBaseInit& object = snapper.GetInit();
    InteractableObjectBaseInit& holderObject = snapperHolder.GetInit();
    if (options.isUserAction && (object.shouldBlockInteractions() || holderObject.shouldBlockInteractions() ||
                                 !IsSnapperInteractableWithSnapperHolder(snapper, snapperHolder))) {
        return OnReleaseResult::ShouldDrop;
    }
    const Option<CanSnap> proof = proofThatYouCheckedIfItCanBeSnapped.AsCanSnap();
    if (proof && snapperHolder.refusesAsCircle(object)) {
        return OnReleaseResult::ShouldDrop;
    }

    if (const auto handHeld = object.GetProperty<IHandHeld>()) {
        handHeld->TryUnsnap(options.isImmediate, true, true);
    }
    object.TrySurfaceUnsnap();
    if (const auto draggable = object.GetProperty<IDraggable>()) {
        draggable->TryCompleteFall();
    }

    if (!tryRecipe(snapperHolder, snapper, commonArgs).isEmpty()) {
        return OnReleaseResult::Handled;
    }
    if (const auto bag = object.GetProperty<ISnapBag>();
        bag && bag->TrySnappingToOtherBag(resolvedPairInitial, snapperHolder, commonArgs)) {
        return OnReleaseResult::Handled;
    }
    if (const auto bag = holderObject.GetProperty<ISnapBag>();
        bag && bag->HandleBagSnappingToThis(resolvedPairInitial, snapper, commonArgs)) {
        return OnReleaseResult::Handled;
    }
    if (!proof) {
        return OnReleaseResult::ShouldDrop;
    }
    snapperHolder.SnapSomethingOnIt(
        HolderData::CreateAndSetState(snapperHolder, snapper, object, resolvedPairInitial, true),
        toApplyType(options.isImmediate), *proof, {.scale = options.keepLocalScale});
    return OnReleaseResult::Handled;
}

InitHandle tryRecipe(ICustomSnapperHolder& holder, ICustomSnapper& snapper, const PostLoadInitCommonArgs& commonArgs) {
    const auto recipes = commonArgs.recipes.as<ISnapRecipes>();
    return recipes ? recipes->HandleRecipe(holder, snapper, commonArgs) : nullptr;
}

} // namespace dv::game
