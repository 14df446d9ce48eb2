#include "game/visitors/taxi.h"

#include "core/json/json.h"
#include "core/reactive/changes.h"
#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/clocks.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/audio/audio_container.h"
#include "game/characters/character.h"
#include "game/delivery/order_delivery_button.h"
#include "game/objects/init_parameters.h"
#include "game/props/door.h"
#include "game/snapping/held_blocking.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/timers/timer.h"
#include "kit/calendar/calendar.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

/// The pass of a restore's deferred steps in which the vehicle takes in its record: by then what rides in it has
/// taken its place, in the first.
constexpr int STATE_PASS = 2;

using S = VisitorVehicleState;

constexpr auto DOOR_CLOSED = "door-closed";

std::int64_t nowTicks() {
    return (kit::DateTime(clocks().utcNow()) - kit::FIRST_MOMENT).count();
}

constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

} // namespace

// The configuration

void TaxiController::describe(TypeBuilder<TaxiController>& type) {
    type.base<VisitorVehicleController>();
    type.field("_characterSnapperHolder", &TaxiController::_characterSnapperHolder).notNull();
    type.field("_trunkSnapperHolder", &TaxiController::_trunkSnapperHolder).notNull();
    type.field("_characterDoor", &TaxiController::_characterDoor).notNull();
    type.field("_trunkDoor", &TaxiController::_trunkDoor).notNull();
    type.field("_orderMomDeliveryUI", &TaxiController::_orderMomDeliveryUI).notNull();
}

TaxiController::TaxiController() {
    _properties.push_back(makeOwned<Timer>());
}

TaxiController::~TaxiController() = default;

Owned<InteractableObjectBaseInit> TaxiController::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<TaxiControllerInit>(*this, args);
}

// The runtime object

TaxiControllerInit::TaxiControllerInit(TaxiController& backing, const Args& args)
    : VisitorVehicleControllerInit(backing, args), _backing(backing) {
    timer().Initialize(*this, TIMERS_TAXI, *args.initParameters.timerController);
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

Timer& TaxiControllerInit::timer() const {
    return dynamic_cast<Timer&>(*_backing->_properties.at(1));
}

Handle<SnapperHolder> TaxiControllerInit::seat() const {
    return _backing->_characterSnapperHolder->GetProperty();
}

Handle<SnapperHolder> TaxiControllerInit::trunk() const {
    return _backing->_trunkSnapperHolder->GetProperty();
}

Handle<Door> TaxiControllerInit::characterDoor() const {
    return _backing->_characterDoor->GetProperty();
}

Handle<Door> TaxiControllerInit::trunkDoor() const {
    return _backing->_trunkDoor->GetProperty();
}

void TaxiControllerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    objectGroup().PostLoadInit(commonArgs);
    timer().PostLoadInit(commonArgs);

    const Handle<TaxiControllerInit> self(*this);
    const Handle<SnapperHolder> seatHolder = seat();
    const Handle<SnapperHolder> trunkHolder = trunk();
    using Seated = Handle<InteractableObjectBaseInit>;
    const RxVal<Seated> seated =
        seatHolder ? VisitorVehicle::Passenger(*seatHolder, sceneObjectTracker()) : RxVal<Seated>(RxRef<Seated>());
    const RxVal<VisitorVehicleState> number = _state.Map([](const TaxiState& state) { return state.state; });
    VisitorVehicle::SetUpScreen(*this, commonArgs,
                                {.buttons = _backing->_screenButtons,
                                 .canvases = _backing->_screenCanvases,
                                 .buttonEnableSound = _backing->_buttonEnableSound,
                                 .state = number,
                                 .seated = seated,
                                 .onPress = [self] {
                                     if (self) {
                                         self->pressScreenButton();
                                     }
                                 }});
    VisitorVehicle::UpdateCullingWhileMoving(*this, commonArgs, number, seatHolder);
    VisitorVehicle::ListRayCaster(_backing->_orderMomDeliveryUI->sceneObject(), commonArgs, sceneObjectTracker());

    // The seat: a visitor sat down, got up, or left her luggage behind. A neighbour put into the seat is a visitor as
    // much as the one it brought: the taxi stands full with her until she is taken out.
    if (seatHolder && trunkHolder) {
        const RxVal<bool> trunkNotEmpty =
            trunkHolder->currentlySnapped().Map([](const SnappedList& list) { return !list.empty(); });
        Zip(_state, seated, trunkNotEmpty, [](const TaxiState& state, const Seated& character, bool luggage) {
            return std::tuple(state, character, luggage);
        }).Subscribe(sceneObjectTracker(), [self](const std::tuple<TaxiState, Seated, bool>& now) {
            const auto& [state, character, luggage] = now;
            if (!self) {
                return;
            }
            // A taxi that is empty by its state while it is away from its stop, as one restored from a record of
            // an arrived empty taxi with somebody in its seat or luggage in its trunk, drives in at once first:
            // standing full where it was built, out of sight, it would never be emptied, nor leave.
            if ((character || luggage) && state.state == S::ArrivedEmpty && !self->_parked.value()) {
                TaxiState in = self->newState(S::DrivingIn);
                in.isImmediate = true;
                self->setState(std::move(in));
            } else if (character && state.state == S::ArrivedEmpty) {
                self->setState(TaxiState::shared(S::ArrivedFull));
            } else if (!character && state.state == S::ArrivedFull) {
                self->setState(TaxiState::shared(S::ArrivedEmpty));
            } else if (!character && state.state == S::ArrivedEmpty && luggage) {
                TaxiState waiting = self->newState(S::WaitingForLuggageToBeEmpty);
                waiting.willLeaveAt = nowTicks() + static_cast<std::int64_t>(LUGGAGE_WAIT_SECONDS * TICKS_PER_SECOND);
                self->setState(std::move(waiting));
            }
        });
    }

    // A taxi without a record starts once the location has loaded, as leaving.
    commonArgs.isLoadingSave().SubscribeWithoutEmitForOneEvent(
        sceneObjectTracker(), [self, args = CommonArgs(commonArgs)](bool) {
            if (self && args && !self->_stateChangeWasInitialized) {
                self->SetupStateChange(*args);
            }
        });
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void TaxiControllerInit::SetStateFromSave(const TaxiState& saved, const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    // Left waiting for the luggage, it drives off from its stop, and that is the first state that it handles: a
    // leaving at once before it would end at once too, and show the order button over the taxi still at its stop.
    if (saved.putsOutTheLuggage && !_stateChangeWasInitialized) {
        setState(TaxiState{.state = saved.state, .putsOutTheLuggage = true, .serial = ++_serial});
        SetupStateChange(commonArgs);
        return;
    }
    SetupStateChange(commonArgs);
    setState(saved.serial == 0 && ((saved.state != S::ArrivedFull && saved.state != S::DrivingOut &&
                                    saved.state != S::ArrivedEmpty) ||
                                   saved.putsOutTheLuggage)
                 ? TaxiState{.state = saved.state,
                             .isImmediate = saved.isImmediate,
                             .putsOutTheLuggage = saved.putsOutTheLuggage,
                             .serial = ++_serial}
                 : saved);
}

void TaxiControllerInit::SetupStateChange(const PostLoadInitCommonArgs& commonArgs) {
    if (_stateChangeWasInitialized) {
        return;
    }
    const ITracker& tracker = sceneObjectTracker();
    const TriggerActionsParams params(commonArgs);
    OrderDeliveryButton& order = *_backing->_orderMomDeliveryUI;
    order.Initialize(params, tracker);

    // The trunk opens while the taxi stands, at once while the location loads. Shut, it takes nothing either: a thing
    // let go into it while the taxi drives out would ride away with it, and the next visitor's luggage, which is put
    // in whatever it holds, would find the trunk full.
    if (const Handle<Door> door = trunkDoor()) {
        _hasArrived.Subscribe(tracker, [door, args = CommonArgs(commonArgs)](bool arrived) {
            if (door && args) {
                door->ChangeState(arrived, args, args->isLoadingSave().value()).forget();
            }
        });
    }
    // It shuts as soon as the taxi sets off, not only as the state's own steps run on the next frame: a thing let go
    // over the open trunk in the frame in which the taxi took its visitor out for gone would still go in, and ride
    // away.
    if (const Handle<SnapperHolder> holder = trunk()) {
        const auto stands = [](const TaxiState& state) {
            return state.state == S::ArrivedFull || state.state == S::ArrivedEmpty ||
                   state.state == S::WaitingForLuggageToBeEmpty;
        };
        Zip(_hasArrived, _state, [stands](bool arrived, const TaxiState& state) {
            return arrived && stands(state);
        }).Subscribe(tracker, [holder](bool open) {
            if (holder) {
                holder->owner().SetInteractionsBlockState(DOOR_CLOSED, !open);
            }
        });
    }
    // Behind a shut door the visitor is as far out of reach as her seat, and the luggage as its trunk.
    for (const Handle<SnapperHolder>& holder : {seat(), trunk()}) {
        if (holder) {
            BlockWhatItHoldsWithIt(*holder, DOOR_CLOSED, tracker);
        }
    }

    VisitorVehicle::EnableWiresWhileArrived(*this, commonArgs,
                                            _state.Map([](const TaxiState& state) { return state.state; }));

    const Handle<TaxiControllerInit> self(*this);
    const auto isInitial = std::make_shared<bool>(true);
    sampleOnEvent(RxVal<TaxiState>(_state), tracker, ASync::onUpdate())
        .Subscribe(tracker, [self, isInitial](const TaxiState& state) {
            if (self) {
                self->_stateTracker.Dispose();
                self->onStateUpdated(state, *isInitial);
            }
            *isInitial = false;
        });

    const Handle<SnapperHolder> seatHolder = seat();
    const Handle<SnapperHolder> trunkHolder = trunk();
    if (seatHolder && trunkHolder) {
        const auto notEmpty = [](const SnappedList& list) { return !list.empty(); };
        Zip(_state, trunkHolder->currentlySnapped().Map(notEmpty), seatHolder->currentlySnapped().Map(notEmpty),
            [](const TaxiState& state, bool trunkFull, bool seatFull) {
                return std::tuple(state, trunkFull, seatFull);
            })
            .Subscribe(tracker, [self](const std::tuple<TaxiState, bool, bool>& now) {
                const auto& [state, trunkFull, seatFull] = now;
                if (self && !trunkFull &&
                    (state.state == S::WaitingForLuggageToBeEmpty || (state.state == S::ArrivedEmpty && !seatFull))) {
                    self->setState(TaxiState::shared(S::DrivingOut));
                }
            });
    }

    order.onClickOrder().Subscribe(tracker, [self, params] {
        if (self) {
            self->_backing->_orderMomDeliveryUI->SetState(self->sceneObjectTracker(), params, false, false);
        }
    });
    order.onChangeVisibility().Subscribe(tracker, [self](bool visible) {
        if (!self || visible || !self->_commonArgs) {
            return;
        }
        const Option<PatientsInit::ActionToSpawn> next = VisitorVehicle::nextVisitor(*self->_commonArgs);
        const S now = self->_state.value().state;
        if (!next || now == S::ArrivedFull || now == S::DrivingIn) {
            return;
        }
        self->timer().StartOrResume(false);
        TaxiState away = self->newState(S::Away);
        away.actionToSpawnNextCharacter = next;
        self->setState(std::move(away));
    });
    timer().onClickClaim().Subscribe(tracker, [self] {
        if (self) {
            self->claim();
        }
    });
    _stateChangeWasInitialized = true;
}

void TaxiControllerInit::setState(TaxiState state) {
    _state.setValue(std::move(state));
}

void TaxiControllerInit::claim() {
    if (timer().state().value().status != TimerStatus::RewardPresented) {
        return;
    }
    // The state goes first, so that nothing that hears of the claimed timer takes the taxi for one still away.
    setState(newState(S::DrivingIn));
    timer().Claim();
}

void TaxiControllerInit::setSeatBlocked(bool blocked) const {
    if (const Handle<SnapperHolder> holder = seat()) {
        holder->owner().SetInteractionsBlockState(DOOR_CLOSED, blocked);
    }
}

void TaxiControllerInit::followCharacterDoor(const ITracker& tracker) const {
    const Handle<Door> door = characterDoor();
    if (!door) {
        setSeatBlocked(false);
        return;
    }
    const Handle<TaxiControllerInit> self(const_cast<TaxiControllerInit&>(*this));
    door->isAnyDoorOpened().Subscribe(tracker, [self](const DoorIsOpenCondition& open) {
        if (self) {
            self->setSeatBlocked(!open.isOpen);
        }
    });
}

void TaxiControllerInit::onStateUpdated(const TaxiState& state, bool isInitial) {
    const ITracker& tracker = _stateTracker;
    _backing->_stateToggle.DoTransition(state.state, tracker);
    if (!_commonArgs) {
        return;
    }
    const CommonArgs args = _commonArgs;
    const TriggerActionsParams params(args);
    OrderDeliveryButton& order = *_backing->_orderMomDeliveryUI;
    const Handle<TaxiControllerInit> self(*this);
    const S number = state.state;
    // A drive that ends while its state lasts moves the taxi on; a later state drops that step.
    const auto whenDriven = [tracker](Task<InvocationResult> run, std::function<void()> then) {
        const auto alive = std::make_shared<bool>(true);
        tracker.Track([alive] { *alive = false; });
        [](Task<InvocationResult> run, std::shared_ptr<bool> alive, std::function<void()> then) -> Task<> {
            const InvocationResult result = co_await std::move(run);
            if (*alive && result != InvocationResult::WasCanceled) {
                then();
            }
        }(std::move(run), alive, std::move(then))
                                                                                                       .forget();
    };

    switch (number) {
    case S::Away: {
        setSeatBlocked(false);
        _parked.setValue(false);
        _backing->_carDriveAwayAction.InvokeAction(params, {.isImmediate = true}).forget();
        _hasArrived.setValue(false);
        if (const Handle<SnapperHolder> holder = seat(); holder && state.actionToSpawnNextCharacter) {
            VisitorVehicle::SpawnCharacter(*args, *holder, _backing->_characterActions,
                                           _backing->_characterSpawnActions, Handle<ICustomSnapperHolder>(trunk()),
                                           *state.actionToSpawnNextCharacter);
        }
        // A wait that was skipped presents its reward at once, and a lost one starts again: either way the taxi
        // comes back without a claim button that would never show.
        timer().status().Subscribe(tracker, [self](TimerStatus status) {
            if (!self || self->_state.value().state != S::Away) {
                return;
            }
            if (status == TimerStatus::RewardPresented) {
                self->claim();
            } else if (status == TimerStatus::TimerInactive || status == TimerStatus::TimerNone ||
                       status == TimerStatus::RewardReceived) {
                self->timer().StartOrResume(false);
            }
        });
        break;
    }
    case S::DrivingIn: {
        setSeatBlocked(true);
        _hasArrived.setValue(false);
        _parked.setValue(false);
        order.SetState(sceneObjectTracker(), params, false, false);
        const CancellationSource source;
        whenDriven(_backing->_carDriveInAction.InvokeAction(
                       params, {.isImmediate = state.isImmediate, .token = source.token()}),
                   [self] {
                       if (self) {
                           self->_parked.setValue(true);
                           self->setState(TaxiState::shared(S::ArrivedFull));
                       }
                   });
        break;
    }
    case S::ArrivedFull:
        followCharacterDoor(tracker);
        order.SetState(sceneObjectTracker(), params, false, false);
        _hasArrived.setValue(true);
        break;
    case S::ArrivedEmpty:
        followCharacterDoor(tracker);
        _hasArrived.setValue(true);
        break;
    case S::DrivingOut: {
        setSeatBlocked(true);
        _hasArrived.setValue(false);
        _parked.setValue(false);
        const CancellationSource source;
        Task<InvocationResult> drive = _backing->_carDriveAwayAction.InvokeAction(
            params, {.isImmediate = isInitial && !state.putsOutTheLuggage, .token = source.token()});
        // Left in the trunk, the luggage would ride away and lie beside the next visitor's.
        if (state.putsOutTheLuggage) {
            putOutTheLuggage();
        }
        whenDriven(std::move(drive), [self, params] {
            if (!self || !self->_commonArgs) {
                return;
            }
            if (!VisitorVehicle::nextVisitor(*self->_commonArgs)) {
                Log::Error("TaxiController: no patient is available to bring.", &self->sceneObject());
                return;
            }
            const TimerStatus status = self->timer().state().value().status;
            if (status != TimerStatus::TimerActive && status != TimerStatus::TimerDone) {
                self->_backing->_orderMomDeliveryUI->SetState(self->sceneObjectTracker(), params, false, true);
            }
        });
        break;
    }
    case S::WaitingForLuggageToBeEmpty: {
        _hasArrived.setValue(true);
        const float left = static_cast<float>(state.willLeaveAt - nowTicks()) / TICKS_PER_SECOND;
        if (left <= 0) {
            leave();
        } else {
            ASync::WithDelayTracked(
                left,
                [self] {
                    if (self) {
                        self->leave();
                    }
                },
                tracker);
        }
        break;
    }
    default:
        throw UnmatchedCase(number);
    }
}

void TaxiControllerInit::leave() {
    putOutTheLuggage();
    setState(TaxiState::shared(S::DrivingOut));
}

void TaxiControllerInit::putOutTheLuggage() const {
    if (const Handle<SnapperHolder> holder = trunk()) {
        for (const Handle<InteractableObjectBaseInit>& luggage : holder->TryGetSnappedInits()) {
            if (luggage) {
                VisitorVehicle::PutOut(*this, *luggage);
            }
        }
    }
}

void TaxiControllerInit::pressScreenButton() {
    if (!_commonArgs || !VisitorVehicle::nextVisitor(*_commonArgs)) {
        return;
    }
    const Handle<SnapperHolder> holder = seat();
    if (holder && !holder->TryGetSnappedObjects().empty()) {
        Log::Error("Can't spawn new patient: patient still seated in Taxi");
        return;
    }
    // The luggage still in the trunk falls out, as when the wait for it ends: left in, it would ride away and the next
    // visitor's luggage would be put in beside it.
    leave();
}

SaveDataPtr TaxiControllerInit::CreateSaveData() const {
    return makeShared<TaxiSaveData>(BaseSaveData::of(*this), _state.value().state);
}

// The record

TaxiState TaxiSaveData::stateOnLoad(std::int64_t number) {
    switch (static_cast<S>(number)) {
    case S::Away:
    case S::DrivingOut:
        return TaxiState::shared(S::DrivingOut);
    // Left while it waited for the luggage, it leaves with the luggage put out, as at the end of the wait.
    case S::WaitingForLuggageToBeEmpty:
        return {.state = S::DrivingOut, .putsOutTheLuggage = true};
    case S::ArrivedFull:
        return {.state = S::DrivingIn, .isImmediate = true};
    case S::DrivingIn:
        return {.state = S::DrivingIn, .isImmediate = false};
    case S::ArrivedEmpty:
        return TaxiState::shared(S::ArrivedEmpty);
    }
    throw UnmatchedCase(static_cast<S>(number));
}

SaveDataPtr TaxiSaveData::ReadFromJObject(const Json& obj) {
    const std::int64_t number = obj.at(STATE).asInt64();
    stateOnLoad(number);
    return makeShared<TaxiSaveData>(BaseSaveData::ReadFromJObject(obj), static_cast<S>(number));
}

void TaxiSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj[STATE] = static_cast<std::int32_t>(state);
    if (static_cast<std::int32_t>(state) < 0 || static_cast<std::int32_t>(state) > 5) {
        throw UnmatchedCase(state);
    }
}

SaveDataPtr TaxiSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<TaxiSaveData>(baseSaveData.MapReferencedObjectIds(mapper), state);
}

void TaxiSaveData::restore(const RestoreArgs& args) const {
    auto* taxi = expect<TaxiControllerInit>(args.init, "TaxiController");
    if (!taxi) {
        return;
    }
    const Handle<TaxiControllerInit> handle(*taxi);
    const CommonArgs commonArgs(args.commonArgs);
    const TaxiState saved = stateOnLoad(static_cast<std::int64_t>(state));
    // After every other object's first deferred step, such as the visitor's snap into its seat.
    args.setStateFromSaveResults.Add(
        [handle, commonArgs, saved, base = baseSaveData](int pass) {
            if (pass < STATE_PASS) {
                return false;
            }
            if (handle && commonArgs) {
                base.ApplyPosition(*handle, *commonArgs->resolver);
                handle->SetStateFromSave(saved, *commonArgs);
            }
            return true;
        },
        "Set taxi data", Handle(taxi->transform()));
}

} // namespace dv::game
