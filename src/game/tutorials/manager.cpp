/*
 * Keeps at most one tutorial step active, and applies what that step runs, shows and locks. The
 * poll, a change of location, game events and button clicks lead to `RunEvent`, which tests the
 * steps with the check that fits the occasion. A match goes through `choose`, which freezes the
 * objects recorded during the check, to `setState`, which applies changes one after another even
 * when one change causes the next. `_location` decides whether in-game effects are possible, and
 * the location and step trackers bound the lifetime of subscriptions and visuals.
 */
#include "game/tutorials/manager.h"

#include "engine/loop/application.h"
#include "game/camera/camera_controller.h"
#include "game/camera/move_camera.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/interactable_object.h"
#include "game/saving/object_resolver.h"
#include "game/states/conditions.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "services/analytics/analytics.h"
#include "services/remote_config/remote_config.h"

namespace dv::game::tutorials {

namespace {

bool readRemoteSwitch() {
    try {
        // Only an explicit false turns tutorials off. A missing value and a failed read both count
        // as true, so trouble with the remote config does not silence them.
        const Option<bool> value =
            RemoteConfig::instance().bool_().GetUnreliableOpt({TutorialManager::ENABLE_TUTORIALS_KEY});
        return !value || *value;
    } catch (...) {
        Log::Exception(std::current_exception());
        return true;
    }
}

/// Runs a list of actions on every object of a slot that still exists.
void runForObjects(const ObjectActions& actions, const LocationsStorage& storage, const InGameInits& inits,
                   const TutorialBehavior& tutorial, int index, std::string_view which) {
    for (const auto& [key, list] : actions) {
        if (!list.hasActions()) {
            continue;
        }
        // Objects that were remembered but are gone since (eaten, trashed) are left out, and with none left nothing
        // runs; only a slot that never held anything is a fault of the step.
        const std::vector<InitHandle> objects = storage.alive(key);
        if (!storage.has(key)) {
            Log::Error(format("Tutorial {} state {} has {} for key ", tutorial.ToString(), index, which) +
                       format("{} but no objects are stored for that key in locationsStorage.", enumName(key)));
            // Only this slot is skipped, and the actions of the other slots still run.
            continue;
        }
        if (objects.empty()) {
            continue;
        }
        auto& mutableList = const_cast<TriggeredActionsWithInteractableObjectBaseInit&>(list);
        // The list belongs to a step that is reached as const, yet it needs audio once before its
        // first use; hence the cast above. `inits.audio` is dereferenced here and must be set.
        if (!mutableList.isInitialized()) {
            mutableList.InitializeWithAudio(*inits.audio);
        }
        for (const InitHandle& object : objects) {
            // The work is started and not awaited, so the loop goes on to the next object without
            // waiting for this one's actions to end.
            mutableList.InvokeAction(object, TriggerActionsParams(inits.postLoadInitCommonArgs)).forget();
        }
    }
}

// The counterpart of `runForObjects` for actions that need no object: the same first-use
// initialization, and again nothing is awaited.
void runActions(const TriggeredActions& actions, const InGameInits& inits) {
    if (!actions.hasActions()) {
        return;
    }
    auto& list = const_cast<TriggeredActions&>(actions);
    if (!list.isInitialized()) {
        list.InitializeWithAudio(*inits.audio);
    }
    list.InvokeAction(TriggerActionsParams(inits.postLoadInitCommonArgs)).forget();
}

} // namespace

bool TutorialManager::State::operator==(const State& other) const {
    if (activeTutorial.isSome() != other.activeTutorial.isSome()) {
        return false;
    }
    if (!activeTutorial) {
        return true;
    }
    // The storage is compared by pointer, and `choose` allocates a new one each time. Choosing the
    // same step twice therefore gives two different states, even with the same objects recorded.
    return activeTutorial->tutorial == other.activeTutorial->tutorial &&
           activeTutorial->index == other.activeTutorial->index &&
           activeTutorial->storage == other.activeTutorial->storage;
}

std::string TutorialManager::State::ToString() const {
    return format("State(activeTutorial: {})",
                  activeTutorial
                      ? format("({}, {})",
                               activeTutorial->tutorial ? activeTutorial->tutorial->ToString() : std::string("gone"),
                               activeTutorial->index)
                      : std::string("None"));
}

// The remote switch is read once, on construction. The other constructor takes the value directly
// and reads nothing.
TutorialManager::TutorialManager() : TutorialManager(readRemoteSwitch()) {}

TutorialManager::TutorialManager(bool remoteConfigAllowsTutorials)
    : _remoteConfigAllowsTutorials(remoteConfigAllowsTutorials) {}

TutorialManager::~TutorialManager() {
    // The poll is dropped before the trackers, so no further update is pending while they release
    // what they hold.
    _poll.Dispose();
    _stepTracker.Dispose();
    _locationTracker.Dispose();
    _managerTracker.Dispose();
}

// Registration

namespace {

/// The tutorial that a scene names: the component itself, or the one on the object that it is on.
Handle<TutorialBehavior> tutorialOf(const Handle<Component>& named) {
    // A scene may name any component of the object that carries the tutorial, so the lookup falls
    // back to its siblings. An empty result means that nothing was named or that the object has no
    // tutorial.
    if (!named) {
        return {};
    }
    if (const Handle<TutorialBehavior> behavior = named.as<TutorialBehavior>()) {
        return behavior;
    }
    return Handle(named->sceneObject().component<TutorialBehavior>());
}

} // namespace

void TutorialManager::Add(const Handle<Component>& tutorial) {
    if (const Handle<TutorialBehavior> behavior = tutorialOf(tutorial)) {
        Add(*behavior);
    } else {
        Log::Error("TutorialBehavior.Manager: `" + (tutorial ? tutorial->sceneObject().path() : std::string("none")) +
                   "` is no tutorial.");
    }
}

std::vector<Handle<RayCaster>> TutorialManager::raycastersOf(const Handle<Component>& tutorial) const {
    const Handle<TutorialBehavior> behavior = tutorialOf(tutorial);
    return behavior ? behavior->raycasters() : std::vector<Handle<RayCaster>>();
}

void TutorialManager::Add(TutorialBehavior& tutorial) {
    // With a limit of 3, a tutorial shown twice still registers and one shown three times does
    // not. Without a limit the count is not consulted.
    if (const Option<int>& limit = tutorial.limitTimesToShow(); limit && tutorial.timesTutorialWasShown() >= *limit) {
        return;
    }
    // `Setup` runs its first update before the tutorial joins the list, so that update cannot
    // choose it. The next poll, event or change of location can.
    if (_tutorials.empty()) {
        Setup();
    }
    _tutorials.push_back(Handle(&tutorial));
    tutorial.registeredManager = Handle(this);
}

void TutorialManager::Remove(TutorialBehavior& tutorial) {
    const Handle<TutorialBehavior> handle(&tutorial);
    // The step is ended while its tutorial is still there, because `UpdateState` needs the
    // tutorial to run the end actions and to switch off the step's toggles.
    if (_state.activeTutorial && _state.activeTutorial->tutorial == handle) {
        setState({});
    }
    if (const auto found = std::ranges::find(_tutorials, handle); found != _tutorials.end()) {
        _tutorials.erase(found);
    }
    tutorial.registeredManager = {};
}

// The event is logged whether or not the tutorial is active, but the state is cleared only if the
// active step belongs to it. Completing one tutorial leaves another's step alone.
void TutorialManager::CompleteTutorialOnce_FromTutorialBehaviorOnly(TutorialBehavior& tutorial) {
    Analytics::instance().LogEvent("Tutorial_complete", {{"name", tutorial.name()}});
    if (_state.activeTutorial && _state.activeTutorial->tutorial == Handle(&tutorial)) {
        setState({});
    }
}

// Where the player is

void TutorialManager::EnteredMenu(UIAnimationState state) {
    setLocation(LocationState(state));
}

void TutorialManager::EnteredGame(const TutorialGameEntry& entry, const ITracker& gameTracker) {
    // `commonArgs` is dereferenced for its resolver and must be set. Each call makes its own
    // `ConditionsSamplable`, so a second entry with the same arguments still counts as a new
    // location.
    EnteredGame(InGameInits{.postLoadInitCommonArgs = entry.commonArgs,
                            .audio = entry.audio,
                            .objectCullingManager = entry.objectCullingManager,
                            .pickedUpItemsRx = entry.pickedUpItemsRx,
                            .characterSelectionActiveRx = entry.characterSelectionActiveRx,
                            .characterSelectionButtonEnabledRx = entry.characterSelectionButtonEnabledRx,
                            .floorChangeEnabledRx = entry.floorChangeEnabledRx,
                            .conditionsSamplable = std::make_shared<ConditionsSamplable>(entry.commonArgs->resolver)},
                gameTracker);
}

void TutorialManager::EnteredGame(const InGameInits& inits, const ITracker& gameTracker) {
    const LocationState inGame(inits);
    setLocation(inGame);
    gameTracker.Track([self = Handle(this), inGame] {
        // The tracker may end after the player has already moved on. The location is reset only if
        // it is still the one entered here; a menu or a newer location set meanwhile stays.
        if (self && self->_location == inGame) {
            self->setLocation(LocationState());
        }
    });
}

// The order matters here: the new location is stored first, then the old one's subscriptions and
// locks are released, then the new one is subscribed to and mirrored, and only then are the steps
// checked. A step that ends in that last check sees the new location, not the one it was chosen
// in.
void TutorialManager::setLocation(LocationState location) {
    // Setting an equal location again keeps the subscriptions and locks as they are.
    if (location == _location) {
        return;
    }
    // Read before `_location` is overwritten, since the old value is gone after that.
    const bool leavingGame = _location.inGame() != nullptr;
    _location = std::move(location);
    // What the last location's objects were told goes with them, before anything of the next is touched.
    _locationTracker.Dispose();
    if (leavingGame) {
        releaseLocks();
    }
    if (const InGameInits* inits = _location.inGame()) {
        // The subscription lives in `_locationTracker`, so the next change of location ends it.
        inits->postLoadInitCommonArgs->resolver->preObjectDestroy().Subscribe(
            _locationTracker, [this](const InitHandle& init) { onPreDestroy(init); });
        applyInGameMirrors();
    }
    // Before the first registration there is no tutorial to check. Afterwards this reacts to the
    // new location at once, without waiting for the poll, whose timing stays as it was.
    if (_setupRanOnce) {
        RunUpdate();
    }
}

// Game events

void TutorialManager::SimpleEvent(SimpleGameEvent evt) {
    RunInGameEvent([evt](const TutorialState& step, const InGameInits& inits, LocationsStorage& storage) {
        return step.ConditionsAreMetSimpleEvent(evt, inits, storage);
    });
}

void TutorialManager::OnItemTouch(InteractableObjectBaseInit& init) {
    const InitHandle touched(&init);
    RunInGameEvent([touched](const TutorialState& step, const InGameInits& inits, LocationsStorage& storage) {
        // A handle is captured and tested on each check, so if the object goes away while the
        // steps are being walked, the remaining ones do not match.
        return touched && step.ConditionsAreMetItemClick(inits, *touched, storage);
    });
}

void TutorialManager::OnItemSnapped(ICustomSnapper& snapper, ICustomSnapperHolder& holder) {
    // Capturing by reference is enough, because `RunEvent` makes its checks before it returns and
    // keeps none of them.
    RunInGameEvent([&](const TutorialState& step, const InGameInits& inits, LocationsStorage& storage) {
        return step.ConditionsAreMetItemSnap(inits, snapper, holder, storage);
    });
}

void TutorialManager::onPreDestroy(const InitHandle& init) {
    RunInGameEvent([init](const TutorialState& step, const InGameInits& inits, LocationsStorage& storage) {
        return init && step.ConditionsAreMetItemDestroy(inits, *init, storage);
    });
}

// Turns a check that needs the location into the general form that `RunEvent` takes. Outside a
// location the event is dropped, and no step is looked at.
void TutorialManager::RunInGameEvent(
    const std::function<bool(const TutorialState&, const InGameInits&, LocationsStorage&)>& check) {
    const InGameInits* inits = _location.inGame();
    if (!inits) {
        return;
    }
    // `inits` points into `_location`, which actions run by a new step could replace. The copy
    // keeps one consistent location for the whole walk.
    const InGameInits copy = *inits;
    RunEvent([&](const TutorialState& step, LocationsStorage& storage) { return check(step, copy, storage); });
}

// Choosing the step

float TutorialManager::RunUpdate() {
    // A copy for the same reason as in `RunInGameEvent`: the checks see one location from start to
    // end.
    const LocationState location = _location;
    const bool active = RunEvent([&](const TutorialState& step, LocationsStorage& storage) {
        return step.SampleConditionsAreMet(location, storage);
    });
    return active ? WAIT_WHEN_ACTIVE : WAIT_WHEN_IDLE;
}

void TutorialManager::choose(TutorialBehavior& tutorial, int index) {
    State next;
    // The scratch storage is cleared and refilled by later checks, so the step gets its own
    // constant copy of what the check recorded. Its actions, arrows and whitelists read that copy
    // for as long as the step lasts.
    next.activeTutorial =
        Active{Handle(&tutorial), index, std::make_shared<const LocationsStorage>(_locationsStorageTempStatic)};
    setState(std::move(next));
}

// Returns whether a step is active afterwards. The current step has the first say, then the other
// steps of its tutorial, then other tutorials in the order of registration, and the first match
// wins. With step 1 of three active and its check failing, steps 0 and 2 are tried in that order
// before any other tutorial.
bool TutorialManager::RunEvent(const Check& check) {
    LocationsStorage& scratch = _locationsStorageTempStatic;
    // The registry may change while steps run their checks, so the walk is over a copy.
    const std::vector<Handle<TutorialBehavior>> registered = _tutorials;
    const auto mayStart = [this](const TutorialBehavior& tutorial) {
        return tutorial.ShouldBeShown() && (_remoteConfigAllowsTutorials || tutorial.ignoreRemoteConfigDisableFlag());
    };
    // The tutorial itself is gone, so its end actions can no longer run. Applying the empty state
    // still disposes `_stepTracker` and lifts the locks.
    if (_state.activeTutorial && !_state.activeTutorial->tutorial) {
        setState({});
    }
    // A copy, because `choose` and `setState` replace `_state.activeTutorial` while this branch is
    // still using it.
    if (const Option<Active> active = _state.activeTutorial) {
        const Handle<TutorialBehavior> tutorial = active->tutorial;
        const TutorialState& current = active->step();
        scratch.Clear();
        // Such a step is not checked at all. It holds until its tutorial is completed or removed,
        // or is gone.
        if (!current._exitStateIfConditionsNotMet) {
            return true;
        }
        // When the step holds, what this check recorded is discarded, and the step keeps the
        // storage it was chosen with.
        if (check(current, scratch)) {
            return true;
        }
        scratch.Clear();
        const int count = static_cast<int>(tutorial->states().size());
        for (int j = 0; j < count; ++j) {
            // The active step has just failed its check, so it is passed over.
            if (j != active->index && check(tutorial->states()[static_cast<std::size_t>(j)], scratch)) {
                choose(*tutorial, j);
                return true;
            }
        }
        // A tutorial that is running may hand over to any other that may still be shown: the remote switch only
        // keeps tutorials from starting by themselves, so a chain that one allowed tutorial opens goes on.
        for (const Handle<TutorialBehavior>& other : registered) {
            if (!other || other == tutorial || !other->ShouldBeShown()) {
                continue;
            }
            scratch.Clear();
            const int steps = static_cast<int>(other->states().size());
            for (int k = 0; k < steps; ++k) {
                if (check(other->states()[static_cast<std::size_t>(k)], scratch)) {
                    choose(*other, k);
                    return true;
                }
            }
        }
        // Nothing took over, so the step ends without a successor, and `RunUpdate` then picks the
        // idle wait.
        setState({});
        return false;
    }
    // With no step active, earlier registered tutorials have priority. Any step may be the entry
    // point, not only the first: if step 0 fails and step 2 matches, the tutorial starts at 2.
    for (const Handle<TutorialBehavior>& tutorial : registered) {
        if (!tutorial || !mayStart(*tutorial)) {
            continue;
        }
        const int steps = static_cast<int>(tutorial->states().size());
        for (int k = 0; k < steps; ++k) {
            // A check may record objects and still fail. Clearing before each step keeps those out
            // of the storage of the step that matches.
            scratch.Clear();
            if (check(tutorial->states()[static_cast<std::size_t>(k)], scratch)) {
                choose(*tutorial, k);
                return true;
            }
        }
    }
    return false;
}

// The poll

void TutorialManager::Setup() {
    // `Add` calls this whenever the list was empty, which can happen again after the last tutorial
    // is removed. The flag keeps a second poll from being started.
    if (_setupRanOnce) {
        return;
    }
    _setupRanOnce = true;
    schedulePoll(RunUpdate());
}

void TutorialManager::schedulePoll(float seconds) {
    // The previous wait is dropped first, so at most one is pending.
    _poll.Dispose();
    // The first tutorial registers while its location sets up, and the poll outlives that location, which holds what
    // it planned while it is left and drops it once it is gone.
    _poll = app().tasks().run([&] {
        return ASync::WithDelay(seconds, [self = Handle(this)] {
            // Each wait fires once and plans the next one from the result of its update, so the
            // pace follows whether a step is active. If the manager is gone, the chain stops here.
            if (self) {
                self->schedulePoll(self->RunUpdate());
            }
        });
    });
}

// Applying a change of step

void TutorialManager::setState(State state) {
    // Applying a state runs actions that may ask for another state. Such a call only adds to the
    // queue and returns, and the outer loop applies it afterwards. If starting step A completes
    // its tutorial, A is started in full, and the empty state then ends it.
    _pendingStates.push_back(std::move(state));
    if (_applyingState) {
        return;
    }
    _applyingState = true;
    try {
        while (!_pendingStates.empty()) {
            State next = std::move(_pendingStates.front());
            _pendingStates.erase(_pendingStates.begin());
            // `_state` already holds the new step while `UpdateState` runs, so code called from
            // there sees the new one. The old one is passed along for its end actions.
            const State previous = std::exchange(_state, next);
            if (const auto& active = next.activeTutorial; active && active->tutorial) {
                Analytics::instance().LogEvent(
                    "Tutorial_start",
                    {{"name", active->tutorial->name()},
                     {"timesTutorialWasShown", std::int64_t(active->tutorial->timesTutorialWasShown())}});
            }
            UpdateState(previous, next);
            // The locks depend on `_state`, so they are refreshed after each applied state,
            // including those in the middle of a queue.
            applyInGameMirrors();
        }
    } catch (...) {
        // Without this reset, later calls would only queue and never be applied. The states still
        // waiting are dropped, while the one already placed in `_state` remains.
        _applyingState = false;
        _pendingStates.clear();
        throw;
    }
    _applyingState = false;
}

void TutorialManager::UpdateState(const State& previous, const State& next) {
    // Ends the old step's button subscription and what it registered for display, before its end
    // actions run and before the new step adds its own to the same tracker.
    _stepTracker.Dispose();
    const InGameInits* inits = _location.inGame();
    if (const auto& ended = previous.activeTutorial; ended && ended->tutorial) {
        const TutorialState& step = ended->step();
        // End actions need the inits of a location. If the step ends because the player left for a
        // menu, `inits` is null here and only the toggle below is switched back.
        if (step.willRunInGame() && inits) {
            runActions(step._onEnd, *inits);
            runForObjects(step._onEndForObject, *ended->storage, *inits, *ended->tutorial, ended->index,
                          "onEndForObject");
        }
        const_cast<kit::StateToggleBool&>(step._statesWhenActive).SetInstant(false);
    }
    const auto& started = next.activeTutorial;
    if (!started || !started->tutorial) {
        return;
    }
    const TutorialState& step = started->step();
    const LocationsStorage& storage = *started->storage;
    if (step.willRunInGame() && inits) {
        runActions(step._onStart, *inits);
        runForObjects(step._onStartForObject, storage, *inits, *started->tutorial, started->index, "onStartForObject");
        // The camera goes to the mean x of the living objects over all slots, and an object in two
        // slots counts twice. With x 2 and 6 in one slot and 6 again in the other, the target is
        // 14 / 3, about 4.67.
        if (step._scrollToMiddleOfObjects && !storage.dict.empty()) {
            float sum = 0;
            int count = 0;
            for (const auto& [key, _] : storage.dict) {
                for (const InitHandle& object : storage.alive(key)) {
                    sum += object->getTransform().position2D().x;
                    ++count;
                }
            }
            // All recorded objects may be gone by now. The camera then stays where it is, and
            // there is no division by zero.
            if (count > 0) {
                MoveCameraToPosition(sum / static_cast<float>(count), None, inits->postLoadInitCommonArgs, false)
                    .forget();
            }
        }
    }
    if (step.hasUiButtonCondition()) {
        // Clicks are followed only while a step that asks for them is active, since the
        // subscription ends with `_stepTracker`. Each click runs the full choice of `RunEvent`, so
        // it can keep the step, change it or end it, in a menu as well as in a location.
        kit::UIButton::onClickStatic().Subscribe(_stepTracker, [this](const Handle<kit::UIButton>& button) {
            const LocationState location = _location;
            RunEvent([&](const TutorialState& candidate, LocationsStorage& scratch) {
                return candidate.ConditionsAreMetUiButtonClick(button, location, scratch);
            });
        });
    }
    // What the step shows goes on each frame for as long as the step, which may outlive the location whose callback
    // chose it, as a menu tutorial's step chosen while a location is being left does: it belongs to the tutorial's
    // own scene, not to the scope that happens to be current, which a location that is left holds and then drops.
    const auto show = [&] {
        // In a menu there are no inits, and the mimic gets None. The overlays, arrows and objects
        // below receive the whole location instead.
        const Option<InGameInits> maybeInits = inits ? Some(*inits) : None;
        if (const auto& mimic = step._mimicPositions) {
            mimic->Setup(_stepTracker, storage, maybeInits);
        }
        const_cast<kit::StateToggleBool&>(step._statesWhenActive).DoTransition(true, _stepTracker);
        for (const OverlayCutoutsData& overlay : step._overlayCutouts) {
            overlay.SetupOverlay(_location, _stepTracker, storage);
        }
        for (const OverlayArrowData& arrow : step._overlayArrows) {
            arrow.SetupArrow(_location, _stepTracker, storage);
        }
        for (const InstantiateObjectData& object : step._instantiateObjects) {
            object.Setup(_location, _stepTracker, storage);
        }
    };
    // A tutorial without a scope of its own falls back to the one of the application.
    if (TaskScope* own = started->tutorial->taskScope()) {
        own->run(show);
    } else {
        app().tasks().run(show);
    }
    if (step._finishThisTutorial) {
        // The change that this makes waits until this one has been applied.
        started->tutorial->CompleteTutorialOnce();
    }
}

// What an active step locks

bool TutorialManager::cameraScrollCanBeEnabled() const {
    // True unless a live step forbids it. The test for the tutorial comes before `step()`, which
    // needs it to exist. The two methods below follow the same pattern.
    return !_state.activeTutorial || !_state.activeTutorial->tutorial ||
           !_state.activeTutorial->step()._disableCameraScroll;
}

bool TutorialManager::characterSelectionCanBeOpen() const {
    return !_state.activeTutorial || !_state.activeTutorial->tutorial ||
           !_state.activeTutorial->step()._disableCharacterSelectionTab;
}

bool TutorialManager::floorChangeCanBeEnabled() const {
    return !_state.activeTutorial || !_state.activeTutorial->tutorial ||
           !_state.activeTutorial->step()._disableFloorChange;
}

// Writes the locks of the current step into the location: camera, character selection, floor
// change and whitelists. It runs when a location is entered and after each applied state, and it
// does nothing in a menu, where there are no inits to write to.
void TutorialManager::applyInGameMirrors() {
    const InGameInits* inits = _location.inGame();
    if (!inits) {
        return;
    }
    inits->postLoadInitCommonArgs->cameraController().interactable = cameraScrollCanBeEnabled();
    inits->characterSelectionButtonEnabledRx.setValue(characterSelectionCanBeOpen());
    inits->floorChangeEnabledRx.setValue(floorChangeCanBeEnabled());
    applyWhitelists();
}

// Brings the blocks on objects in line with the current step. A whitelist that is absent blocks
// nothing, while one that is present but empty lets no object pass and so blocks every candidate.
// Draggables and interactions are handled apart, since a step may restrict only one of them.
void TutorialManager::applyWhitelists() {
    const InGameInits* inits = _location.inGame();
    const Option<Active>& active = _state.activeTutorial;
    const bool hasStep = active && active->tutorial;
    const auto* draggables =
        hasStep && active->step()._draggableWhitelist ? &*active->step()._draggableWhitelist : nullptr;
    const auto* interactables =
        hasStep && active->step()._interactableWhitelist ? &*active->step()._interactableWhitelist : nullptr;

    // Without a draggable whitelist, whatever an earlier step blocked is freed. Going from a step
    // that limits both kinds to one that limits only interactions frees the draggables here and
    // leaves interactions to the loop below.
    if (!draggables) {
        for (const Handle<IDraggable>& draggable : _disabledDraggables) {
            if (draggable) {
                draggable->Enable(BLOCKING_KEY);
            }
        }
        _disabledDraggables.clear();
    }
    if (!interactables) {
        // An object may have been destroyed since it was blocked, so each one is tested before it
        // is told anything.
        for (const InitHandle& init : _disabledInteractions) {
            if (tutorials::isAlive(init)) {
                init->EnableInteractions(BLOCKING_KEY);
            }
        }
        _disabledInteractions.clear();
    }
    if (!inits || (!draggables && !interactables)) {
        return;
    }
    // `active` is set here, because a whitelist pointer can be non-null only when there is a step.
    const LocationsStorage& storage = *active->storage;
    ConditionsSamplable& samplable = *inits->conditionsSamplable;
    const auto passes = [&](const std::vector<DraggableItem>& list, const InteractableObjectBaseInit& init) {
        // One matching item is enough. The check also gets the step's storage, so an item can be
        // tested against the objects that the step recorded.
        return std::ranges::any_of(list,
                                   [&](const DraggableItem& item) { return item.Check(init, storage, samplable); });
    };
    // The handles are copied out first, so the loop below does not depend on the registry staying
    // unchanged while objects are enabled and disabled.
    const std::vector<InitHandle> objects = [&] {
        std::vector<InitHandle> all;
        for (const auto& [init, _] : inits->postLoadInitCommonArgs->resolver->initToHolder()) {
            all.push_back(init);
        }
        return all;
    }();
    for (const InitHandle& init : objects) {
        if (!tutorials::isAlive(init)) {
            continue;
        }
        if (draggables) {
            // Objects without an `IDraggable` are not touched by this list, though the
            // interactable one may still block them.
            if (const Handle<IDraggable> draggable = init->GetProperty<IDraggable>()) {
                if (passes(*draggables, *init)) {
                    draggable->Enable(BLOCKING_KEY);
                    // The set keeps track of what is blocked at the moment, so that lifting the
                    // blocks later needs no search through the location.
                    _disabledDraggables.erase(draggable);
                } else {
                    draggable->Disable(BLOCKING_KEY);
                    _disabledDraggables.insert(draggable);
                }
            }
        }
        if (interactables) {
            if (passes(*interactables, *init)) {
                init->EnableInteractions(BLOCKING_KEY);
                _disabledInteractions.erase(init);
            } else {
                init->DisableInteractions(BLOCKING_KEY);
                _disabledInteractions.insert(init);
            }
        }
    }
}

void TutorialManager::releaseLocks() {
    // The objects of a location that ends are going; nothing is told to them, and nothing of them is kept.
    for (const Handle<IDraggable>& draggable : _disabledDraggables) {
        if (draggable) {
            draggable->Enable(BLOCKING_KEY);
        }
    }
    for (const InitHandle& init : _disabledInteractions) {
        if (tutorials::isAlive(init)) {
            init->EnableInteractions(BLOCKING_KEY);
        }
    }
    // With both sets empty, the next location starts with no record of blocks from this one.
    _disabledDraggables.clear();
    _disabledInteractions.clear();
}

} // namespace dv::game::tutorials
