/*
 * Runs a delivery truck as a state machine around `_state`: a picked kind sends it away, the timer
 * brings it in loaded, emptied crates send it out, and the order button then allows the next pick.
 * `SetupStateChange` connects the button, panel, timer and crates once, either from a restored
 * record or after loading. `OnStateUpdated` plays the drives for a new state, and a finished drive
 * or a change in the crates leads to the next. `TruckSaveData` stores the state and restores it in
 * a deferred step, once the goods are back in the crates.
 */
#include "game/delivery/truck.h"

#include "core/json/json.h"
#include "core/reactive/changes.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "game/culling/object_culling_manager.h"
#include "game/delivery/order_delivery_button.h"
#include "game/objects/init_parameters.h"
#include "game/props/wire_element.h"
#include "game/saving/packed_objects_json.h"
#include "game/snapping/holder_data.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/snapping/visit.h"
#include "game/timers/timer.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

/// The pass of a restore's deferred steps in which the vehicle takes in its record: by then what rides in it has
/// taken its place, in the first.
constexpr int STATE_PASS = 2;

using S = TruckController::State;

/// Where spawned goods wait until a load space takes them.
const Vector3 OUT_OF_SIGHT{9999, 9999, 9999};

// `DrivingOut` counts as not arrived, so the cords are switched off as soon as the truck sets off.
bool isArrived(S state) {
    switch (state) {
    case S::ArrivedFull:
    case S::ArrivedEmpty:
        return true;
    case S::AwayFull:
    case S::DrivingIn:
    case S::DrivingOut:
        return false;
    }
    throw UnmatchedCase(state);
}

} // namespace

// The contents

void TruckContentsSettings::TruckContents::describe(TypeBuilder<TruckContents>& type) {
    type.field("_truckContentsType", &TruckContents::_truckContentsType);
    type.field("_packedObjectsJsons", &TruckContents::_packedObjectsJsons);
}

void TruckContentsSettings::describe(TypeBuilder<TruckContentsSettings>& type) {
    type.base<Asset>();
    type.field("_truckContents", &TruckContentsSettings::_truckContents);
}

// The configuration

void TruckController::describe(TypeBuilder<TruckController>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &TruckController::_properties).notNull();
    type.field("_snapperHolders", &TruckController::_snapperHolders).nonEmpty();
    type.field("_truckContentsSettings", &TruckController::_truckContentsSettings).notNull();
    type.field("_newDeliveryDelay", &TruckController::_newDeliveryDelay);
    // `SetupStateChange` dereferences this and the selection panel's forwarder without a check, so
    // both must be set. The two drives may be left empty, which `PlayAnim` allows for.
    type.field("_orderTruckDeliveryUI", &TruckController::_orderTruckDeliveryUI).notNull();
    type.field("_produceSelectionInputUI", &TruckController::_produceSelectionInputUI).notNull();
    type.field("_driveAwayAction", &TruckController::_driveAwayAction);
    type.field("_driveInAction", &TruckController::_driveInAction);
    type.field("_stateToggle", &TruckController::_stateToggle);
}

// The order is fixed: `objectGroup()` reads index 0 and `timer()` reads index 1. Swapped entries
// would make their reference casts throw.
TruckController::TruckController() {
    _properties.push_back(makeOwned<ObjectGroup>());
    _properties.push_back(makeOwned<Timer>());
}

TruckController::~TruckController() = default;

Owned<InteractableObjectBaseInit> TruckController::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<TruckControllerInit>(*this, args);
}

// The runtime object

TruckControllerInit::TruckControllerInit(TruckController& backing, const Args& args)
    : InteractableObjectBaseInit(args), _backing(backing) {
    useProperties(backing.properties());
    timer().Initialize(*this, TIMERS_TRUCK, *args.initParameters.timerController);
    objectGroup().initializeFor(*this);
    backing._driveAwayAction.Initialize(*this);
    backing._driveInAction.Initialize(*this);
    // Ends whatever the current state has subscribed when the truck's own tracker ends, since the
    // per-state tracker is otherwise disposed only at the next state.
    sceneObjectTracker().Track([tracker = _stateTracker] { tracker.Dispose(); });
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

TruckControllerInit::~TruckControllerInit() = default;

ObjectGroup& TruckControllerInit::objectGroup() const {
    return dynamic_cast<ObjectGroup&>(*_backing->_properties.at(0));
}

Timer& TruckControllerInit::timer() const {
    return dynamic_cast<Timer&>(*_backing->_properties.at(1));
}

// Looks the crates up afresh at each call and leaves out forwarders that are unset or have no
// holder, so callers can use the handles without a null check.
std::vector<Handle<SnapperHolder>> TruckControllerInit::holders() const {
    std::vector<Handle<SnapperHolder>> all;
    for (const Handle<SnapperHolderForwarder>& forwarder : _backing->_snapperHolders) {
        if (const Handle<SnapperHolder> holder = forwarder ? forwarder->GetProperty() : Handle<SnapperHolder>()) {
            all.push_back(holder);
        }
    }
    return all;
}

// With no usable crate the list is empty and the answer is true, so such a truck counts as emptied
// on arrival.
bool TruckControllerInit::AreAllSnapperHoldersEmpty() const {
    return std::ranges::all_of(
        holders(), [](const Handle<SnapperHolder>& holder) { return holder->TryGetSnappedObjects().empty(); });
}

void TruckControllerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    objectGroup().PostLoadInit(commonArgs);
    timer().PostLoadInit(commonArgs);
    const Handle<TruckControllerInit> self(*this);
    // Sets up a truck for which no record was restored. If `SetStateFromSave` ran first, the flag
    // is already set and this does nothing.
    commonArgs.isLoadingSave().SubscribeWithoutEmitForOneEvent(
        sceneObjectTracker(), [self, args = CommonArgs(commonArgs)](bool) {
            if (self && args && !self->_stateChangeWasInitialized) {
                self->SetupStateChange(*args);
            }
        });
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void TruckControllerInit::SetStateFromSave(const TruckState& saved, const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    // The subscriptions have to exist before the state is set, so that the restored state is
    // handled like one reached in play.
    SetupStateChange(commonArgs);
    TruckState restored = saved;
    // A record read from JSON carries no serial, so these two states take the next number here:
    // with `_serial` at 4, the restored state gets 5.
    if (restored.state == S::AwayFull || restored.state == S::DrivingIn) {
        restored.serial = ++_serial;
    }
    setState(std::move(restored));
}

// The flag lets this run once only. A second run would double the subscriptions, and one click on
// the order button would then be handled twice.
void TruckControllerInit::SetupStateChange(const PostLoadInitCommonArgs& commonArgs) {
    if (_stateChangeWasInitialized) {
        return;
    }
    _commonArgs = commonArgs;
    const ITracker& tracker = sceneObjectTracker();
    const TriggerActionsParams params(commonArgs);
    OrderDeliveryButton& order = *_backing->_orderTruckDeliveryUI;
    const Handle<EnumInput> panel = _backing->_produceSelectionInputUI->GetProperty();
    // Button and panel both start hidden. The button first appears when a drive out has finished
    // or the panel is closed.
    order.Initialize(params, tracker);
    if (panel) {
        panel->Hide();
    }

    // Its cords hang and swing only while it stands arrived.
    if (commonArgs.resolver) {
        // The cords are gathered once, here; one that is attached below the truck later is not
        // switched with the rest.
        const std::vector<Handle<WireElement>> wires =
            WireElement::AllBelow(transform().sceneObject(), *commonArgs.resolver);
        if (!wires.empty()) {
            _state.Map([](const TruckState& state) { return isArrived(state.state); })
                .Subscribe(tracker, [wires](bool arrived) {
                    for (const Handle<WireElement>& wire : wires) {
                        if (wire) {
                            wire->setIsEnabled(arrived);
                        }
                    }
                });
        }
    }

    const Handle<TruckControllerInit> self(*this);
    sampleOnEvent(RxVal<TruckState>(_state), tracker, ASync::onUpdate())
        .Subscribe(tracker, [self](const TruckState& state) {
            if (self) {
                // Ends the previous state's subscriptions and marks its pending drive step as dead
                // before the new state adds its own. Without this, an old timer subscription would
                // go on acting in a later state.
                self->_stateTracker.Dispose();
                self->OnStateUpdated(state);
            }
        });

    for (const Handle<SnapperHolder>& holder : holders()) {
        // A change in one crate asks about them together: with two loaded crates, emptying the
        // first still gives false, and only emptying the second gives true.
        holder->currentlySnapped().Subscribe(tracker, [self](const SnappedList&) {
            if (self) {
                self->_allHoldersEmptyRx.setValue(self->AreAllSnapperHoldersEmpty());
            }
        });
    }
    // Compares the state with the crates whenever either changes, because either may come last.
    // Crates that were emptied during the drive in, for example, have no effect until
    // `ArrivedFull` is set, and then send the truck out. The change it makes may call it again,
    // but the pair then agrees: empty with `ArrivedEmpty` matches neither branch.
    const auto emptying = [self] {
        if (!self) {
            return;
        }
        const S now = self->_state.value().state;
        const bool empty = self->_allHoldersEmptyRx.value();
        if (empty && now == S::ArrivedFull) {
            self->setState(TruckState::shared(S::ArrivedEmpty));
        } else if (!empty && (now == S::ArrivedEmpty || now == S::DrivingOut)) {
            // Something was put back into a crate as the truck set off, or was saved there while it drove out: it
            // stands again with it, since it would otherwise ride away in that crate and keep the crate from taking
            // its share of the next delivery.
            self->timer().Reset();
            self->setState(TruckState::shared(S::ArrivedFull));
        }
    };
    _state.SubscribeWithoutEmit(tracker, [emptying](const TruckState&) { emptying(); });
    _allHoldersEmptyRx.Subscribe(tracker, [emptying](bool) { emptying(); });

    // The button makes way for the panel. The state stays as it is until a kind is picked, so
    // opening the panel alone sends nothing on its way.
    order.onClickOrder().Subscribe(tracker, [self, params, panel] {
        if (self) {
            self->_backing->_orderTruckDeliveryUI->SetState(self->sceneObjectTracker(), params, false, false);
            if (panel) {
                panel->Show();
            }
        }
    });
    if (panel) {
        // Closing without a pick only brings the button back, so the child can order again from
        // the same state.
        panel->onClose().Subscribe(tracker, [self, params, panel] {
            if (self) {
                panel->Hide();
                self->_backing->_orderTruckDeliveryUI->SetState(self->sceneObjectTracker(), params, false, true);
            }
        });
        // The wait is started before the state changes, so the `AwayFull` handler meets a timer
        // that has been told to run. The kind travels inside the state, which is also how it
        // reaches the saved record.
        panel->onSuccess().Subscribe(tracker, [self, panel](TruckContentsType kind) {
            if (self) {
                panel->Hide();
                self->timer().StartOrResume(false);
                TruckState away = self->newState(S::AwayFull);
                away.truckContentsToBeAdded = kind;
                self->setState(std::move(away));
            }
        });
    }

    // While it is away or coming, its load is shown or hidden with it.
    ASync::onUpdate().Subscribe(tracker, [self] {
        if (!self || !self->_commonArgs) {
            return;
        }
        const S now = self->_state.value().state;
        // In the other states this costs nothing more than the check, as the load is not refreshed
        // here while the truck stands or drives out.
        if (now != S::AwayFull && now != S::DrivingIn) {
            return;
        }
        ObjectCullingManager& culling = self->_commonArgs->cullingManager();
        for (const Handle<SnapperHolder>& holder : self->holders()) {
            // The walk starts at the crate's owner and goes on through what is snapped to it, so
            // goods that lie on other goods are refreshed too.
            RunActionOnThisAndAllSnappedObjectsRecursive(holder->owner(), [&](InteractableObjectBaseInit& object) {
                culling.UpdateObject(object, false, false);
                return VisitResult::Continue;
            });
        }
    });

    // A click counts only while the reward is presented. The crates are filled before the truck
    // starts in, since `emptying` would send it straight out again if it arrived with nothing. The
    // timer subscription in `AwayFull` takes the same steps when no click is needed.
    const auto claim = [self] {
        if (!self || self->timer().state().value().status != TimerStatus::RewardPresented) {
            return;
        }
        self->timer().Claim();
        self->FindAndSpawnTruckContents(self->_truckContentsToBeAdded);
        self->setState(self->newState(S::DrivingIn));
    };
    timer().onClickClaim().Subscribe(tracker, claim);
    _stateChangeWasInitialized = true;
}

void TruckControllerInit::OnStateUpdated(const TruckState& state) {
    const ITracker& tracker = _stateTracker;
    _backing->_stateToggle.DoTransition(state.state, tracker);
    if (!_commonArgs) {
        return;
    }
    const TriggerActionsParams params(_commonArgs);
    const Handle<TruckControllerInit> self(*this);
    // Runs `step` only if the drive played to its end and the state that started it is still
    // current. Disposing the tracker clears the shared flag, so if a drive in is overtaken by
    // another state, its late end cannot set `ArrivedFull`. The coroutine takes its values as
    // parameters because the lambda object does not outlive the call.
    const auto then = [tracker](Task<bool> drive, std::function<void()> step) {
        const auto alive = std::make_shared<bool>(true);
        tracker.Track([alive] { *alive = false; });
        [](Task<bool> drive, std::shared_ptr<bool> alive, std::function<void()> step) -> Task<> {
            if (co_await std::move(drive) && *alive) {
                step();
            }
        }(std::move(drive), alive, std::move(step))
                                                                                             .forget();
    };
    switch (state.state) {
    case S::AwayFull: {
        _isArrivedRx.setValue(false);
        // Kept outside the state because the claim handlers read it from here when they fill the
        // crates.
        _truckContentsToBeAdded = state.truckContentsToBeAdded;
        // Puts the truck in its away position at once, whatever position a loaded scene left it
        // in.
        PlayAnim(false, true).forget();
        // A wait that was skipped presents its reward at once, and a lost one starts again: either way the truck
        // comes back without a claim button that would never show.
        timer().status().Subscribe(tracker, [self](TimerStatus status) {
            // `_state` may have moved on before the update that disposes this subscription. The
            // check keeps a further timer event from spawning a second load.
            if (!self || self->_state.value().state != S::AwayFull) {
                return;
            }
            if (status == TimerStatus::RewardPresented) {
                self->timer().Claim();
                self->FindAndSpawnTruckContents(self->_truckContentsToBeAdded);
                self->setState(self->newState(S::DrivingIn));
            } else if (status == TimerStatus::TimerInactive || status == TimerStatus::TimerNone ||
                       status == TimerStatus::RewardReceived) {
                self->timer().StartOrResume(false);
            }
        });
        break;
    }
    case S::DrivingIn:
        _isArrivedRx.setValue(false);
        _backing->_orderTruckDeliveryUI->SetState(sceneObjectTracker(), params, false, false);
        // Jumps to the away position first, so that the drive in starts from there. For a record
        // saved as `ArrivedFull`, `isImmediate` is true and the drive in is a jump as well.
        PlayAnim(false, true).forget();
        then(PlayAnim(true, state.isImmediate), [self] {
            if (self) {
                self->setState(TruckState::shared(S::ArrivedFull));
            }
        });
        break;
    case S::ArrivedFull:
        _isArrivedRx.setValue(true);
        // Sets the arrived position at once. This also cancels a drive out that was under way when
        // something was put back into a crate.
        PlayAnim(true, true).forget();
        break;
    case S::ArrivedEmpty:
        _isArrivedRx.setValue(true);
        // This state only passes through: the truck sets off without waiting for anything more.
        setState(TruckState::shared(S::DrivingOut));
        PlayAnim(true, true).forget();
        break;
    case S::DrivingOut:
        _isArrivedRx.setValue(false);
        PlayAnim(true, true).forget();
        // The order button returns only after the full drive out. No separate state stands for
        // being away and empty: the truck stays in `DrivingOut` until a kind is picked, and a
        // record saved then plays the drive out again.
        then(PlayAnim(false, false), [self, params] {
            if (self) {
                self->_backing->_orderTruckDeliveryUI->SetState(self->sceneObjectTracker(), params, false, true);
            }
        });
        break;
    default:
        throw UnmatchedCase(state.state);
    }
}

// Plays one of the two drives and tells whether it ended on its own. A newer call cancels the
// older one, whose result is then false, so at most the latest drive can move the state on.
Task<bool> TruckControllerInit::PlayAnim(bool arrive, bool immediately) {
    // A run that is ended frees its list at once, so that the next one starts.
    if (_animCts) {
        _animCts->cancel();
    }
    _animCts.emplace();
    TriggeredActions& actions = arrive ? _backing->_driveInAction : _backing->_driveAwayAction;
    // A local copy, because `_animCts` may hold a newer run's source by the time the wait is over;
    // this run has to ask about its own cancellation.
    const CancellationToken token = _animCts->token();
    InvocationResult result = InvocationResult::DidNotStart;
    try {
        result = co_await actions.InvokeAction(
            TriggerActionsParams(_commonArgs),
            {.isImmediate = immediately, .needToWaitForPreviousRunToRunAgain = false, .token = token});
    } catch (const TaskCancelled&) {
        co_return false;
    }
    // An empty list never starts, yet it has to count as finished, or the truck would stay in
    // `DrivingIn` for good. A list that has actions but did not start falls through and gives
    // false.
    if (result == InvocationResult::DidNotStart && !actions.hasActions()) {
        // A truck without drives arrives and leaves at once.
        co_return !token.isCancelled();
    }
    co_return result == InvocationResult::Finished && !token.isCancelled();
}

// Plays the drive outside the state machine: it neither cancels the run that `PlayAnim` holds nor
// changes `_state`. The same goes for `ForcePlayDriveOutAnim`.
void TruckControllerInit::ForcePlayDriveInAnim(bool isImmediate) {
    _backing->_driveInAction.InvokeAction(TriggerActionsParams(_commonArgs), {.isImmediate = isImmediate}).forget();
}

void TruckControllerInit::ForcePlayDriveOutAnim(bool isImmediate) {
    _backing->_driveAwayAction.InvokeAction(TriggerActionsParams(_commonArgs), {.isImmediate = isImmediate}).forget();
}

// Works in three steps: it creates the loads of this kind out of sight, gives each free crate at
// most one, and destroys the rest. With three loads, two crates and one of those still full, one
// load is placed and two are destroyed.
void TruckControllerInit::FindAndSpawnTruckContents(TruckContentsType kind) {
    if (!_commonArgs || !_backing->_truckContentsSettings) {
        return;
    }
    const PostLoadInitCommonArgs& commonArgs = *_commonArgs;
    std::vector<Handle<InteractableObjectBaseInit>> spawned;
    std::vector<Disposable> groups;
    for (const TruckContentsSettings::TruckContents& contents : _backing->_truckContentsSettings->truckContents()) {
        if (contents._truckContentsType != kind) {
            continue;
        }
        for (const Handle<PackedObjectsJson>& packed : contents._packedObjectsJsons) {
            // A pack that is unset or cannot be parsed is passed over, and the others are still
            // created.
            const Option<std::vector<SaveDataPtr>> records = packed ? packed->ParseSaveDatas() : None;
            if (!records) {
                continue;
            }
            if (const auto group = PackedObjectsJson::InstantiateVisual(*records, None, OUT_OF_SIGHT, commonArgs, true);
                group && group->main) {
                spawned.push_back(group->main);
            }
        }
    }
    for (const Handle<SnapperHolder>& holder : holders()) {
        if (!holder->TryGetSnappedObjects().empty()) {
            Log::Error(format("Trying to spawn truck contents of type {} but snapper holder {} is not empty! Skipping "
                              "this snapper holder.",
                              enumName(kind), holder->owner().name()),
                       &holder->owner().sceneObject());
            continue;
        }
        // Goes on rather than stopping, so that later crates which are not empty are still
        // reported.
        if (spawned.empty()) {
            continue;
        }
        // A crate is offered only the load at the front. If crate 1 refuses load A, A stays at the
        // front for crate 2; crate 1 is not tried with load B and remains empty.
        const Handle<InteractableObjectBaseInit> first = spawned.front();
        const Handle<ICustomSnapper> snapper = first ? first->GetProperty<ICustomSnapper>() : Handle<ICustomSnapper>();
        if (!snapper || !SnappingExts::CanSnapSomethingOnIt(*holder, *snapper, {.force = false})) {
            continue;
        }
        // Brings the load from 9999, 9999, 9999 to its place in the crate first, because the snap
        // below is not immediate and would otherwise start from out there.
        first->getTransform().SetPosition3D(holder->GetSnapParent(first.get()).position());
        SnappingExts::TrySnappingSomethingOnIt(*holder, *first, commonArgs, {.isImmediate = false});
        // Off the list, so that the last loop does not destroy what has been placed.
        spawned.erase(spawned.begin());
    }
    // What no load space took would wait out of sight for ever, and be saved with every delivery.
    for (const Handle<InteractableObjectBaseInit>& leftover : spawned) {
        if (leftover && !leftover->wasDestroyed()) {
            Spawning::UnsnapEverythingAndDestroy(*leftover, commonArgs, Spawning::DeletePurpose::ForceDestroy, false);
        }
    }
}

SaveDataPtr TruckControllerInit::CreateSaveData() const {
    TruckState saved = _state.value();
    return makeShared<TruckSaveData>(BaseSaveData::of(*this), saved);
}

// The record

SaveDataPtr TruckSaveData::ReadFromJObject(const Json& obj) {
    // The stored number is the enum's own value, so renumbering `State` would change what existing
    // records mean. A number outside the known states throws.
    const std::int64_t number = obj.at(STATE).asInt64();
    TruckState state;
    switch (static_cast<S>(number)) {
    case S::AwayFull:
        state = {.state = S::AwayFull,
                 .truckContentsToBeAdded = static_cast<TruckContentsType>(obj.at(TRUCK_CONTENTS).asInt())};
        break;
    case S::ArrivedFull:
        // A truck saved while loaded comes back through an immediate drive in, and so reaches
        // `ArrivedFull` by the usual route, with its goods already in the crates.
        state = {.state = S::DrivingIn, .isImmediate = true};
        break;
    case S::DrivingIn:
        // A drive in that was cut off by saving starts again from the beginning and is played in
        // full.
        state = {.state = S::DrivingIn, .isImmediate = false};
        break;
    case S::DrivingOut:
        state = TruckState::shared(S::DrivingOut);
        break;
    case S::ArrivedEmpty:
        state = TruckState::shared(S::ArrivedEmpty);
        break;
    default:
        throw UnmatchedCase(static_cast<S>(number));
    }
    return makeShared<TruckSaveData>(BaseSaveData::ReadFromJObject(obj), state);
}

// Neither the serial nor `isImmediate` is written: the first is given anew on restoring, and the
// second follows from the state that is read.
void TruckSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj[STATE] = static_cast<std::int32_t>(state.state);
    switch (state.state) {
    case S::AwayFull:
        obj[TRUCK_CONTENTS] = static_cast<std::int32_t>(state.truckContentsToBeAdded);
        break;
    case S::ArrivedFull:
    case S::DrivingIn:
    case S::DrivingOut:
    case S::ArrivedEmpty:
        break;
    default:
        throw UnmatchedCase(state.state);
    }
}

// Only the base data is mapped; the truck's state is carried over unchanged.
SaveDataPtr TruckSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<TruckSaveData>(baseSaveData.MapReferencedObjectIds(mapper), state);
}

void TruckSaveData::restore(const RestoreArgs& args) const {
    auto* truck = expect<TruckControllerInit>(args.init, "TruckController");
    if (!truck) {
        return;
    }
    const Handle<TruckControllerInit> handle(*truck);
    const CommonArgs commonArgs(args.commonArgs);
    // After every other object's first deferred step, such as the snaps of the goods into its crates.
    args.setStateFromSaveResults.Add(
        [handle, commonArgs, saved = state, base = baseSaveData](int pass) {
            // False keeps the step for a later pass and true ends it. In pass 1 the truck waits;
            // in pass 2 it acts. If it went earlier, crates whose goods are not yet back would
            // count as empty and a loaded truck would leave.
            if (pass < STATE_PASS) {
                return false;
            }
            if (handle && commonArgs) {
                // The position comes first, so the truck stands in its saved place when the state
                // starts a drive. If the truck is gone by now, the step still ends.
                base.ApplyPosition(*handle, *commonArgs->resolver);
                handle->SetStateFromSave(saved, *commonArgs);
            }
            return true;
        },
        "Set truck data", Handle(truck->transform()));
}

} // namespace dv::game
