/*
 * Drives the race through two maps keyed by snail, one for those on their way and one for those
 * arrived, and two flags for gate and race. Opening the gate, or putting a snail on a trail while
 * it is open, leads to TryStartRace, which tweens the snail along its trail. The end of the tween
 * moves its entry to the finished map, and the first arrival shuts the gate. A pick-up drops the
 * entry, after which CheckGateController may start the countdown to closing. PostLoad comes before
 * all this, since it stores the arguments for the actions.
 */
#include "game/snail_race/snail_race.h"

#include "core/types/type_builder.h"
#include "engine/loop/waits.h"
#include "engine/tween/tweens.h"
#include "game/clickables/clickable_part.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/props/snail.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"

namespace dv::game {

// PostLoad and TryStartRace use the start and finish transforms without a check of their own, so
// they rely on these marks.
void SnailRaceController::TrailData::describe(TypeBuilder<TrailData>& type) {
    type.field("_forwarder", &TrailData::_forwarder).notNull();
    type.field("_startTransform", &TrailData::_startTransform).notNull();
    type.field("_finishTransform", &TrailData::_finishTransform).notNull();
    type.field("_effectTransform", &TrailData::_effectTransform).notNull();
}

void SnailRaceController::describe(TypeBuilder<SnailRaceController>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &SnailRaceController::_properties);
    type.field("_trails", &SnailRaceController::_trails);
    type.field("_gateButton", &SnailRaceController::_gateButton).notNull();
    type.field("_delayBeforeRunEndIfNoSnails", &SnailRaceController::_delayBeforeRunEndIfNoSnails);
    type.field("_winnerEffectsTransform", &SnailRaceController::_winnerEffectsTransform).notNull();
    type.field("_actionsOnStart", &SnailRaceController::_actionsOnStart);
    type.field("_actionsOnFinish", &SnailRaceController::_actionsOnFinish);
    type.field("_actionsOnFinishCancel", &SnailRaceController::_actionsOnFinishCancel);
    type.field("_actionsOnGateOpen", &SnailRaceController::_actionsOnGateOpen);
    type.field("_actionsOnGateClose", &SnailRaceController::_actionsOnGateClose);
}

Owned<InteractableObjectBaseInit> SnailRaceController::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<SnailRaceControllerInit>(*this, args);
}

SnailRaceControllerInit::SnailRaceControllerInit(SnailRaceController& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    for (const auto& property : backing.properties()) {
        property->initializeFor(*this);
    }
    // One entry per trail even when it has no holder, so that an index means the same trail here
    // and in the backing. The entries point into the backing's vector, which must not grow or
    // shrink while this object lives.
    for (const SnailRaceController::TrailData& trail : backing._trails) {
        _trails.push_back({&trail, trail._forwarder ? trail._forwarder->GetProperty() : nullptr});
    }
    _gateButtonInit = makeOwned<ClickablePartInit>(*backing._gateButton, *this);
    // The callbacks below keep this handle and test it before use, as they may be called when the
    // track is gone.
    const Handle<SnailRaceControllerInit> self(*this);
    _gateButtonInit->onClick().Subscribe(sceneObjectTracker(), [self](const Handle<ClickablePartInit>& button) {
        if (self) {
            self->OnButtonClicked(button);
        }
    });
    for (std::size_t index = 0; index < _trails.size(); ++index) {
        if (const Handle<SnapperHolder> holder = _trails[index].holder) {
            // Captures the index and not the entry: OnSnailSnapped needs it to find the trail's
            // transforms.
            holder->onSnap().Subscribe(sceneObjectTracker(), [self, index](const SnappedState& state) {
                if (self) {
                    self->OnSnailSnapped(state.holderData.snapperObject, index);
                }
            });
        }
    }
    for (TriggeredActions* actions :
         {&backing._actionsOnStart, &backing._actionsOnFinish, &backing._actionsOnFinishCancel,
          &backing._actionsOnGateOpen, &backing._actionsOnGateClose}) {
        actions->Initialize(*this);
    }
    // A race that outlives the track would call into it: every race ends with it.
    sceneObjectTracker().Track([self] {
        if (!self) {
            return;
        }
        for (auto* races : {&self->_runningSnails, &self->_finishedSnails}) {
            for (auto& [snail, race] : *races) {
                race.trackDraggableState.Unsubscribe();
                race.trackWinnerEffects.Unsubscribe();
                race.tween.kill();
            }
            races->clear();
        }
        // DelayedEnd is a member coroutine and would resume into this object, so its wait ends
        // here too.
        self->cancelAutomaticClose();
    });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

void SnailRaceControllerInit::onExpire() {
    if (_gateButtonInit) {
        _gateButtonInit->expire();
    }
    InteractableObjectBaseInit::onExpire();
}

void SnailRaceControllerInit::PostLoad(const PostLoadInitCommonArgs& args) {
    // Stored first, because every action that the track runs takes its parameters from here.
    commonArgs = CommonArgs(args);
    for (const auto& property : _backing->properties()) {
        property->PostLoadInit(args);
    }
    InteractableObjectBaseInit::PostLoad(args);
    for (const Trail& trail : _trails) {
        if (!trail.holder) {
            continue;
        }
        // The race itself is not saved, so whatever is still snapped to a trail is put back at its
        // start.
        const Vector3 start = trail.backing->_startTransform->position();
        const Transform& holderTransform = trail.holder->owner().transform();
        const Vector3 flip = trail.holder->owner().getTransform().GetScaleForXFlipping();
        // Mirrors the offset with the holder. With a start of (3, 1), an offset of (0.5, -0.2) and
        // a flip of (-1, 1), the sorting point below is (2.5, 0.8).
        const Vector2 offset = trail.holder->owner().localOffsetForSorting() * Vector2(flip.x, flip.y);
        for (const Handle<InteractableObjectBaseInit>& snapped : trail.holder->TryGetSnappedInits()) {
            if (!snapped) {
                continue;
            }
            snapped->getTransform().SetPosition3D(start);
            const Vector2 sorting = XY(start) + offset;
            // The sorting position is relative to the parent where there is one, so the world
            // point is converted first; without a parent it is used as it is.
            if (Transform* parent = snapped->transform().parent()) {
                snapped->SetLocalSortingPosition(
                    SortingPosition(XY(parent->inverseTransformPoint(Vector3(sorting, 0))), *parent));
            } else {
                snapped->SetLocalSortingPosition(SortingPosition(sorting, {}));
            }
        }
        (void)holderTransform;
    }
}

SaveDataPtr SnailRaceControllerInit::CreateSaveData() const {
    // A track that the room editor moves keeps its place.
    return makeShared<EmptySceneObjectSaveData>(
        objectLocation(), HasProperty<IDraggable>() ? Option<ItemPositionSaveData>(GetPosition()) : None);
}

std::vector<ClickableData> SnailRaceControllerInit::GetActiveClickableParts(const PostLoadInitCommonArgs&) {
    return {ClickableData(*_gateButtonInit, true)};
}

bool SnailRaceControllerInit::isRunning(const Handle<InteractableObjectBaseInit>& snail) const {
    return _runningSnails.contains(snail);
}

bool SnailRaceControllerInit::hasFinished(const Handle<InteractableObjectBaseInit>& snail) const {
    return _finishedSnails.contains(snail);
}

void SnailRaceControllerInit::run(TriggeredActions& actions) {
    // Nobody waits for the actions: the caller goes on while they may still be running.
    actions.InvokeAction(TriggerActionsParams(commonArgs)).forget();
}

void SnailRaceControllerInit::ChangeGateState(bool isOpen) {
    // The actions are invoked before the flag changes, so one that asks isGateOpened straight away
    // still gets the old state. They run even if the gate is already in the wanted state.
    run(isOpen ? _backing->_actionsOnGateOpen : _backing->_actionsOnGateClose);
    _isGateOpened = isOpen;
}

void SnailRaceControllerInit::cancelAutomaticClose() {
    if (_token) {
        _token->cancel();
        // Cleared as well as cancelled, since isAutomaticCloseArmed takes a present token for a
        // countdown under way.
        _token = None;
    }
}

void SnailRaceControllerInit::OnButtonClicked(const Handle<ClickablePartInit>& button) {
    // During a race the button does nothing; the gate can be worked again once somebody has won or
    // nobody is left running.
    if (button != Handle<ClickablePartInit>(*_gateButtonInit) || _isRaceInProgress) {
        return;
    }
    ChangeGateState(!_isGateOpened);
    // Ends the countdown of an earlier opening. With a delay of 5 seconds, a gate opened at 0,
    // shut by hand at 2 and opened again at 3 would otherwise be shut at 5; now it waits until 8.
    cancelAutomaticClose();
    if (!_isGateOpened) {
        return;
    }
    for (std::size_t index = 0; index < _trails.size(); ++index) {
        if (!_trails[index].holder) {
            continue;
        }
        for (const Handle<InteractableObjectBaseInit>& snapped : _trails[index].holder->TryGetSnappedInits()) {
            // A snail that has arrived stays out until it is picked up, even if its holder still
            // lists it.
            if (snapped && !isRunning(snapped) && !hasFinished(snapped)) {
                TryStartRace(snapped, index);
            }
        }
    }
    // Looks at the map and not at what was tried, since TryStartRace turns away whatever is no
    // snail. Slower snails still running from the last race count too.
    if (!_runningSnails.empty()) {
        OnRaceStarted();
    }
    // With nobody running, this starts the countdown that shuts the gate again.
    CheckGateController();
}

void SnailRaceControllerInit::OnSnailSnapped(const Handle<InteractableObjectBaseInit>& snail, std::size_t trail) {
    // Only snails race: anything else put on a trail is left alone, or it would hold the race open for good.
    if (!_isGateOpened || !snail || !snail->HasProperty<Snail>()) {
        return;
    }
    OnRaceStarted();
    // A countdown may be pending from when the gate stood open with nobody running; left alone, it
    // would shut the gate in the middle of this race.
    cancelAutomaticClose();
    TryStartRace(snail, trail);
}

void SnailRaceControllerInit::OnRaceStarted() {
    _isRaceInProgress = true;
    run(_backing->_actionsOnStart);
}

// Clears what is left of the snail's earlier race, starts its tween, subscribes to its being
// dragged and enters it as running. Does nothing for an object without a Snail property.
void SnailRaceControllerInit::TryStartRace(const Handle<InteractableObjectBaseInit>& snailInit, std::size_t trail) {
    const Handle<Snail> snail = snailInit->GetProperty<Snail>();
    if (!snail) {
        return;
    }
    // A snail that was still entered from an earlier race starts afresh.
    if (Race* old = _runningSnails.find(snailInit)) {
        // The completion callback knows its race only by the snail, so an old tween left alive
        // could report the new race as arrived.
        old->tween.kill();
        old->trackDraggableState.Unsubscribe();
        old->trackWinnerEffects.Unsubscribe();
        _runningSnails.erase(snailInit);
    }
    if (Race* old = _finishedSnails.find(snailInit)) {
        old->trackDraggableState.Unsubscribe();
        old->trackWinnerEffects.Unsubscribe();
        _finishedSnails.erase(snailInit);
    }
    snail->StartRacing();

    const Vector3 start = _trails[trail].backing->_startTransform->position();
    const Vector3 finish = _trails[trail].backing->_finishTransform->position();
    const Handle<Transform> moveRoot(snail->MoveRoot());
    // The snail runs along the trail at the depth that sorting gives it. The trail's own depth is the board's: a
    // snail there could be drawn behind the board, and a finger on it would pick up the board instead.
    const auto motion = [moveRoot, start, finish]() -> TweenStep {
        return [moveRoot, start, finish](float progress) {
            if (moveRoot) {
                // At a progress of 0.3 from x = 0 to x = 10 the snail is at 3. The clamp keeps a
                // curve that overshoots, say to 1.1, from carrying it past the finish.
                Vector3 at = start + (finish - start) * Clamp01(progress);
                at.z = moveRoot->position().z;
                moveRoot->setPosition(at);
            }
        };
    };
    const Handle<SnailRaceControllerInit> self(*this);
    Race race;
    race.snail = snail;
    race.trail = trail;
    race.tween = tweenMotion(motion, snail->GetRaceDuration())
                     .ease(Easing(snail->GetCurve()))
                     .linkTo(*moveRoot)
                     .onComplete([self, snailInit] {
                         if (self) {
                             self->onArrived(snailInit);
                         }
                     });

    // A snail that cannot be dragged gets neither subscription, and its race ends by arrival or
    // destruction.
    if (const Handle<IDraggable> draggable = snailInit->GetProperty<IDraggable>()) {
        // Each of the two ends itself from inside its own call; the track's tracker ends them with the track.
        const auto pickUp = std::make_shared<Subscription>();
        *pickUp = draggable->draggedCondition().SubscribeWithoutEmit(
            sceneObjectTracker(), [self, snailInit, pickUp](const DraggedCondition& dragged) {
                if (!dragged.isDragged) {
                    return;
                }
                // Ended before onPickedUp, which erases the race that this subscription belongs
                // to.
                pickUp->Unsubscribe();
                if (self) {
                    self->onPickedUp(snailInit);
                }
            });
        race.trackDraggableState = *pickUp;
        const auto effects = std::make_shared<Subscription>();
        *effects = draggable->draggedCondition().SubscribeWithoutEmit(
            sceneObjectTracker(), [self, snailInit, effects](const DraggedCondition& dragged) {
                if (!dragged.isDragged || !self) {
                    return;
                }
                const Race* finished = self->_finishedSnails.find(snailInit);
                // The snail is in neither map, so its race is over and there is nothing left to
                // watch for.
                if (!finished && !self->_runningSnails.contains(snailInit)) {
                    effects->Unsubscribe();
                    return;
                }
                // A snail picked up on its way has no effects to cancel; onPickedUp deals with it.
                if (finished && finished->hasArrived) {
                    effects->Unsubscribe();
                    self->_backing->_actionsOnFinishCancel
                        .InvokeAction(TriggerActionsParams(self->commonArgs), {.isImmediate = true})
                        .forget();
                }
            });
        race.trackWinnerEffects = *effects;
    }
    // A snail that is destroyed on its way never arrives, and must not hold the race open.
    snailInit->sceneObjectTracker().Track([self, snailInit] {
        // The tracker outlasts the race, so a snail that has already arrived or been picked up is
        // passed over here.
        if (self && self->_runningSnails.contains(snailInit)) {
            self->onPickedUp(snailInit);
        }
    });
    _runningSnails.insert(snailInit, std::move(race));
}

void SnailRaceControllerInit::onArrived(const Handle<InteractableObjectBaseInit>& snail) {
    Race* race = _runningSnails.find(snail);
    if (!race) {
        return;
    }
    // Taken out before the erase, which destroys the entry that the pointer refers to.
    Race arrived = std::move(*race);
    _runningSnails.erase(snail);
    arrived.hasArrived = true;
    if (arrived.snail) {
        arrived.snail->StopRacing();
    }
    // Read before the entry is moved away. The insert has to precede OnSnailFinish, which looks
    // the winner up among the finished.
    const std::size_t trail = arrived.trail;
    _finishedSnails.insert(snail, std::move(arrived));
    OnSnailFinish(trail, snail);
}

// Ends the snail's race wherever it stands, whether it was picked up or destroyed on its way. A
// snail is in one map at most, since TryStartRace clears both before it enters one and onArrived
// moves the entry across.
void SnailRaceControllerInit::onPickedUp(const Handle<InteractableObjectBaseInit>& snail) {
    for (auto* races : {&_runningSnails, &_finishedSnails}) {
        if (Race* race = races->find(snail)) {
            if (race->snail) {
                race->snail->StopRacing();
            }
            race->tween.kill();
            race->trackDraggableState.Unsubscribe();
            if (!race->hasArrived) {
                race->trackWinnerEffects.Unsubscribe();
                races->erase(snail);
            } else {
                // Its winner's effects may still be running: the subscription that ends them stays until then.
                Subscription effects = race->trackWinnerEffects;
                races->erase(snail);
                // Still subscribed means that the finish actions have not ended and the drag
                // callback has not cancelled them yet, so it is done here.
                if (effects.isSubscribed()) {
                    _backing->_actionsOnFinishCancel
                        .InvokeAction(TriggerActionsParams(commonArgs), {.isImmediate = true})
                        .forget();
                    effects.Unsubscribe();
                }
            }
        }
    }
    // If that was the last runner and the gate is still open, the race ends without a winner and
    // the countdown begins.
    CheckGateController();
}

// Only the first arrival finds the race in progress. Later ones just drop their effects
// subscription, so that picking them up does not cancel the winner's effects.
void SnailRaceControllerInit::OnSnailFinish(std::size_t trail, const Handle<InteractableObjectBaseInit>& winner) {
    const auto releaseEffects = [this, winner] {
        if (Race* race = _finishedSnails.find(winner)) {
            race->trackWinnerEffects.Unsubscribe();
        }
    };
    if (!_isRaceInProgress) {
        releaseEffects();
        return;
    }
    // From here the button works again, though slower snails run on to their own finish.
    _isRaceInProgress = false;
    ChangeGateState(false);
    if (const Handle<Transform> effects = _backing->_winnerEffectsTransform) {
        // The one effects transform is shared by all trails, so it moves to the winner's and sits
        // at its origin.
        effects->setParent(_trails[trail].backing->_effectTransform.get(), Keep::Local);
        effects->setLocalPosition({});
    }
    finishActionsThenRelease(winner).forget();
}

Task<> SnailRaceControllerInit::finishActionsThenRelease(Handle<InteractableObjectBaseInit> winner) {
    co_await _backing->_actionsOnFinish.InvokeAction(TriggerActionsParams(commonArgs));
    // Looked up anew after the wait, since the winner may have been picked up meanwhile and its
    // entry erased.
    if (Race* race = _finishedSnails.find(winner)) {
        race->trackWinnerEffects.Unsubscribe();
    }
}

void SnailRaceControllerInit::CheckGateController() {
    if (_isGateOpened && _runningSnails.empty()) {
        _isRaceInProgress = false;
        // Drops any earlier countdown first, so that there is one at most, and it runs its full
        // length from the latest call.
        cancelAutomaticClose();
        _token = Some(CancellationSource());
        DelayedEnd(_token->token()).forget();
    } else if (!_runningSnails.empty()) {
        cancelAutomaticClose();
    }
}

Task<> SnailRaceControllerInit::DelayedEnd(CancellationToken token) {
    try {
        co_await delay(_backing->_delayBeforeRunEndIfNoSnails, Clock::Real, token);
    } catch (const TaskCancelled&) {
        co_return;
    }
    // Catches a cancellation that comes after the delay has ended but before this goes on.
    if (token.isCancelled()) {
        co_return;
    }
    // Cleared before the gate shuts, so that the close actions no longer find a countdown armed.
    _token = None;
    ChangeGateState(false);
}

} // namespace dv::game
