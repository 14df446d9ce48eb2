/*
 * Turns a touch of a character's mouth into an eating or drinking interaction and carries it out.
 * The two `SpineCharacter` methods at the end pick the touched mouth and ask it for callbacks;
 * staying over the mouth opens it or pours, and leaving it undoes that. Eating happens at release,
 * where the stack is taken apart, the edible pieces are shrunk into the mouth and loose leftovers
 * fall. Drinking is worked out anew at each stay call, and a remembered flag shows when the flow
 * begins or ends.
 */
#include "game/poses/mouth_supports.h"

#include "core/types/type_builder.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/motion/item_tweens.h"
#include "game/objects/init_parameters.h"
#include "game/objects/type_assets.h"
#include "game/particles/particles_pool.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"

namespace dv::game {

namespace {

constexpr float SHRINK_DURATION = 0.25f;
/// It ends just before the food does.
constexpr float MOVE_DURATION = 0.24f;
constexpr float CRUMBS_DURATION = 1;
/// So that what is not eaten lands in front of the eater.
constexpr float LEFTOVER_DROP = 0.1f;

/// That of the first body part that was touched, has one and is not blocked.
template <class Support>
Handle<Support> touchedSupport(const CharacterTrigger& trigger, const Handle<Support>& (BodyPart::*support)() const) {
    for (const Handle<BodyPart>& part : trigger.maybeBodyParts) {
        if (const Handle<Support>& found = (*part.*support)(); found && !part->interactionsBlocked()) {
            return found;
        }
    }
    return {};
}

} // namespace

void EatingSupport::describe(TypeBuilder<EatingSupport>& type) {
    type.field("_transform", &EatingSupport::_transform).notNull();
    type.field("_openMouthVariables", &EatingSupport::_openMouthVariables);
    type.field("_triggerForEating", &EatingSupport::_triggerForEating);
    type.field("_actionsOnEatingSpecificItems", &EatingSupport::_actionsOnEatingSpecificItems);
}

void EatingSupport::Initialize(AudioManagerInit& audio) {
    for (const auto& [item, actions] : _actionsOnEatingSpecificItems) {
        // The loop sees its entries as const, so each is looked up again by its key to get one
        // that can be initialized.
        _actionsOnEatingSpecificItems.find(item)->InitializeWithAudio(audio);
    }
}

void EatingSupport::playActionsOnEating(const Option<InteractableObjectHolderRef>& item, SpineCharacter& character,
                                        const PostLoadInitCommonArgs& commonArgs) {
    // An item with no entry gives null from the lookup, and then nothing is played, just as for
    // None.
    if (auto* actions = item ? _actionsOnEatingSpecificItems.find(*item) : nullptr) {
        actions->InvokeAction(character, commonArgs).forget();
    }
}

ResolvedInteractions EatingSupport::ResolveEating(InteractableObjectBaseInit& draggedFood,
                                                  const PostLoadInitCommonArgs& commonArgs, SpineCharacter& character) {
    // The callbacks run after this method has returned, so they hold handles and their own copy of
    // the common arguments. The character or the food may be gone by then, which is why they are
    // tested at each call.
    const Handle<EatingSupport> mouth = this;
    const Handle<SpineCharacter> eater = character;
    return {.type = InteractionType::Eating,
            .onRelease =
                [=, food = Handle(draggedFood), commonArgs = CommonArgs(commonArgs)] {
                    if (!eater || !food) {
                        return OnReleaseResult::ShouldDrop;
                    }
                    mouth->StartEating(*food, *commonArgs, *eater);
                    return OnReleaseResult::Handled;
                },
            .onTriggerStay =
                [=] {
                    if (eater) {
                        mouth->TryOpenMouthForEating(*eater);
                    }
                },
            .onTriggerExit =
                [=] {
                    if (eater) {
                        mouth->CloseMouthForEating(*eater);
                    }
                }};
}

void EatingSupport::TryOpenMouthForEating(SpineCharacter& character) {
    // The stay callback comes again and again while food is over the mouth. The exchange lets the
    // variables be invoked just for the first of these calls, until the mouth is closed again.
    if (!std::exchange(_hasOpenMouthForStartingEating, true)) {
        _openMouthVariables.Invoke(character, true, false);
    }
}

void EatingSupport::CloseMouthForEating(SpineCharacter& character) {
    if (std::exchange(_hasOpenMouthForStartingEating, false)) {
        _openMouthVariables.Invoke(character, false, false);
    }
}

void EatingSupport::StartEating(InteractableObjectBaseInit& draggedFood, const PostLoadInitCommonArgs& commonArgs,
                                SpineCharacter& character) {
    const Foods foods = GetFoodListAndUnsnap(draggedFood, character.getTransform());
    // Cleared directly, so a trigger exit that comes after the release finds the mouth closed and
    // does not invoke the variables a second time.
    _hasOpenMouthForStartingEating = false;
    _openMouthVariables.Invoke(character, false, false);
    // Must come before the destruction below, because the key for the authored actions is read
    // from the food object itself.
    for (const Handle<IEdible>& food : foods) {
        playActionsOnEating(InteractableObjectHolderRef::A(food->GetInit().objectLocation()), character, commonArgs);
    }
    DestroyFoodItems(foods, commonArgs, transform(), true);
    // The list is empty if, for example, the dragged object refuses to be eaten and nothing else
    // was gathered. The mouth has then closed, but no eating animation is triggered.
    if (!foods.empty()) {
        character.OnTrigger(_triggerForEating);
    }
}

EatingSupport::Foods EatingSupport::GetFoodListAndUnsnap(InteractableObjectBaseInit& draggedFood,
                                                         const MovableAbstraction& eaterTransform) {
    Foods foods;
    std::vector<Handle<InteractableObjectBaseInit>> others;
    // The walk only gathers. The links are cut after it has ended, since it follows those same
    // links from object to object. An edible that prevents eating is put with the others.
    RunActionOnThisAndAllSnappedObjectsRecursive(draggedFood, [&](InteractableObjectBaseInit& object) {
        if (const auto food = object.GetProperty<IEdible>(); food && !food->preventFromEating()) {
            foods.push_back(food);
            return VisitResult::Continue;
        }
        others.emplace_back(object);
        return VisitResult::Break;
    });
    for (const Handle<IEdible>& food : foods) {
        // The first call frees the food from what it is attached to, the second frees what is
        // attached to it. Falling is turned off in the second, and the leftovers are dealt with
        // below.
        SnappingExts::UnsnapThisFromEverything(food->GetInit(), true);
        SnappingExts::UnsnapEverythingAndFall(food->GetInit(), {.immediate = true, .fall = false});
    }
    for (const auto& object : others) {
        const auto snapper = object->GetProperty<ICustomSnapper>();
        // Tested only after the food has been cut loose. What is still held by a surface or by its
        // own snapper stays there, and only what has lost its hold falls.
        if (!object->IsSnappedToSurface() && !(snapper && snapper->IsSnapped())) {
            object->TryFalling({.fallIfNoDraggable = true,
                                .preferredWorldYPosition = eaterTransform.position2D().y - LEFTOVER_DROP,
                                .ignoreCharacterSelection = true});
        }
    }
    return foods;
}

void EatingSupport::DestroyFoodItems(const Foods& allFood, const PostLoadInitCommonArgs& commonArgs,
                                     Transform& transform, bool playParticles) {
    // Read once, so all pieces and their crumbs share one point even if the mouth moves meanwhile.
    const Vector2 mouth = XY(transform.position());
    for (const Handle<IEdible>& food : allFood) {
        InteractableObjectBaseInit& object = food->GetInit();
        // The object lasts for the 0.25 seconds of shrinking, so it can still be attached to the
        // mouth and moved there by the lines below. The move takes 0.24 seconds and so ends 0.01
        // seconds earlier.
        Spawning::Destroy(object, *commonArgs.resolver, Spawning::DeletePurpose::Destroy, SHRINK_DURATION);
        object.getTransform().SetParentAdvanced(&transform);
        tweenWorldPosition2D(object.getTransform(), mouth, MOVE_DURATION);
        if (playParticles) {
            commonArgs.particlesPool()
                .PlayParticleAtTransform(transform, mouth, ParticleType::FoodParticles, CRUMBS_DURATION,
                                         food->GetColor())
                .forget();
        }
    }
}

void DrinkingSupport::describe(TypeBuilder<DrinkingSupport>& type) {
    type.field("_containerType", &DrinkingSupport::_containerType);
    type.field("_drinkingVariables", &DrinkingSupport::_drinkingVariables);
    type.field("_finishedDrinkingTrigger", &DrinkingSupport::_finishedDrinkingTrigger);
    type.field("_liquidPourSpeedPerSecondOverride", &DrinkingSupport::_liquidPourSpeedPerSecondOverride);
}

float DrinkingSupport::GetLiquidPourSpeed(const IDrinkable& liquidContainer) const {
    // The override replaces the container's default speed but not its maximum. With a maximum of
    // 0.5, an override of 0.8 gives 0.5 and one of 0.3 gives 0.3, whatever the default is.
    return std::min(liquidContainer.GetMaxTransferSpeed(), _liquidPourSpeedPerSecondOverride
                                                               ? _liquidPourSpeedPerSecondOverride->totalSeconds()
                                                               : liquidContainer.defaultPourSpeed());
}

Option<ResolvedInteractions> DrinkingSupport::ResolveDrinking(Handle<IDrinkable> liquidContainer,
                                                              SpineCharacter& character) {
    if (!liquidContainer->CanGiveTo(_containerType)) {
        return None;
    }
    // Shared by all three callbacks. If the character is gone there is no one to update, but the
    // container is still told to stop, or it could go on pouring.
    const auto update = [mouth = Handle(this), liquidContainer, drinker = Handle(character)](bool shouldDrink) {
        if (drinker) {
            mouth->UpdateDrinking(liquidContainer, shouldDrink, *drinker);
        } else if (liquidContainer) {
            liquidContainer->StopPouring();
        }
    };
    return ResolvedInteractions{.type = InteractionType::LiquidPouring,
                                .onRelease =
                                    [update] {
                                        update(false);
                                        return OnReleaseResult::ShouldDrop;
                                    },
                                .onTriggerStay = [update] { update(true); },
                                .onTriggerExit = [update] { update(false); }};
}

void DrinkingSupport::UpdateDrinking(Handle<IDrinkable> liquidContainer, bool shouldDrink, SpineCharacter& character) {
    // The order of the tests matters: the container is asked to pour only while drinking is wanted
    // and it still exists. The result of that call decides whether liquid flows in this update.
    const bool flows = shouldDrink && liquidContainer &&
                       liquidContainer->pourInto(character.init(), GetLiquidPourSpeed(*liquidContainer));
    // Stores the new state and yields that of the update before. Comparing the two finds the start
    // and the end of the flow, so the variables are not invoked again while it lasts.
    const bool flowed = std::exchange(_maybeStartedDrinking, flows);
    if (flows != flowed) {
        _drinkingVariables.Invoke(character, flows, false);
    }
    // Needs an earlier flow and an end by release or exit. A container held to the mouth that
    // never began to flow does not fire it.
    if (flowed && !shouldDrink) {
        character.OnTrigger(_finishedDrinkingTrigger);
    }
    // A container that is only waiting to start must be left to it.
    if (liquidContainer && !flows && (flowed || !shouldDrink)) {
        // Reached when a flow breaks off, and at release or exit even if nothing had flowed. While
        // the container is held there and has not flowed yet, the call is skipped.
        liquidContainer->StopPouring();
    }
}

Option<ResolvedInteractions> SpineCharacter::ResolveEatingInteractions(const Trigger& trigger,
                                                                       const InteractionQuery& query) {
    const Handle<EatingSupport> mouth = touchedSupport(trigger, &BodyPart::eating);
    // Only the main dragged object has to be edible here. Whether it prevents eating is asked at
    // release, when the stack is gathered.
    if (!mouth || !query.mainObject().HasProperty<IEdible>()) {
        return None;
    }
    return mouth->ResolveEating(query.mainObject(), query.commonArgs, *this);
}

Option<ResolvedInteractions> SpineCharacter::ResolveDrinkingInteractions(const Trigger& trigger,
                                                                         const InteractionQuery& query) {
    const Handle<DrinkingSupport> mouth = touchedSupport(trigger, &BodyPart::drinking);
    const Handle<IDrinkable> container = query.mainObject().GetProperty<IDrinkable>();
    if (!mouth || !container) {
        return None;
    }
    const Handle<TriggerForwarder> spout = container->specificGivingTriggerForwarder();
    // A container that names a collider for giving must touch the mouth with that very one. One
    // that names none may touch with another of its colliders.
    if (!spout.isEmpty() && spout != query.triggerEvaluation.mainObject.forwarder) {
        return None;
    }
    return mouth->ResolveDrinking(container, *this);
}

} // namespace dv::game
