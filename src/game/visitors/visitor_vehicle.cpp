/*
 * Holds what two kinds of visitor vehicle have in common: a base controller with its actions, and
 * free functions that fill the seat, run the screen and put things out. The functions work on
 * reactive values: the vehicle's state, its passenger and whether a next visitor exists are zipped
 * into one button look, and a press goes back to the vehicle through the handler in the screen's
 * arguments. SpawnCharacter takes the kind of action that nextVisitor returns. Subscriptions hang
 * on a tracker and end with it, so handles kept by the callbacks are checked again when these run.
 */
#include "game/visitors/visitor_vehicle.h"

#include "core/reactive/zip.h"
#include "core/types/type_builder.h"
#include "core/values/unmatched_case.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ray_caster.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/camera/camera_controller.h"
#include "game/characters/character.h"
#include "game/culling/object_culling_manager.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/props/wire_element.h"
#include "game/saving/object_resolver.h"
#include "game/saving/spawning.h"
#include "game/snapping/object_group.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "kit/scheduling/async.h"

namespace dv::game {

void VisitorVehicleController::describe(TypeBuilder<VisitorVehicleController>& type) {
    type.base<InteractableObjectBase>();
    type.field("_properties", &VisitorVehicleController::_properties).notNull();
    type.field("_screenButtons", &VisitorVehicleController::_screenButtons);
    type.field("_screenCanvases", &VisitorVehicleController::_screenCanvases);
    type.field("_buttonEnableSound", &VisitorVehicleController::_buttonEnableSound);
    type.field("_carDriveAwayAction", &VisitorVehicleController::_carDriveAwayAction);
    type.field("_carDriveInAction", &VisitorVehicleController::_carDriveInAction);
    type.field("_characterSpawnActions", &VisitorVehicleController::_characterSpawnActions);
    type.field("_characterActions", &VisitorVehicleController::_characterActions);
    type.field("_stateToggle", &VisitorVehicleController::_stateToggle);
}

// Puts the group at index 0, where objectGroup() looks for it. A derived constructor runs after
// this one, so what it appends follows the group; nothing may be inserted before it.
VisitorVehicleController::VisitorVehicleController() {
    _properties.push_back(makeOwned<ObjectGroup>());
}

VisitorVehicleController::~VisitorVehicleController() = default;

// The properties are handed over first, then the group among them is initialized, then the four
// actions. An action has to go through Initialize here before anything invokes it.
VisitorVehicleControllerInit::VisitorVehicleControllerInit(VisitorVehicleController& vehicle, const Args& args)
    : InteractableObjectBaseInit(args), _vehicle(vehicle) {
    useProperties(vehicle.properties());
    objectGroup().initializeFor(*this);
    vehicle._carDriveAwayAction.Initialize(*this);
    vehicle._carDriveInAction.Initialize(*this);
    vehicle._characterSpawnActions.Initialize(*this);
    vehicle._characterActions.Initialize(*this);
    // The tracker is captured by value, so the callback does not reach through `this` when the
    // scene object's tracker runs it. Disposing it ends the tasks of whatever state the vehicle
    // was in.
    sceneObjectTracker().Track([tracker = _stateTracker] { tracker.Dispose(); });
}

// Throws instead of returning a wrong object: `at` throws std::out_of_range on an empty list, and
// the cast to a reference throws std::bad_cast when the first property is not an ObjectGroup.
ObjectGroup& VisitorVehicleControllerInit::objectGroup() const {
    return dynamic_cast<ObjectGroup&>(*_vehicle->_properties.at(0));
}

// Starts the action and returns without waiting for its end. The method itself sets neither
// `_parked` nor the state toggle, so a caller must not take its return for an arrival.
void VisitorVehicleControllerInit::ForcePlayDriveInAnim(bool immediate) {
    _vehicle->_carDriveInAction.InvokeAction(TriggerActionsParams(_commonArgs), {.isImmediate = immediate}).forget();
}

void VisitorVehicleControllerInit::ForcePlayDriveOutAnim(bool immediate) {
    _vehicle->_carDriveAwayAction.InvokeAction(TriggerActionsParams(_commonArgs), {.isImmediate = immediate}).forget();
}

} // namespace dv::game

namespace dv::game::VisitorVehicle {
namespace {

using Look = Option<kit::UIButton::StateOverride>;
using Override = kit::UIButton::StateOverride;

constexpr float INVITING_DELAY_SECONDS = 2;
/// Between the car's footprint and what it puts out.
constexpr float PUT_OUT_GAP = 0.1f;

} // namespace

// Works in a fixed order: the seat is checked, the visitor is made at the seat's position, its
// culling is refreshed, its action is started, and only then is it snapped into the seat. The
// first two failures end the call early; a failed snap is only logged, and the action is already
// running by then.
void SpawnCharacter(const PostLoadInitCommonArgs& commonArgs, SnapperHolder& characterHolder,
                    TriggeredActionsWithSpineCharacter& characterActions, TriggeredActions&,
                    Handle<ICustomSnapperHolder> maybeLuggagePlace,
                    const PatientsInit::ActionToSpawn& actionToSpawnNextCharacter) {
    // Nobody is brought into a location that is being left: the visitor stays in the patients file, and comes on the
    // next visit.
    if (!characterHolder.TryGetSnappedObjects().empty() || !Spawning::allowSpawning()) {
        return;
    }
    const Handle<InteractableObjectBaseInit> spawned =
        actionToSpawnNextCharacter(characterHolder.GetSnapParent().position(), std::move(maybeLuggagePlace));
    // A spawn that gave nothing and one that gave something without a SpineCharacter both end as
    // an empty handle, so the single check below covers the two.
    const Handle<SpineCharacter> character =
        spawned ? spawned->GetProperty<SpineCharacter>() : Handle<SpineCharacter>();
    if (!character) {
        Log::Error("Failed to spawn character");
        return;
    }
    commonArgs.cullingManager().UpdateObject(*spawned, false, false);
    // The action is not awaited, so the snap below follows within the same call and the seat does
    // not stand empty while the action plays.
    characterActions.InvokeAction(character, commonArgs, {.isImmediate = false}).forget();
    if (!SnappingExts::TrySnappingSomethingOnIt(
            characterHolder, *spawned, commonArgs,
            {.isUserAction = false, .isImmediate = true, .debugLog = false, .force = true})) {
        Log::Error("Failed to snap character");
    }
}

// A taken seat wins over everything, so the state matters only for an empty one. With a next
// visitor and an empty seat, ArrivedEmpty gives Alternative and ArrivedFull gives the normal look;
// without a next visitor both give Disabled.
Look ScreenButtonLook(bool nextVisitorExists, bool seatTaken, VisitorVehicleState state) {
    if (seatTaken) {
        return Override::Disabled;
    }
    switch (state) {
    case VisitorVehicleState::WaitingForLuggageToBeEmpty:
        // The one state that ignores whether a next visitor exists: the buttons keep their normal
        // look, and so take presses, even when nobody is left to come.
        return None;
    case VisitorVehicleState::Away:
    case VisitorVehicleState::DrivingIn:
    case VisitorVehicleState::DrivingOut:
        return Override::Disabled;
    case VisitorVehicleState::ArrivedEmpty:
        return nextVisitorExists ? Look(Override::Alternative) : Look(Override::Disabled);
    case VisitorVehicleState::ArrivedFull:
        return nextVisitorExists ? Look() : Look(Override::Disabled);
    }
    // Reached only by a number outside the enum. As the switch has no default label, a compiler
    // can point out a state that was added to the enum but not here.
    throw UnmatchedCase(state);
}

bool isStanding(VisitorVehicleState state) {
    switch (state) {
    case VisitorVehicleState::ArrivedFull:
    case VisitorVehicleState::ArrivedEmpty:
        return true;
    case VisitorVehicleState::Away:
    case VisitorVehicleState::DrivingIn:
    case VisitorVehicleState::DrivingOut:
    case VisitorVehicleState::WaitingForLuggageToBeEmpty:
        return false;
    }
    throw UnmatchedCase(state);
}

// The wires are looked up once, at this call, so one that is added under the vehicle later is not
// switched. Without a resolver or without wires no subscription is made.
void EnableWiresWhileArrived(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                             const RxVal<VisitorVehicleState>& state) {
    if (!commonArgs.resolver) {
        return;
    }
    const std::vector<Handle<WireElement>> wires =
        WireElement::AllBelow(init.transform().sceneObject(), *commonArgs.resolver);
    if (wires.empty()) {
        return;
    }
    state.Map(&isStanding).Subscribe(init.sceneObjectTracker(), [wires](bool standing) {
        for (const Handle<WireElement>& wire : wires) {
            // The list outlives the lookup, and a wire may have been destroyed since, which leaves
            // its handle empty.
            if (wire) {
                wire->setIsEnabled(standing);
            }
        }
    });
}

void ListRayCaster(SceneObject& canvasObject, const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker) {
    AddGraphicRaycasterForUI(commonArgs, canvasObject.component<RayCaster>(), tracker);
}

// Two values carry the look. `look` follows its three sources at once, while `delayed` is what the
// buttons show, what the sound follows and what a press is checked against, so these three cannot
// disagree during the wait.
void SetUpScreen(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs, ScreenArgs args) {
    const ITracker& tracker = init.sceneObjectTracker();
    for (const Handle<Canvas>& canvas : args.canvases) {
        if (canvas) {
            canvas->setCamera(commonArgs.cameraController().MainCamera());
            ListRayCaster(canvas->sceneObject(), commonArgs, tracker);
        }
    }
    const RxVal<Look> look =
        Zip(nextVisitorExists(commonArgs), args.seated, args.state,
            [](bool next, const Handle<InteractableObjectBaseInit>& seated, VisitorVehicleState state) {
                return ScreenButtonLook(next, static_cast<bool>(seated), state);
            });
    // The inviting look comes 2 seconds after the one before it; every other look at once.
    const RxRef<Look> delayed(Look{});
    const auto pending = std::make_shared<DisposableTracker>();
    tracker.Track([pending] { pending->Dispose(); });
    const auto hasPrevious = std::make_shared<bool>(false);
    // Each new look first cancels a wait that is still running. If the look turns from Disabled to
    // Alternative and back to Disabled one second later, the timer is dropped and the buttons
    // never turn inviting. Without the Dispose the old timer would still fire and overwrite the
    // newer look.
    look.Subscribe(tracker, [delayed, pending, hasPrevious](const Look& value) {
        pending->Dispose();
        // The exchange must stay on the left of `&&`, so that it runs for each look and marks that
        // one has been seen. The very first look finds false there and is shown without the wait,
        // even if it is the inviting one.
        if (std::exchange(*hasPrevious, true) && value == Look(Override::Alternative)) {
            ASync::WithDelayTracked(INVITING_DELAY_SECONDS, [delayed, value] { delayed.setValue(value); }, *pending);
        } else {
            delayed.setValue(value);
        }
    });
    AudioTrack sound;
    if (args.buttonEnableSound) {
        sound = commonArgs.audioManager().CreateAudio(init.transform(), *args.buttonEnableSound);
    }
    // Listens to `delayed` and not to `look`, so the sound comes together with the inviting look
    // and not 2 seconds ahead of it. The track stays empty when no sound is set.
    delayed.Subscribe(tracker, [sound](const Look& value) {
        if (value == Look(Override::Alternative) && sound) {
            sound->PlayOnce().forget();
        }
    });
    for (const Handle<kit::UIButton>& button : args.buttons) {
        if (!button) {
            continue;
        }
        button->SetStateOverride(RxVal<Look>(delayed), true);
        button->onClick().Subscribe(tracker, [onPress = args.onPress, delayed] {
            // Checked at the time of the press, against the look on show. While a change from
            // Disabled to Alternative is still waiting, the button shows Disabled and a press does
            // nothing.
            if (delayed.value() != Look(Override::Disabled) && onPress) {
                onPress();
            }
        });
    }
}

// Polls on each frame instead of reacting to the state, because the car moves while its state
// stays the same. In the other four states the callback returns at once.
void UpdateCullingWhileMoving(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                              const RxVal<VisitorVehicleState>& state, Handle<SnapperHolder> seat) {
    const Handle<ObjectCullingManager> culling = commonArgs.initParameters->objectCullingManager;
    ASync::onUpdate().Subscribe(init.sceneObjectTracker(), [state, seat, culling] {
        const VisitorVehicleState now = state.value();
        if ((now != VisitorVehicleState::Away && now != VisitorVehicleState::DrivingIn) || !seat || !culling) {
            return;
        }
        culling->UpdateObject(seat->owner(), false, false);
        for (const Handle<InteractableObjectBaseInit>& seated : seat->TryGetSnappedInits()) {
            if (seated) {
                culling->UpdateObject(*seated, false, false);
            }
        }
    });
}

// Reads the value as it is at the call and does not follow it; nextVisitorExists is the one to
// subscribe to. Without patients in the location the first gives None and the second a value that
// stays false.
Option<PatientsInit::ActionToSpawn> nextVisitor(const PostLoadInitCommonArgs& commonArgs) {
    return commonArgs.patientsInit
               ? commonArgs.patientsInit->availablePatientsState().value().actionToSpawnNextCharacter
               : None;
}

RxVal<bool> nextVisitorExists(const PostLoadInitCommonArgs& commonArgs) {
    if (!commonArgs.patientsInit) {
        return RxRef<bool>(false);
    }
    return commonArgs.patientsInit->availablePatientsState().Map(
        [](const PatientsInit::AvailablePatientsState& available) {
            return available.actionToSpawnNextCharacter.isSome();
        });
}

// Keeps two values: `seated` is what the seat holds right now, and `passenger` lags behind it
// while somebody lifted out is still being dragged. In a tap `seated` goes from her to nobody and
// back, while `passenger` stays on her throughout.
RxVal<Handle<InteractableObjectBaseInit>> Passenger(SnapperHolder& seat, const ITracker& tracker) {
    using Seated = Handle<InteractableObjectBaseInit>;
    const RxRef<Seated> passenger;
    // The first that the seat holds, whatever she is drawn as: the press of the screen's buttons finds her by the same
    // list, and a seat that only looked for dolls took a neighbour in it for nobody.
    const RxVal<Seated> seated = seat.currentlySnapped().Map([](const SnappedList& snapped) {
        for (const SnappedState& state : snapped) {
            if (state.isAlive()) {
                return Seated(state.holderData.snapperObject);
            }
        }
        return Seated();
    });
    // While the one that a finger lifted out is held.
    const DisposableTracker held;
    tracker.Track(held);
    seated.Subscribe(tracker, [passenger, seated, held](const Seated& now) {
        // Ends the wait begun by an earlier change. Otherwise an old wait could go on beside the
        // new one and write `passenger` a second time.
        held.Dispose();
        const Seated before = passenger.value();
        // The draggable is looked up only when the seat went from somebody to nobody. If another
        // visitor takes the seat while the first is still held, `now` is set, the handle stays
        // null and `passenger` changes at once.
        const Handle<IDraggable> draggable =
            before && !now && !before->wasDestroyed() ? before->GetProperty<IDraggable>() : nullptr;
        if (!draggable || !draggable->IsDragged()) {
            passenger.setValue(now);
            return;
        }
        // The finger's let-go puts her back or elsewhere, and by the frame after it she is where it put her.
        ASync::OnUpdateTracked(
            [passenger, seated, before, draggable] {
                if (before && !before->wasDestroyed() && draggable && draggable->IsDragged()) {
                    return true;
                }
                // Reads the seat afresh and not the `now` of the change that began the wait, since
                // she may be back in it.
                passenger.setValue(seated.value());
                return false;
            },
            held);
    });
    return passenger;
}

void PutOut(const InteractableObjectBaseInit& vehicle, InteractableObjectBaseInit& thing) {
    // Only its place changes: somebody left lying on the rack or in the trunk gets out with all she wears and holds.
    SnappingExts::UnsnapThisFromItsPlace(thing, false, true);
    const SortingData& car = vehicle.currentSortingData();
    const SortingData& own = thing.currentSortingData();
    // The car's edge towards larger x. Flipping mirrors only the offset of the collision centre,
    // and half the width is always added: a car at 5 with offset 0.5, flip scale -1 and width 4
    // gives 5 - 0.5 + 2 = 6.5.
    const float bonnet = vehicle.position2D().x +
                         car.localCollisionCenterOffset2D().x * vehicle.getTransform().GetScaleForXFlipping().x +
                         car.collisionSize2D().x / 2;
    // Places the thing so that its collision box, not its pivot, clears the gap. With the edge at
    // 6.5 and a thing of width 1, offset 0.2 and scale 1, x is 6.5 + 0.1 + 0.5 - 0.2 = 6.9; its
    // box is centred on 7.1 and begins at 6.6.
    const float x = bonnet + PUT_OUT_GAP + own.collisionSize2D().x / 2 -
                    own.localCollisionCenterOffset2D().x * thing.getTransform().GetScaleForXFlipping().x;
    SnappingExts::FallUnlessPlaced(
        thing,
        {.fallIfNoDraggable = true, .ignoreCharacterSelection = true, .fallsFrom = Vector2(x, thing.position2D().y)});
}

} // namespace dv::game::VisitorVehicle
