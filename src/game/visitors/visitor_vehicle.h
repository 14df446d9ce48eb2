#pragma once

// What the taxi and the ambulance share: they drive in with one visitor in a seat, wait while a child takes the visitor
// out, and drive away for the next one.

#include "core/reactive/rx_val.h"
#include "game/actions/triggered_actions.h"
#include "game/audio/audio_track.h"
#include "game/patients/patients_init.h"
#include "kit/buttons/ui_button.h"

namespace dv::engine {
class Canvas;
}

namespace dv::game {

class ICustomSnapperHolder;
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

namespace VisitorVehicle {

/// Puts the next visitor into the seat, and its luggage into `maybeLuggagePlace`. Nothing happens while the seat holds
/// anything: not even the visitor is brought.
void SpawnCharacter(const PostLoadInitCommonArgs& commonArgs, SnapperHolder& characterHolder,
                    TriggeredActionsWithSpineCharacter& characterActions,
                    TriggeredActions& characterSpawnActionsFallback, Handle<ICustomSnapperHolder> maybeLuggagePlace,
                    const PatientsInit::ActionToSpawn& actionToSpawnNextCharacter);

/// How the screen's buttons look in a state: none is their normal look.
Option<kit::UIButton::StateOverride> ScreenButtonLook(bool nextVisitorExists, bool characterSeated,
                                                      VisitorVehicleState state);

struct ScreenArgs {
    std::vector<Handle<kit::UIButton>> buttons;
    std::vector<Handle<Canvas>> canvases;
    Handle<AudioContainer> buttonEnableSound;
    RxVal<VisitorVehicleState> state;
    RxVal<Handle<SpineCharacter>> seated;
    std::function<void()> onPress;
};

/// The canvases get the game camera and take fingers before the world; the buttons get their look, which waits 2
/// seconds before it turns to inviting, and the press handler, for as long as `init` lives.
void SetUpScreen(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs, ScreenArgs args);

/// While the vehicle is away or driving in, the seat and its visitor are shown or hidden with the car each frame.
void UpdateCullingWhileMoving(InteractableObjectBaseInit& init, const PostLoadInitCommonArgs& commonArgs,
                              const RxVal<VisitorVehicleState>& state, Handle<SnapperHolder> seat);

/// A world canvas's ray caster takes fingers before the world while `tracker` lasts.
void ListRayCaster(SceneObject& canvasObject, const PostLoadInitCommonArgs& commonArgs, const ITracker& tracker);

/// The next visitor of the location, if there is one.
Option<PatientsInit::ActionToSpawn> nextVisitor(const PostLoadInitCommonArgs& commonArgs);
RxVal<bool> nextVisitorExists(const PostLoadInitCommonArgs& commonArgs);

} // namespace VisitorVehicle

} // namespace dv::game
