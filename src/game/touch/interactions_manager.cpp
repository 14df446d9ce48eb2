// The table of drags, and what objects may ask of the manager.

#include "game/touch/interactions_manager.h"

#include "engine/input/input.h"
#include "game/dragging/draggable.h"
#include "game/dragging/hand_held_interface.h"
#include "game/floors/floor_manager.h"
#include "game/objects/interactable_object.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/sorting/sorting_event_handler.h"
#include "game/sorting/sorting_manager.h"
#include "game/touch/touch_traits.h"

namespace dv::game {

namespace {

// Handed over both when the block on a carried object is set and when it is lifted, so that the
// two calls name the same reason.
constexpr const char* ROOT_IS_DRAGGED = "Root object is dragged";
constexpr const char* DELETION = "deletion";

// A finger that is missing from the current touches counts as up, and so does one that is still
// listed with the phase Ended or Canceled.
bool isDown(int fingerId) {
    return std::ranges::any_of(input().touches(), [&](const Touch& touch) {
        return touch.fingerId == fingerId && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    });
}

/// Takes the object out of whatever holds it, and grips it at its pivot.
bool pickUpWhereItIs(IDraggable& target, PickUp options) {
    // Unsnapping comes first, so the position read for the ray is the one the object has once
    // nothing holds it.
    SnappingExts::UnsnapThisFromEverything(target.GetInit(), false, true);
    options.ray = {.origin = target.GetInit().position3D()};
    return target.TryToPickUp(options);
}

} // namespace

InteractionsManagerInit::InteractionsManagerInit(InteractionsManagerArgs args) : _args(std::move(args)) {
    _args.initParameters->mainGameTracker.Track(_tracker);
    // The game's tracker can outlive the manager, so the clean-up holds a handle and does nothing
    // once the manager is gone.
    _tracker.Track([self = Handle(this)] {
        if (self) {
            self->_draggedObjects.Clear();
        }
    });
    offerServices();
    followPickUps();
}

InteractionsManagerInit::~InteractionsManagerInit() = default;

void InteractionsManagerInit::onExpire() {
    // The subscriptions end before the members that their callbacks use are reset.
    _tracker.Dispose();
    _sortingManager.reset();
    _objectResolver.reset();
    _inputManager.reset();
    _interactedObjects->expire();
}

TaskScope* InteractionsManagerInit::taskScope() const {
    // Without a backing component there is no scope to run tasks in, and the answer is null.
    return _args.backing ? _args.backing->taskScope() : nullptr;
}

void InteractionsManagerInit::offerServices() {
    const Handle self(this);
    InteractableObjectInitParameters& parameters = *_args.initParameters;
    parameters.isLoadingSave = _args.isLoadingSave;
    parameters.triggerConsumer = this;
    parameters.pickedUpObjectsRx = _args.pickedUpObjectsRx;
    // True for as long as `_cameraTouch` names a finger, whichever one it is.
    parameters.cameraIsControlledByTouch = _cameraTouch.Map(&Option<int>::isSome);
    parameters.sortObjectsInScene = [onSort = _args.sortingEventHandler->onSort] { onSort.Push({}); };
    parameters.removeDraggedObject = [self](IDraggable& draggable) { self->RemoveDraggedObject(draggable); };
    parameters.exchangePickedUpObject = [self](IDraggable& source, IDraggable& target) {
        return self->ExchangePickedUpObject(source, target);
    };
    parameters.pickUpObjectThroughCode = [self](IDraggable& target, int fingerId, bool emitEvent, bool playSound) {
        return self->PickUpObjectThroughCode(target, fingerId, emitEvent, playSound);
    };
    // Once the manager is gone, no finger counts as free.
    parameters.isFingerFree = [self](int fingerId) { return self && self->IsFingerFree(fingerId); };
}

void InteractionsManagerInit::followPickUps() {
    _args.sortingEventHandler->onPickUp.Subscribe(_tracker, [this](const SortingEventHandler::PickUp& pickUp) {
        const Handle<InteractableObjectBaseInit> init = pickUp.first;
        pickUp.second->draggedCondition().Subscribe(
            _tracker, [this, init](const DraggedCondition& condition, const Subscription& own) {
                // Each pick-up subscribes anew, so a subscription must end with its drag. Kept on,
                // one more would pile up with every further pick-up of the same object.
                if (!condition.isDragged) {
                    own.Unsubscribe();
                }
                setPickedUp(init, condition.isDragged);
            });
    });
}

void InteractionsManagerInit::setPickedUp(const Handle<InteractableObjectBaseInit>& init, bool isPickedUp) {
    PickedUpObjects objects = _args.pickedUpObjectsRx.value();
    // Leaves early when the list already agrees. Reporting the same pick-up twice thus leaves one
    // entry, and removing an object that is not listed does not set the reactive value again.
    if (isPickedUp == (std::ranges::find(objects, init) != objects.end())) {
        return;
    }
    if (isPickedUp) {
        objects.push_back(init);
    } else {
        std::erase(objects, init);
    }
    _args.pickedUpObjectsRx.setValue(std::move(objects));
}

// Both sides are checked before anything changes, since the table pairs one finger with one
// object. A finger that is taken is logged as an error; an object that is already dragged is
// refused quietly, which `ExchangePickedUpObject` relies on. What rides on the object is blocked
// only once the entry is in.
bool InteractionsManagerInit::AddDraggable(IDraggable& draggable, int fingerId, const DraggedObjectData& data) {
    if (_draggedObjects.Contains(fingerId)) {
        Log::Error(format("OnTouchDown: fingerIdToDraggedObject already contains fingerId={}", fingerId));
        return false;
    }
    if (_draggedObjects.Contains(Handle(draggable))) {
        return false;
    }
    _draggedObjects.Add(draggable, fingerId, data);
    SetInteractionsBlockedForDraggedItemStack(draggable.GetInit(), true);
    return true;
}

void InteractionsManagerInit::SetInteractionsBlockedForDraggedItemStack(InteractableObjectBaseInit& objectInit,
                                                                        bool shouldBlock) {
    RunActionOnThisAndAllSnappedObjectsRecursive(objectInit, [&](InteractableObjectBaseInit& carried) {
        // The dragged root itself is not blocked, since its own contacts are what the drag is
        // evaluated by. A carried drawing tool is left out too and may interact while its holder
        // is dragged.
        if (&carried != &objectInit && !carried.HasProperty<IDrawingTool>()) {
            carried.SetInteractionsBlockState(ROOT_IS_DRAGGED, shouldBlock);
        }
        return VisitResult::Continue;
    });
}

Option<OnReleaseResult> InteractionsManagerInit::release(const Handle<InteractableObjectBaseInit>& init) {
    // This is a copy, so the handler that is called below stays alive even if running it ends the
    // interaction. Only an interaction whose main side is the object is found.
    const Option<InteractionData> running = _interactedObjects->GetActiveInteraction(init);
    if (!running || !running->resolvedInteractions.onRelease) {
        return None;
    }
    return running->resolvedInteractions.onRelease();
}

bool InteractionsManagerInit::touchesAnotherFloor(InteractableObjectBaseInit& init) const {
    const Option<InteractionData> running = _interactedObjects->GetActiveInteraction(Handle(init));
    if (!running || !_commonArgs || !_commonArgs->floorManager) {
        return false;
    }
    // The object may be either side of the contact. If it is the first, the second is the other
    // side; otherwise the first is.
    const Handle<InteractableObjectBaseInit>& first = running->trigger.object1Init().init;
    const Handle<InteractableObjectBaseInit>& other =
        first.get() == &init ? running->trigger.object2Init().init : first;
    return other && _commonArgs->floorManager->isOnAnotherFloor(other->transform());
}

// Stops the object's own interaction without running its release, so a caller that wants the
// release must run it before this. Items in the hands of a carrier are different: theirs is run
// here.
void InteractionsManagerInit::RemoveDraggedObject(IDraggable& draggable) {
    _draggedObjects.Remove(Handle(draggable));
    InteractableObjectBaseInit& init = draggable.GetInit();
    if (!init.wasDestroyed()) {
        SetInteractionsBlockedForDraggedItemStack(init, false);
    }
    if (const auto carrier = init.GetProperty<IItemCarrier>()) {
        for (const Handle<IHandHeld>& item : carrier->itemsInHands()) {
            if (item) {
                const Handle<InteractableObjectBaseInit> itemInit = item->GetInit();
                // An item whose interaction is with something on another floor is not released
                // into it; its interaction is just stopped.
                if (!touchesAnotherFloor(*itemInit)) {
                    release(itemInit);
                }
                // Must follow the release, which finds its handler through the running
                // interaction.
                _interactedObjects->StopInteractionForObject(itemInit);
            }
        }
    }
    _interactedObjects->StopInteractionForObject(init);
}

void InteractionsManagerInit::DropAllDraggedObjects(bool immediately) {
    // Asked before anything is let go, as letting the first go puts the bin away.
    const bool leftSideWasFree = _inputManager && _inputManager->leftSideIsFree();
    // Starts from the first entry each time instead of iterating, because every pass takes an
    // entry out and the handlers may change the table as well.
    while (_draggedObjects.count() > 0) {
        // The entry is copied, so its finger and data can still be used after the table has
        // changed.
        const auto [draggable, entry] = *_draggedObjects.begin();
        if (!draggable) {
            // Nothing is left to end for an object that is gone, but its entry must go, or the
            // loop would meet it again forever.
            _draggedObjects.Remove(draggable);
            continue;
        }
        InteractableObjectBaseInit& init = draggable->GetInit();
        // Where its finger holds it now, as a lifted finger would let it go there.
        const TouchPositions* held = leftSideWasFree ? _inputManager->touchDictionary().find(entry.key) : nullptr;
        // Copied, so that nothing below depends on a pointer into the touch dictionary while the
        // drag is being ended.
        const Option<TouchPositions> finger = held ? Some(*held) : None;
        // The open editor lifts what a finger pressed only after a moment. Pressed and not yet lifted, it still lies
        // where it was, perhaps in a holder, as a finger lifted then leaves it: made to fall, it would land on the
        // surface below as well and belong to both.
        bool shouldFall = true;
        if (init.isPartOfRoomEditor()) {
            shouldFall = init.EndInteractionIDraggableForRoomEditor(*draggable, entry.value.shouldBlockClickable);
        } else {
            draggable->EndInteraction(true);
        }
        // What floats in a gravity chamber is let go there, as a finger lifted in the chamber lets it go: made to
        // fall, it would land on the ground below and still count as floating, and its save would put it elsewhere.
        if (const auto place = init.maybeSpecialLocationRx().value();
            shouldFall && (!place || !place->AsGravityChamberId())) {
            // Has to come before the fall, which starts from where the object then is.
            if (finger && !init.wasDestroyed()) {
                keepClearOfTheLeftSide(*draggable, *finger);
            }
            draggable->Fall({.immediately = immediately});
        }
        if (const auto listener = init.GetProperty<ITouchListener>()) {
            listener->Touching(false);
        }
        RemoveDraggedObject(*draggable);
    }
}

bool InteractionsManagerInit::PickUpObjectThroughCode(IDraggable& target, int fingerId, bool emitPickUpEvent,
                                                      bool playPickUpSound) {
    // A finger that has lifted would never let go.
    if (!isDown(fingerId) || !AddDraggable(target, fingerId, {.shouldBlockClickable = true})) {
        return false;
    }
    return pickUpWhereItIs(target, {.fingerIdx = fingerId,
                                    .isImmediately = true,
                                    .emitPickUpEvent = emitPickUpEvent,
                                    .playPickUpSound = playPickUpSound});
}

bool InteractionsManagerInit::IsFingerFree(int fingerId) const {
    return isDown(fingerId) && !_draggedObjects.Contains(fingerId) && !_actionToRunOnTouchUp.contains(fingerId);
}

bool InteractionsManagerInit::ExchangePickedUpObject(IDraggable& source, IDraggable& target) {
    // Read before the source is removed, as its finger and data pass to the target. If finger 2
    // drags the source with `shouldBlockClickable` true, the target is entered under finger 2 with
    // the same flag, and the source's drag is ended with true.
    const auto entry = _draggedObjects.Get(Handle(source));
    if (!entry) {
        Log::Error(format("source `{}` not found in draggedObjects", source.GetInit().name()));
        return false;
    }
    // Frees the finger first, since `AddDraggable` refuses one that still has an entry. It also
    // stops the source's interaction, so ending its drag below finds none running.
    RemoveDraggedObject(source);
    // A target that another finger already carries stays with that finger, and is picked up all the same.
    AddDraggable(target, entry->key, entry->value);
    if (!pickUpWhereItIs(target, {.fingerIdx = entry->key})) {
        Log::Error(format("Failed to pick up target `{}` during exchange with source `{}`", target.GetInit().name(),
                          source.GetInit().name()),
                   &target.GetInit());
    }
    source.EndInteraction(entry->value.shouldBlockClickable);
    return true;
}

// Runs while the object still exists. Its contacts go first, which ends their interactions, and
// then it is disabled, so that it takes no further part while its drag is cleared away.
void InteractionsManagerInit::SetupPreObjectDestroy(ObjectResolver& resolver) {
    resolver.preObjectDestroy().Subscribe(_tracker, [this](const Handle<InteractableObjectBaseInit>& init) {
        _interactedObjects->TryRemoveTriggerForObject(*init);
        init->DisableInteractions(DELETION);
        if (const Handle<IDraggable> draggable = init->GetProperty<IDraggable>()) {
            draggable->Disable(DELETION);
            // Clears the finger's entry, unblocks what rides on the object and releases what it
            // holds in its hands.
            if (_draggedObjects.Contains(draggable)) {
                RemoveDraggedObject(*draggable);
            }
            // Done whether or not a finger was dragging it, since the list of picked-up objects is
            // kept apart from the table of drags. It changes nothing if the object is not listed.
            setPickedUp(init, false);
            if (const auto plain = draggable.as<Draggable>()) {
                plain->stopScaling();
            }
        }
    });
}

void InteractionsManagerInit::TriggerEvent(std::shared_ptr<const ITrigger> trigger, bool triggerEnter) {
    // The common arguments are empty until `Create` has the registry fill them through
    // `enterSorting`. A contact reported before that is logged and dropped, not kept for later.
    if (!_commonArgs) {
        Log::Error("objectResolver null");
    } else if (!trigger) {
        Log::Error("trigger null");
    } else if (triggerEnter) {
        _interactedObjects->AddTrigger(ResolvedTrigger(std::move(trigger)));
    } else {
        _interactedObjects->RemoveTrigger(ResolvedTrigger(std::move(trigger)));
    }
}

void InteractionsManagerInit::BlockInteractionsStateChange(InteractableObjectBaseInit& init) {
    _interactedObjects->BlockInteractionsStateChange(init);
}

} // namespace dv::game
