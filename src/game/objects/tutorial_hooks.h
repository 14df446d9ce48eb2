#pragma once

// What the rest of the game tells the tutorials, and asks of them. The tutorials register the one manager when the
// game starts; without them the hooks answer nothing and every report is dropped.

#include "core/objects/object.h"
#include "core/reactive/rx_ref.h"
#include "engine/scene/component.h"
#include "game/drawer/drawer_state.h"
#include "game/objects/init_parameters.h"

namespace dv::engine {
class RayCaster;
}

namespace dv::game {

/// The main menu's screen, as the tutorials see it: the two screens and the two ways between them.
enum class MenuUIAnimationState {
    Initial = 0,
    FloorSelection = 1,
    InitialToFloorSelection = 2,
    FloorSelectionToInitial = 3
};

/// Things that happen in a location which a tutorial may wait for.
enum class TutorialSimpleGameEvent { SeedWasPlanted = 0, PlantFullyGrown = 1, RubberBandAdded = 2 };

/// What a location hands the tutorials once it has loaded.
struct TutorialGameEntry {
    CommonArgs commonArgs;
    Handle<AudioManagerInit> audio;
    Handle<ObjectCullingManager> objectCullingManager;
    RxVal<PickedUpObjects> pickedUpItemsRx;
    RxVal<DrawerState::OpenState> characterSelectionActiveRx;
    /// Written by the tutorials.
    RxRef<bool> characterSelectionButtonEnabledRx;
    RxRef<bool> floorChangeEnabledRx;
};

/// The one tutorial manager, which outlives every scene.
class ITutorialManager : public Object {
public:
    // Where the player is
    virtual void EnteredMenu(MenuUIAnimationState state) = 0;
    /// Until `gameTracker` ends.
    virtual void EnteredGame(const TutorialGameEntry& entry, const ITracker& gameTracker) = 0;

    /// A scene's tutorial component. Anything else is logged and ignored.
    virtual void Add(const Handle<Component>& tutorial) = 0;
    /// The parts of the interface that a tutorial's overlays cover, which take touches before the world does.
    virtual std::vector<Handle<RayCaster>> raycastersOf(const Handle<Component>& tutorial) const = 0;

    // What happens in a location
    virtual void SimpleEvent(TutorialSimpleGameEvent evt) = 0;
    virtual void OnItemTouch(InteractableObjectBaseInit& init) = 0;
    virtual void OnItemSnapped(ICustomSnapper& snapper, ICustomSnapperHolder& holder) = 0;
};

using TutorialManagerFactory = std::function<Owned<ITutorialManager>()>;
void RegisterTutorialManager(TutorialManagerFactory factory);
/// Empty where nothing is registered.
Owned<ITutorialManager> MakeTutorialManager();

/// The manager that the running game made, for those that are reached by no other way; empty before and without one.
Handle<ITutorialManager> RunningTutorialManager();
void SetRunningTutorialManager(Handle<ITutorialManager> manager);

} // namespace dv::game
