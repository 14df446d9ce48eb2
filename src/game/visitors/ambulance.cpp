#include "game/visitors/ambulance.h"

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
#include "game/clickables/clickable_forwarders.h"
#include "game/clickables/toggle_clickable.h"
#include "game/dragging/draggable.h"
#include "game/floors/floor_manager.h"
#include "game/objects/init_parameters.h"
#include "game/props/door.h"
#include "game/saving/spawning.h"
#include "game/snapping/held_blocking.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snap_types.h"
#include "game/snapping/snapper.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface_interface.h"
#include "kit/scheduling/async.h"

namespace dv::game {
namespace {

/// The pass of a restore's deferred steps in which the vehicle takes in its record: by then what rides in it has
/// taken its place, in the first.
constexpr int STATE_PASS = 2;

using S = VisitorVehicleState;

constexpr auto DOOR_CLOSED = "door-closed";
constexpr auto DEFIB_IS_DRAGGED = "defib-is-dragged";
constexpr auto MASK_IS_DRAGGED = "mask-is-dragged";
constexpr auto MASK_ON_CHARACTER = "mask-is-snapped-to-character";
/// The ambulance's shelves take nothing while it drives: a fall is aimed at a place in the room, and what landed on a
/// shelf that drives on would lie beside it. What lies on them meanwhile is out of reach.
constexpr auto DRIVING = "ambulance-is-driving";
/// An ambulance that must leave at once and come back with its patient still counts as arriving.
constexpr float AT_ONCE_SECONDS = 0.001f;

} // namespace

void AmbulanceController::describe(TypeBuilder<AmbulanceController>& type) {
    type.base<VisitorVehicleController>();
    type.field("_characterHolder", &AmbulanceController::_characterHolder).notNull();
    type.field("_gasMaskSnapper", &AmbulanceController::_gasMaskSnapper);
    type.field("_snapTypeForMaskHolder", &AmbulanceController::_snapTypeForMaskHolder);
    type.field("_gasMaskDraggable", &AmbulanceController::_gasMaskDraggable);
    type.field("_defibrillator", &AmbulanceController::_defibrillator);
    type.field("_siren", &AmbulanceController::_siren);
    type.field("_ambulanceDoor", &AmbulanceController::_ambulanceDoor).notNull();
    type.field("_newPatientDelay", &AmbulanceController::_newPatientDelay);
}

AmbulanceController::AmbulanceController() = default;

AmbulanceController::~AmbulanceController() = default;

Owned<InteractableObjectBaseInit> AmbulanceController::Initialize(const InteractableObjectArgs& args) {
    return makeOwned<AmbulanceControllerInit>(*this, args);
}

AmbulanceControllerInit::AmbulanceControllerInit(AmbulanceController& backing, const Args& args)
    : VisitorVehicleControllerInit(backing, args), _backing(backing) {
    SetupSimpleTriggers_FromDerivedClassConstructorEnd();
}

Handle<SnapperHolder> AmbulanceControllerInit::bed() const {
    return _backing->_characterHolder->GetProperty();
}

Handle<Door> AmbulanceControllerInit::door() const {
    return _backing->_ambulanceDoor->GetProperty();
}

void AmbulanceControllerInit::PostLoad(const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    objectGroup().PostLoadInit(commonArgs);
    const Handle<AmbulanceControllerInit> self(*this);
    commonArgs.isLoadingSave().SubscribeWithoutEmitForOneEvent(
        sceneObjectTracker(), [self, args = CommonArgs(commonArgs)](bool) {
            if (self && args && !self->_stateChangeWasInitialized) {
                self->SetupStateChange(*args);
            }
        });
    InteractableObjectBaseInit::PostLoad(commonArgs);
}

void AmbulanceControllerInit::SetStateFromSave(const AmbulanceState& saved, const PostLoadInitCommonArgs& commonArgs) {
    _commonArgs = commonArgs;
    SetupStateChange(commonArgs);
    AmbulanceState restored = saved;
    if (restored.state == S::DrivingIn) {
        restored.serial = ++_serial;
    }
    setState(std::move(restored));
}

AmbulanceState AmbulanceControllerInit::awayNow(const PatientsInit::ActionToSpawn& next) {
    AmbulanceState away = newState(S::Away);
    away.willArriveAt = clocks().gameTime() + AT_ONCE_SECONDS;
    away.actionToSpawnNextCharacter = next;
    return away;
}

void AmbulanceControllerInit::SetupStateChange(const PostLoadInitCommonArgs& commonArgs) {
    if (_stateChangeWasInitialized) {
        return;
    }
    _commonArgs = commonArgs;
    const ITracker& tracker = sceneObjectTracker();
    const Handle<AmbulanceControllerInit> self(*this);

    // The rear door stays shut while its tools are out.
    if (const Handle<Door> rear = door()) {
        const auto blockWhileDragged = [&](const Handle<DraggableForwarder>& forwarder, const char* key) {
            if (const Handle<Draggable> tool = forwarder ? forwarder->GetProperty() : Handle<Draggable>()) {
                tool->draggedCondition().Subscribe(tracker, [rear, key](const DraggedCondition& dragged) {
                    if (rear) {
                        rear->SetBlockedState(key, dragged.isDragged);
                    }
                });
            }
        };
        blockWhileDragged(_backing->_defibrillator, DEFIB_IS_DRAGGED);
        blockWhileDragged(_backing->_gasMaskDraggable, MASK_IS_DRAGGED);
        if (const Handle<Snapper> mask =
                _backing->_gasMaskSnapper ? _backing->_gasMaskSnapper->GetProperty() : Handle<Snapper>()) {
            mask->snapData().Subscribe(
                tracker, [rear, own = _backing->_snapTypeForMaskHolder](const Option<SnapperData>& snapped) {
                    const bool elsewhere = snapped && snapped->pair.maybeDefaultSnapType() != own;
                    if (rear) {
                        rear->SetBlockedState(MASK_ON_CHARACTER, elsewhere);
                    }
                });
        }
    }

    const Handle<SnapperHolder> bedHolder = bed();
    // Behind the shut doors the patient is as far out of reach as her bed.
    if (bedHolder) {
        BlockWhatItHoldsWithIt(*bedHolder, DOOR_CLOSED, tracker);
    }
    // What rides on its roof rack is out of reach while it drives, as the patient in its bed is.
    for (const Handle<ISurface>& shelf : shelves()) {
        if (shelf) {
            BlockWhatItHoldsWithIt(*shelf, DRIVING, tracker);
        }
    }
    using Lying = Handle<InteractableObjectBaseInit>;
    const RxVal<Lying> patient =
        bedHolder ? VisitorVehicle::Passenger(*bedHolder, sceneObjectTracker()) : RxVal<Lying>(RxRef<Lying>());
    const RxVal<VisitorVehicleState> number = _state.Map([](const AmbulanceState& state) { return state.state; });
    VisitorVehicle::SetUpScreen(*this, commonArgs,
                                {.buttons = _backing->_screenButtons,
                                 .canvases = _backing->_screenCanvases,
                                 .buttonEnableSound = _backing->_buttonEnableSound,
                                 .state = number,
                                 .seated = patient,
                                 .onPress = [self] {
                                     if (self) {
                                         self->pressScreenButton();
                                     }
                                 }});
    VisitorVehicle::UpdateCullingWhileMoving(*this, commonArgs, number, bedHolder);
    VisitorVehicle::EnableWiresWhileArrived(*this, commonArgs, number);

    // The bed: whether a patient lies in it settles where the ambulance is. Anybody in it is its patient, a neighbour
    // too: taken for an empty bed, she would ride away and back in it for ever.
    const auto isInitial = std::make_shared<bool>(true);
    Zip(_state, patient, [](const AmbulanceState& state, const Lying& lying) {
        return std::pair(state, lying);
    }).Subscribe(tracker, [self, isInitial](const std::pair<AmbulanceState, Lying>& now) {
        if (!self || !self->_commonArgs) {
            return;
        }
        const bool first = std::exchange(*isInitial, false);
        const auto& [state, lying] = now;
        const Option<PatientsInit::ActionToSpawn> next = VisitorVehicle::nextVisitor(*self->_commonArgs);
        if (lying) {
            if (first && next && (state.state == S::ArrivedEmpty || state.state == S::ArrivedFull)) {
                self->setState(self->awayNow(*next));
            } else if (state.state == S::ArrivedEmpty) {
                self->setState(AmbulanceState::shared(S::ArrivedFull));
            }
        } else if (next) {
            if (state.state == S::ArrivedEmpty) {
                if (first) {
                    self->setState(self->awayNow(*next));
                } else {
                    self->setOff(*next);
                }
            } else if (state.state == S::ArrivedFull) {
                self->setState(AmbulanceState::shared(S::ArrivedEmpty));
            }
        } else if (state.state == S::ArrivedFull) {
            self->setState(AmbulanceState::shared(S::ArrivedEmpty));
        }
    });

    sampleOnEvent(RxVal<AmbulanceState>(_state), tracker, ASync::onUpdate())
        .Subscribe(tracker, [self](const AmbulanceState& state) {
            if (self) {
                self->_stateTracker.Dispose();
                self->onStateUpdated(state);
            }
        });
    _stateChangeWasInitialized = true;
}

void AmbulanceControllerInit::setBedBlocked(bool blocked) const {
    const auto block = [blocked](const Handle<InteractableObjectBaseInit>& object) {
        if (object && !object->wasDestroyed()) {
            object->SetInteractionsBlockState(DOOR_CLOSED, blocked);
        }
    };
    if (const Handle<SnapperHolder> holder = bed()) {
        block(holder->owner());
    }
    for (const Handle<DraggableForwarder>& tool : {_backing->_defibrillator, _backing->_gasMaskDraggable}) {
        if (const Handle<Draggable> draggable = tool ? tool->GetProperty() : Handle<Draggable>()) {
            block(draggable->owner());
        }
    }
    if (const Handle<Snapper> mask =
            _backing->_gasMaskSnapper ? _backing->_gasMaskSnapper->GetProperty() : Handle<Snapper>()) {
        block(mask->owner());
    }
}

void AmbulanceControllerInit::onStateUpdated(const AmbulanceState& state) {
    const ITracker& tracker = _stateTracker;
    _backing->_stateToggle.DoTransition(state.state, tracker);
    if (!_commonArgs) {
        return;
    }
    const CommonArgs args = _commonArgs;
    const TriggerActionsParams params(args);
    const Handle<AmbulanceControllerInit> self(*this);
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
    const auto followDoor = [self, tracker] {
        const Handle<Door> rear = self->door();
        if (!rear) {
            self->setBedBlocked(false);
            return;
        }
        rear->isAnyDoorOpened().Subscribe(tracker, [self](const DoorIsOpenCondition& open) {
            if (self) {
                self->setBedBlocked(!open.isOpen);
            }
        });
    };
    setShelvesBlocked(state.state == S::DrivingIn || state.state == S::DrivingOut);
    switch (state.state) {
    case S::ArrivedFull:
        followDoor();
        if (const Handle<Door> rear = door()) {
            rear->ChangeState(true, args, false).forget();
        }
        break;
    case S::ArrivedEmpty:
        followDoor();
        break;
    case S::Away: {
        _parked.setValue(false);
        setBedBlocked(false);
        _backing->_carDriveAwayAction.InvokeAction(params, {.isImmediate = true}).forget();
        const AmbulanceState away = state;
        const auto bringNext = [self, away] {
            // A location that is being left brings nobody: its patients wait for the next visit, where the ambulance
            // sets out for them again.
            if (!self || !self->_commonArgs || !Spawning::allowSpawning()) {
                return;
            }
            // The patient who is next now: the taxi of the same location may have brought the one who was next when
            // the ambulance left, and would lose her to it.
            const Option<PatientsInit::ActionToSpawn> next =
                VisitorVehicle::nextVisitor(*self->_commonArgs) | away.actionToSpawnNextCharacter;
            if (const Handle<SnapperHolder> holder = self->bed(); holder && next) {
                VisitorVehicle::SpawnCharacter(*self->_commonArgs, *holder, self->_backing->_characterActions,
                                               self->_backing->_characterSpawnActions, {}, *next);
            }
            AmbulanceState in = self->newState(S::DrivingIn);
            in.isImmediate = away.isImmediate;
            self->setState(std::move(in));
        };
        // Nobody is brought while no floor is shown, as while the character editor covers the location or before its
        // first floor shows: the patient's luggage, made at her bed while the ambulance is still far off, would find
        // nothing to land on and wait there, and the ambulance would drive in without it. She comes once one shows.
        const auto isHidden = [self] {
            return self && self->_commonArgs && self->_commonArgs->floorManager &&
                   !self->_commonArgs->floorManager->isAnyFloorShown();
        };
        ASync::WithDelayTracked(
            std::max(0.f, state.willArriveAt - clocks().gameTime()),
            [self, isHidden, bringNext] {
                if (!isHidden()) {
                    bringNext();
                    return;
                }
                ASync::OnUpdateTracked(
                    [isHidden, bringNext] {
                        if (isHidden()) {
                            return true;
                        }
                        bringNext();
                        return false;
                    },
                    self->_stateTracker);
            },
            tracker);
        break;
    }
    case S::DrivingIn: {
        _parked.setValue(false);
        setBedBlocked(true);
        const CancellationSource source;
        whenDriven(_backing->_carDriveInAction.InvokeAction(
                       params, {.isImmediate = state.isImmediate, .token = source.token()}),
                   [self] {
                       if (self) {
                           self->_parked.setValue(true);
                           self->setState(AmbulanceState::shared(S::ArrivedFull));
                       }
                   });
        // The siren sounds for the first seconds of the drive, whatever the ambulance does meanwhile.
        if (const Handle<ToggleClickable> siren =
                _backing->_siren ? _backing->_siren->GetProperty() : Handle<ToggleClickable>()) {
            siren->ChangeStateTo(true, *args, true, false).forget();
            ASync::WithDelayTracked(
                SIREN_SECONDS,
                [siren, args] {
                    if (siren && args) {
                        siren->ChangeStateTo(false, *args, true, false).forget();
                    }
                },
                sceneObjectTracker());
        }
        break;
    }
    case S::DrivingOut: {
        _parked.setValue(false);
        setBedBlocked(true);
        const CancellationSource source;
        const AmbulanceState out = state;
        // The drive starts from where it stands, where a location that has just opened shows it before it drives off,
        // and what rides along is put out there.
        Task<InvocationResult> drive =
            _backing->_carDriveAwayAction.InvokeAction(params, {.isImmediate = false, .token = source.token()});
        putOutWhatRidesAlong();
        whenDriven(std::move(drive), [self, out] {
            if (!self || !out.actionToSpawnNextCharacter) {
                return;
            }
            AmbulanceState away = self->newState(S::Away);
            away.willArriveAt = clocks().gameTime() + self->_backing->_newPatientDelay;
            away.actionToSpawnNextCharacter = out.actionToSpawnNextCharacter;
            self->setState(std::move(away));
        });
        break;
    }
    case S::WaitingForLuggageToBeEmpty:
        Log::Error("WaitingForLuggageToBeEmpty state is not implemented for ambulance", &sceneObject());
        break;
    default:
        throw UnmatchedCase(state.state);
    }
}

void AmbulanceControllerInit::pressScreenButton() {
    if (!_commonArgs) {
        return;
    }
    const Option<PatientsInit::ActionToSpawn> next = VisitorVehicle::nextVisitor(*_commonArgs);
    if (!next) {
        return;
    }
    const Handle<SnapperHolder> holder = bed();
    if (holder && !holder->TryGetSnappedObjects().empty()) {
        Log::Error("Can't spawn new patient: door should be closed, patient bed should be empty, driver should be in "
                   "the seat and door should be closed");
        return;
    }
    setOff(*next);
}

void AmbulanceControllerInit::setOff(const PatientsInit::ActionToSpawn& next) {
    AmbulanceState out = newState(S::DrivingOut);
    out.actionToSpawnNextCharacter = next;
    setState(std::move(out));
}

std::vector<Handle<ISurface>> AmbulanceControllerInit::shelves() const {
    std::vector<Handle<ISurface>> found;
    for (const Handle<InteractableObjectBaseInit>& part : objectGroup().GetAllObjects()) {
        if (const Handle<ISurface> surface = part ? part->GetProperty<ISurface>() : Handle<ISurface>()) {
            found.push_back(surface);
        }
    }
    return found;
}

void AmbulanceControllerInit::setShelvesBlocked(bool blocked) const {
    for (const Handle<ISurface>& shelf : shelves()) {
        if (shelf && !shelf->GetInit().wasDestroyed()) {
            shelf->GetInit().SetInteractionsBlockState(DRIVING, blocked);
        }
    }
}

void AmbulanceControllerInit::putOutWhatRidesAlong() {
    // What lies in it besides its own defibrillator and mask is put out, as the taxi puts out the luggage in its
    // trunk: the luggage of the patient who was taken out would ride away without her, and the next patient's would
    // be put down on it. Its shelves take nothing by now, so it lands on the floor beside it, and not on the shelf
    // again.
    std::vector<const InteractableObjectBaseInit*> own;
    for (const Handle<DraggableForwarder>& tool : {_backing->_defibrillator, _backing->_gasMaskDraggable}) {
        if (const Handle<Draggable> draggable = tool ? tool->GetProperty() : Handle<Draggable>()) {
            own.push_back(&draggable->owner());
        }
    }
    const std::vector<Handle<ISurface>> surfaces = shelves();
    std::vector<Handle<InteractableObjectBaseInit>> aboard;
    for (const Handle<ISurface>& surface : surfaces) {
        for (const Handle<InteractableObjectBaseInit>& lying : surface ? surface->snappedObjects() : LyingObjects()) {
            if (lying && !lying->wasDestroyed() && std::ranges::find(own, lying.get()) == own.end()) {
                aboard.push_back(lying);
            }
        }
    }
    for (const Handle<InteractableObjectBaseInit>& thing : aboard) {
        if (thing) {
            VisitorVehicle::PutOut(*this, *thing);
        }
    }
    // A fall is aimed at a place in the room: what is still on its way down onto a shelf, as its defibrillator let go
    // over it a moment ago, would end where the shelf stood, beside the ambulance as it drives.
    for (const Handle<ISurface>& surface : surfaces) {
        if (surface) {
            surface->CompleteFalls();
        }
    }
}

SaveDataPtr AmbulanceControllerInit::CreateSaveData() const {
    return makeShared<EmptySceneObjectSaveData>(objectLocation());
}

// The older record

SaveDataPtr AmbulanceSaveData::ReadFromJObject(const Json& obj) {
    const std::int64_t number = obj.at(STATE).asInt64();
    if (number < 0 || number > 5) {
        throw UnmatchedCase(static_cast<S>(number));
    }
    return makeShared<AmbulanceSaveData>(BaseSaveData::ReadFromJObject(obj), static_cast<S>(number));
}

void AmbulanceSaveData::WriteToJObject(Json& obj) const {
    baseSaveData.WriteToJObject(obj);
    obj[STATE] = static_cast<std::int32_t>(state);
    // The arrival time of an ambulance that was away shared its key with the kind of the record itself, which is
    // written first: written back, it took the kind's place, and the record could not be read again. Nobody reads the
    // time, which no load takes up, so it is left out, and the record stays one of its kind.
}

SaveDataPtr AmbulanceSaveData::MapReferencedObjectIds(const ObjectIdMapper& mapper) const {
    return makeShared<AmbulanceSaveData>(baseSaveData.MapReferencedObjectIds(mapper), state);
}

void AmbulanceSaveData::restore(const RestoreArgs& args) const {
    auto* ambulance = expect<AmbulanceControllerInit>(args.init, "AmbulanceController");
    if (!ambulance) {
        return;
    }
    const Handle<AmbulanceControllerInit> handle(*ambulance);
    const CommonArgs commonArgs(args.commonArgs);
    const AmbulanceState saved =
        state == S::DrivingIn ? AmbulanceState{.state = S::DrivingIn} : AmbulanceState::shared(S::ArrivedEmpty);
    // After every other object's first deferred step, such as the patient's snap into its bed.
    args.setStateFromSaveResults.Add(
        [handle, commonArgs, saved](int pass) {
            if (pass < STATE_PASS) {
                return false;
            }
            if (handle && commonArgs) {
                handle->SetStateFromSave(saved, *commonArgs);
            }
            return true;
        },
        "Set ambulance data", Handle(ambulance->transform()));
}

} // namespace dv::game
