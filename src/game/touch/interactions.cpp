/*
 * Keeps the contacts between objects and the interactions that run because of them, with at most
 * one running for a main object. A contact is filed as active or blocked; a pass over the active
 * ones ranks those of dragged objects, resolves them in that order and compares the answer with
 * what is running. The starts and stops are gathered in a batch and run after the walk, because
 * their handlers may add or remove contacts. Removing a contact also stops the interaction that it
 * started.
 */
#include "game/touch/interactions.h"

#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/size_restriction.h"
#include "game/surfaces/falling_priority.h"
#include "game/touch/contact_ranking.h"
#include "game/touch/interaction_resolution.h"
#include "game/touch/touch_traits.h"
#include "game/triggers/trigger_forwarder.h"

#include <cmath>
#include <numeric>

namespace dv::game {

namespace {

// Both contact tables are built with this function. It names both sides of a contact, so that
// `AllFor` finds the contact from either object.
void objectsOf(const ResolvedTrigger& trigger, std::vector<Handle<InteractableObjectBaseInit>>& objects) {
    objects.push_back(trigger.object1Init().init);
    objects.push_back(trigger.object2Init().init);
}

/// For walks whose steps change the table.
template <class Triggers>
std::vector<ResolvedTrigger> copyOf(const Triggers& triggers) {
    std::vector<ResolvedTrigger> copy;
    std::ranges::copy(triggers, std::back_inserter(copy));
    return copy;
}

bool IsBeingDragged(const InteractableObjectBaseInit& init, const DraggedObjects& draggedObjects) {
    const Handle<IDraggable> draggable = init.GetProperty<IDraggable>();
    return draggable && draggedObjects.Contains(draggable);
}

/// Itself, or in the hand of something that is.
bool ObjectIsDragged(const InteractableObjectBaseInit& init, const DraggedObjects& draggedObjects) {
    if (IsBeingDragged(init, draggedObjects)) {
        return true;
    }
    // Only one step is followed: the character that holds the item must itself be among the
    // dragged objects.
    const Handle<IHandHeld> handHeld = init.GetProperty<IHandHeld>();
    const auto hand = handHeld ? handHeld->IsHandHeldSnapped() : None;
    return hand && hand->character && IsBeingDragged(hand->init(), draggedObjects);
}

// Looks at direct dragging only, unlike `ObjectIsDragged`. An object that cannot be dragged at all
// does not pass as being at rest.
bool isDraggableAtRest(const TriggerObject& side, const DraggedObjects& draggedObjects) {
    return side.init && side.init->HasProperty<IDraggable>() && !IsBeingDragged(*side.init, draggedObjects);
}

// Puts the dragged side first, as the main object. At least one side must be dragged when this is
// called: if the first is not, the second is taken to be so without a test. When both are dragged
// there is no resting partner, and the result is None.
Option<TriggerEvaluation> CreateTriggerEvaluationOnlyDragged(const ResolvedTrigger& trigger,
                                                             const DraggedObjects& draggedObjects) {
    if (!trigger.isAlive()) {
        return None;
    }
    const TriggerObject& first = trigger.object1Init();
    const TriggerObject& second = trigger.object2Init();
    if (!ObjectIsDragged(*first.init, draggedObjects)) {
        return TriggerEvaluation{second, first, true};
    }
    return ObjectIsDragged(*second.init, draggedObjects) ? None : Some(TriggerEvaluation{first, second, true});
}

/// Moving on to another collider of the same object does not start the same interaction over.
bool continues(const InteractionData& running, const InteractionData& next) {
    const ResolvedTrigger& before = running.trigger;
    const ResolvedTrigger& after = next.trigger;
    return before.object1Init().init == after.object1Init().init &&
           before.object2Init().init == after.object2Init().init &&
           before.object2Init().forwarder != after.object2Init().forwarder &&
           running.resolvedInteractions.type == next.resolvedInteractions.type;
}

} // namespace

// The second cache is built on the first, so `sizeRestrictionFitsCache` has to be declared before
// it in the class: members are initialised in the order of declaration, not in the order of this
// list.
Interactions::Interactions()
    : activeTriggers(objectsOf),
      blockedTriggers(objectsOf),
      sizeRestrictionFitsCache(std::make_unique<SizeRestrictionFitsCache>()),
      prioritizeZCache(std::make_unique<PrioritizeZForFallingOnSurfacesCache>(*sizeRestrictionFitsCache)) {}

Interactions::~Interactions() = default;

bool Interactions::isKnown(const ResolvedTrigger& trigger) const {
    return activeTriggers.Contains(trigger) || blockedTriggers.Contains(trigger);
}

// A contact that is already filed stays in its table, even if its blocked state has changed since;
// moving it is up to `BlockInteractionsStateChange`.
void Interactions::AddTrigger(const ResolvedTrigger& trigger) {
    if (!isKnown(trigger)) {
        file(trigger);
    }
}

// Serves new contacts and those that change tables. Taking the contact out of the other table
// first keeps it in one of the two at a time.
void Interactions::file(const ResolvedTrigger& trigger) {
    if (trigger.isBlocked()) {
        activeTriggers.Remove(trigger);
        activeNonDraggedTriggers.erase(trigger);
        blockedTriggers.Add(trigger);
        return;
    }
    blockedTriggers.Remove(trigger);
    activeTriggers.Add(trigger);
    // Without such an evaluation the contact is still active, but only the walk over dragged
    // objects will come upon it.
    if (const auto evaluation = trigger.triggerEvaluationNonDraggedCached()) {
        activeNonDraggedTriggers.set(trigger, *evaluation);
    }
}

// The tables forget the contact before any exit handler runs, so a handler that looks for it no
// longer finds it. Either side may have been the main object of the running interaction, hence the
// two calls.
void Interactions::RemoveTrigger(const ResolvedTrigger& trigger) {
    activeNonDraggedTriggers.erase(trigger);
    activeTriggers.Remove(trigger);
    blockedTriggers.Remove(trigger);
    stopIfFrom(trigger, trigger.object1Init().init);
    stopIfFrom(trigger, trigger.object2Init().init);
}

void Interactions::TryRemoveTriggerForObject(InteractableObjectBaseInit& init) {
    for (const Triggers* table : {&activeTriggers, &blockedTriggers}) {
        for (const ResolvedTrigger& trigger : copyOf(table->AllFor(init))) {
            RemoveTrigger(trigger);
        }
    }
}

// An object that now blocks has its contacts to move among the active ones, and one that no longer
// blocks among the blocked ones. `file` asks each contact afresh, so one that is still blocked
// stays where it was.
void Interactions::BlockInteractionsStateChange(InteractableObjectBaseInit& init) {
    const Triggers& table = init.shouldBlockInteractions() ? activeTriggers : blockedTriggers;
    for (const ResolvedTrigger& trigger : copyOf(table.AllFor(init))) {
        file(trigger);
    }
}

// Files every contact again under its present state. One that the first round moves to the blocked
// table is met again in the second, which changes nothing more.
void Interactions::PostLoadInit() {
    for (const Triggers* table : {&activeTriggers, &blockedTriggers}) {
        for (const ResolvedTrigger& trigger : copyOf(*table)) {
            file(trigger);
        }
    }
}

// Gives a copy, so the result stays good when the entry is erased; `StopInteractionForObject`
// relies on this to call the exit handler afterwards.
Option<InteractionData> Interactions::GetActiveInteraction(const Handle<InteractableObjectBaseInit>& init) const {
    const InteractionData* running = activeInteractions.find(init);
    return running ? Some(*running) : None;
}

// The running interactions are keyed by main object, so finding them by collider means going
// through them all.
std::vector<InteractionData> Interactions::GetActiveInteractions_slow(const TriggerForwarder& forwarder) const {
    std::vector<InteractionData> found;
    for (const auto& [mainObject, running] : activeInteractions) {
        if (running.trigger.object1Init().forwarder == &forwarder ||
            running.trigger.object2Init().forwarder == &forwarder) {
            found.push_back(running);
        }
    }
    return found;
}

void Interactions::StopInteractionForObject(const Handle<InteractableObjectBaseInit>& init) {
    const Option<InteractionData> running = GetActiveInteraction(init);
    if (!running) {
        return;
    }
    // Forgotten first, since an exit that destroys its object comes back here.
    activeInteractions.erase(init);
    if (running->resolvedInteractions.onTriggerExit) {
        running->resolvedInteractions.onTriggerExit();
    }
}

// The object may by now be running an interaction from another contact, and that one must not be
// ended.
void Interactions::stopIfFrom(const ResolvedTrigger& trigger, const Handle<InteractableObjectBaseInit>& mainObject) {
    if (const InteractionData* running = activeInteractions.find(mainObject); running && running->trigger == trigger) {
        StopInteractionForObject(mainObject);
    }
}

// Nothing may be running for the main object at this point: `insert` refuses a second entry.
// Callers that replace an interaction therefore stop the old one first.
void Interactions::StartNewInteraction(const InteractionData& interaction,
                                       const Handle<InteractableObjectBaseInit>& mainObject) {
    // An earlier handler of the batch may have ended the contact.
    if (!isKnown(interaction.trigger) || !interaction.trigger.isAlive()) {
        return;
    }
    InteractionData started = interaction;
    const TriggerObject& first = interaction.trigger.object1Init();
    // Taken before the enter handler, which may itself move the other side. `rankingDistance`
    // measures to this place for as long as the interaction runs.
    started.otherSideWasAt = colliderCentre(first.init == mainObject ? interaction.trigger.object2Init() : first);
    // The interaction is not recorded until enter has returned. If enter removes the contact,
    // `RemoveTrigger` finds nothing to stop, which is why the contact is looked up once more
    // below.
    if (interaction.resolvedInteractions.onTriggerEnter) {
        interaction.resolvedInteractions.onTriggerEnter();
    }
    if (!activeInteractions.insert(mainObject, std::move(started))) {
        Log::Error(format("Trying to add interaction to already active object. This should not happen. init=`{}`, t={}",
                          mainObject->name(), textOf(interaction.resolvedInteractions.type)),
                   mainObject);
    } else if (!isKnown(interaction.trigger)) {
        // So may its own enter, and then nothing else would ever stop it.
        StopInteractionForObject(mainObject);
    }
}

void Interactions::ReevaluateInteractions(const DraggedObjects& draggedObjects,
                                          const PostLoadInitCommonArgs& commonArgs) {
    // The cached answers hold for one pass only, since objects move between passes.
    sizeRestrictionFitsCache->Clear();
    prioritizeZCache->Clear();
    Batch batch;

    // The first resting pair that gives an answer ends this walk, even if its interaction is
    // already running. The evaluation was stored when the contact was filed, so whether either
    // side is dragged has to be asked now.
    for (const auto& [trigger, evaluation] : activeNonDraggedTriggers) {
        if (isDraggableAtRest(evaluation.mainObject, draggedObjects) &&
            isDraggableAtRest(evaluation.secondaryObject, draggedObjects) &&
            ReevaluateInteraction(trigger, evaluation, commonArgs, batch)) {
            break;
        }
    }

    // Each finger gets one answer a pass. If its pairs rank A, B, C and A resolves to nothing
    // while B answers, C is not asked; the pairs of other fingers go on.
    std::set<int> fingersHandledThisFrame;
    for (const DraggedPair& pair : rankedDraggedPairs(draggedObjects)) {
        if (!fingersHandledThisFrame.contains(pair.fingerId) &&
            ReevaluateInteraction(pair.trigger, pair.evaluation, commonArgs, batch)) {
            fingersHandledThisFrame.insert(pair.fingerId);
        }
    }

    // The actions run in the order in which they were decided. An earlier one may have changed
    // what a later one was decided on, so they look up the running interaction or the contact
    // again.
    for (const auto& action : batch) {
        action();
    }
}

// The same pass for the finger that holds this draggable; pairs at rest and other fingers are left
// alone.
void Interactions::ReevaluateInteractionsOfFinger(const DraggedObjects& draggedObjects,
                                                  const PostLoadInitCommonArgs& commonArgs, IDraggable& draggable) {
    const auto entry = draggedObjects.Get(Handle(draggable));
    if (!entry) {
        return;
    }
    sizeRestrictionFitsCache->Clear();
    prioritizeZCache->Clear();
    Batch batch;
    for (const DraggedPair& pair : rankedDraggedPairs(draggedObjects, entry->key)) {
        if (ReevaluateInteraction(pair.trigger, pair.evaluation, commonArgs, batch)) {
            break;
        }
    }
    for (const auto& action : batch) {
        action();
    }
}

// Looks for another holder to snap into when the object is let go while an interaction runs. It
// gives None if the object is not dragged, if nothing runs for it, or if no other contact offers a
// snap.
Option<OnReleaseResult> Interactions::ReleaseIntoTouchedHolder(const DraggedObjects& draggedObjects,
                                                               const PostLoadInitCommonArgs& commonArgs,
                                                               IDraggable& draggable) {
    const Handle<InteractableObjectBaseInit> init(draggable.GetInit());
    const auto entry = draggedObjects.Get(Handle(draggable));
    const InteractionData* running = activeInteractions.find(init);
    if (!entry || !running) {
        return None;
    }
    const ResolvedTrigger passed = running->trigger;
    sizeRestrictionFitsCache->Clear();
    prioritizeZCache->Clear();
    for (const DraggedPair& pair : rankedDraggedPairs(draggedObjects, entry->key)) {
        const Handle<InteractableObjectBaseInit>& holder = pair.evaluation.secondaryObject.init;
        // The contact of the running interaction is passed over. So are those of items in the
        // hands of a dragged character, which share its finger but are not what is being released.
        if (pair.trigger == passed || pair.evaluation.mainObject.init != init || !holder ||
            (commonArgs.floorManager && commonArgs.floorManager->isOnAnotherFloor(holder->transform()))) {
            continue;
        }
        const Option<ResolvedInteractions> resolved = TryInteract(pair.trigger, pair.evaluation, commonArgs);
        // The type may combine several interactions, so the flag is tested rather than equality.
        // The best-ranked match is released into at once, without a batch and without its enter
        // handler.
        if (resolved && hasFlag(resolved->type, InteractionType::Snapping) && resolved->onRelease) {
            return resolved->onRelease();
        }
    }
    return None;
}

std::vector<Interactions::DraggedPair> Interactions::rankedDraggedPairs(const DraggedObjects& draggedObjects,
                                                                        Option<int> onlyFinger) {
    std::vector<DraggedPair> pairs;
    const auto addPairsOf = [&](InteractableObjectBaseInit& init, int fingerId) {
        for (const ResolvedTrigger& trigger : activeTriggers.AllFor(init)) {
            if (const auto evaluation = CreateTriggerEvaluationOnlyDragged(trigger, draggedObjects)) {
                pairs.push_back({trigger, fingerId, *evaluation, rankingDistance(trigger, *evaluation)});
            }
        }
    };
    for (const auto& [draggable, entry] : draggedObjects) {
        if (!draggable || (onlyFinger && entry.key != *onlyFinger)) {
            continue;
        }
        addPairsOf(draggable->GetInit(), entry.key);
        // What a dragged character holds can touch things too; those contacts count for the finger
        // that drags the character, and compete with the character's own.
        if (const auto carrier = draggable->GetInit().GetProperty<IItemCarrier>()) {
            for (const Handle<IHandHeld>& item : carrier->itemsInHands()) {
                if (item && item->EnableTriggersWhenHeldInHand()) {
                    addPairsOf(item->GetInit(), entry.key);
                }
            }
        }
    }
    return ranked(std::move(pairs));
}

float Interactions::rankingDistance(const ResolvedTrigger& trigger, const TriggerEvaluation& evaluation) const {
    // A running interaction is measured to where the other side stood when it began: what the interaction moves there,
    // as the hand that reaches out for what it may take, would rank it below a contact that it then gives way to, and
    // once it gave way the hand would come back and win again, turn and turn about for as long as the finger rests.
    const InteractionData* running = activeInteractions.find(evaluation.mainObject.init);
    if (running && running->trigger == trigger && running->otherSideWasAt) {
        if (const Option<Vector2> carried = colliderCentre(evaluation.mainObject)) {
            // Squared, to be comparable with `distance2D`: from (3, 4) to a side that stood at (0,
            // 0) it is 9 + 16 = 25, not 5.
            const Vector2 between = *carried - *running->otherSideWasAt;
            return dot(between, between);
        }
    }
    return trigger.distance2D();
}

std::vector<Interactions::DraggedPair> Interactions::ranked(std::vector<DraggedPair> pairs) {
    // What the ranking asks of a pair is asked once: a person picked up in a crowd has a thousand pairs or more.
    std::vector<ContactRank> ranks;
    ranks.reserve(pairs.size());
    bool anyByDepth = false;
    for (const DraggedPair& pair : pairs) {
        const bool byDepth = prioritizeZCache->PrioritizeZForFallingOnSurfaces(pair.evaluation);
        ranks.push_back({.byDepth = byDepth, .distance2D = pair.distance2D});
        anyByDepth = anyByDepth || byDepth;
    }
    // Without a pair ranked by depth, `RankContacts` never reads the gaps and they may stay 0.
    // With one, every pair needs its gap, since the others are compared with it by depth.
    if (anyByDepth) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            ranks[i].gap = pairs[i].trigger.distanceZ();
        }
    }
    std::vector<DraggedPair> sorted;
    sorted.reserve(pairs.size());
    for (const std::uint32_t index : RankContacts(ranks)) {
        // Each index comes up once in the ranking, so no pair is read after it has been moved
        // from.
        sorted.push_back(std::move(pairs[index]));
    }
    return sorted;
}

// True means that the contact has an answer, not that anything changes: a contact whose
// interaction already runs queues nothing and keeps its old handlers, but still ends its finger's
// search.
bool Interactions::ReevaluateInteraction(const ResolvedTrigger& trigger, const TriggerEvaluation& evaluation,
                                         const PostLoadInitCommonArgs& commonArgs, Batch& batch) {
    const Handle<InteractableObjectBaseInit> mainObject = evaluation.mainObject.init;
    const Option<ResolvedInteractions> resolved = TryInteract(trigger, evaluation, commonArgs);
    const InteractionData* running = activeInteractions.find(mainObject);
    const bool isRunning = running && running->trigger == trigger;

    if (!resolved) {
        if (isRunning) {
            // Only the contact that started the interaction can end it here; a failed answer from
            // another contact leaves it running.
            batch.emplace_back([this, trigger, mainObject] { stopIfFrom(trigger, mainObject); });
        }
        return false;
    }
    const InteractionData next{trigger, *resolved};
    if (!running) {
        batch.emplace_back([this, next, mainObject] { StartNewInteraction(next, mainObject); });
    } else if (!isRunning) {
        batch.emplace_back([this, next, mainObject] {
            // Looked up again when the action runs, because the pointer found above may no longer
            // be valid by then. Where the old interaction continues, it also keeps its old contact
            // on record.
            if (const InteractionData* old = activeInteractions.find(mainObject); !old || !continues(*old, next)) {
                StopInteractionForObject(mainObject);
                StartNewInteraction(next, mainObject);
            }
        });
    }
    return true;
}

Option<ResolvedInteractions> Interactions::TryInteract(const ResolvedTrigger& trigger,
                                                       const TriggerEvaluation& evaluation,
                                                       const PostLoadInitCommonArgs& commonArgs) {
    const InteractionQuery query{evaluation, commonArgs, *prioritizeZCache, *sizeRestrictionFitsCache};
    // For something dragged onto it, a receiver takes the place of the whole row of resolvers, and
    // its None is final. In a pair at rest the receiver is not asked.
    if (const auto receiver = query.secondaryObject().GetProperty<IInteractionReceiver>();
        receiver && evaluation.isBeingDragged) {
        return receiver->ResolveInteractions(trigger.trigger(), query);
    }
    return ResolveAndCombineInteractions(query);
}

} // namespace dv::game
