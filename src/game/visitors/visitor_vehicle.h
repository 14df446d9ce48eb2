#pragma once

// What the taxi and the ambulance share: they drive in with one visitor in a seat, wait while a child takes the visitor
// out, and drive away for the next one.

#include "core/reactive/rx_val.h"
#include "game/actions/triggered_actions.h"
#include "game/audio/audio_track.h"
#include "game/objects/interactable_object.h"
#include "game/patients/patients_init.h"
#include "game/room_editor/room_parts.h"
#include "kit/buttons/ui_button.h"
#include "kit/toggles/state_toggle.h"

namespace dv::engine {
class Canvas;
}

namespace dv::game {

class ICustomSnapperHolder;
class ObjectGroup;
class SnapperHolder;

/// The states of both vehicles, by the numbers of their records.
enum class VisitorVehicleState : std::int32_t {
    Away = 0,
    ArrivedFull = 1,
    DrivingIn = 2,
    DrivingOut = 3,
    ArrivedEmpty = 4,
    WaitingForLuggageToBeEmpty = 5,
};

/// What the taxi and the ambulance are both made of: the car's group (the first of its properties), its screen, what
/// it does as it drives, what the visitor does on arriving, and the toggle of its states. Each adds its own seat, doors
/// and parts.
class VisitorVehicleController : public InteractableObjectBase {
public:
    static void describe(TypeBuilder<VisitorVehicleController>& type);

    std::span<const Owned<ISerializedInteractable>> properties() const override { return _properties; }

protected:
    VisitorVehicleController();
    ~VisitorVehicleController() override;

    friend class VisitorVehicleControllerInit;

    std::vector<Owned<ISerializedInteractable>> _properties;
    std::vector<Handle<kit::UIButton>> _screenButtons;
    std::vector<Handle<Canvas>> _screenCanvases;
    Handle<AudioContainer> _buttonEnableSound;
    TriggeredActions _carDriveAwayAction;
    TriggeredActions _carDriveInAction;
    TriggeredActions _characterSpawnActions;
    TriggeredActionsWithSpineCharacter _characterActions;
    kit::StateToggleEnum<VisitorVehicleState> _stateToggle;
};

/// Either vehicle at play: its group and actions are set up for it, and its state's tasks end with it. The spot that
/// names it on the floor puts out what lies where it parks once it has driven in, as a truck's spot does.
class VisitorVehicleControllerInit : public InteractableObjectBaseInit, public IRoomEditorTruck {
public:
    ObjectGroup& objectGroup() const;

    void ForcePlayDriveInAnim(bool immediate) override;
    void ForcePlayDriveOutAnim(bool immediate) override;
    bool hasArrived() const override { return _parked.value(); }
    RxVal<bool> arrivedRx() const override { return _parked; }

protected:
    VisitorVehicleControllerInit(VisitorVehicleController& vehicle, const Args& args);

    CommonArgs _commonArgs;
    /// Whether the car stands at its place: from the end of its drive in until it sets off again. It is built away.
    RxRef<bool> _parked{false};
    /// What the current state runs.
    DisposableTracker _stateTracker;

private:
    Handle<VisitorVehicleController> _vehicle;
};

namespace VisitorVehicle {

/// Puts the next visitor into the seat, and its luggage into `maybeLuggagePlace`. Nothing happens while the seat holds
/// anything: not even the visitor is brought.
void SpawnCharacter(const PostLoadInitCommonArgs& commonArgs, SnapperHolder& characterHolder,
                    TriggeredActionsWithSpineCharacter& characterActions,
                    TriggeredActions& characterSpawnActionsFallback, Handle<ICustomSnapperHolder> maybeLuggagePlace,
                    const PatientsInit::ActionToSpawn& actionToSpawnNextCharacter);

/// How the screen's buttons look in a state: none is their normal look.
Option<kit::UIButton::StateOverride> ScreenButtonLook(bool nextVisitorExists, bool seatTaken,
                                                      VisitorVehicleState state);

struct ScreenArgs {
    std::vector<Handle<kit::UIButton>> buttons;
    std::vector<Handle<Canvas>> canvases;
    Handle<AudioContainer> buttonEnableSound;
    RxVal<VisitorVehicleState> state;
    /// Whoever sits in the seat: see `Passenger`.
    RxVal<Handle<InteractableObjectBaseInit>> seated;
    std::function<void()> onPress;
};

/// The canvases get the game camera and take fingers before the world; the buttons get their look, which waits 2
/// seconds before it turns to inviting, and the press handler, for as long as `init` lives.
void SetUpScreen(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs, ScreenArgs args);

/// While the vehicle is away or driving in, the seat and its visitor are shown or hidden with the car each frame.
void UpdateCullingWhileMoving(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                              const RxVal<VisitorVehicleState>& state, Handle<SnapperHolder> seat);

/// The cords among the vehicle's parts hang and swing only while it stands arrived, full or empty.
void EnableWiresWhileArrived(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                             const RxVal<VisitorVehicleState>& state);
bool isStanding(VisitorVehicleState state);

/// A world canvas's ray caster takes fingers before the world while `tracker` lasts.
void ListRayCaster(SceneObject& canvasObject, const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker);

/// Who sits in the seat: a doll or a neighbour alike, anybody whom the seat holds and a press of the screen would find
/// there. She is still aboard while a finger that lifted her out holds her, and only leaves it once she is let go
/// elsewhere: a tap, which lifts her and lets her go in her place, takes nobody out.
RxVal<Handle<InteractableObjectBaseInit>> Passenger(SnapperHolder& seat, const ITracker& tracker);

/// Takes a thing out of the vehicle and lets it fall onto the floor beside the car, on its bonnet's side: the floor is
/// kept clear under a standing car, and the cars drive in from the end of the floor behind them. It flies there from
/// where it lay.
void PutOut(const InteractableObjectBaseInit& vehicle, InteractableObjectBaseInit& thing);

/// The next visitor of the location, if there is one.
Option<PatientsInit::ActionToSpawn> nextVisitor(const PostLoadInitCommonArgs& commonArgs);
RxVal<bool> nextVisitorExists(const PostLoadInitCommonArgs& commonArgs);

} // namespace VisitorVehicle

} // namespace dv::game
