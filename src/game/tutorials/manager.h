#pragma once

#include "game/tutorials/tutorial_behavior.h"

namespace dv::game::tutorials {

/// Runs every tutorial of the game: knows where the player is, which tutorials the loaded scenes have, and which one
/// step of them is active. It outlives every scene.
class TutorialManager final : public ITutorialManager {
public:
    static constexpr const char* BLOCKING_KEY = "Tutorial";
    static constexpr const char* ENABLE_TUTORIALS_KEY = "EnableTutorials";
    static constexpr float WAIT_WHEN_ACTIVE = 0.1f;
    static constexpr float WAIT_WHEN_IDLE = 0.5f;

    struct Active {
        Handle<TutorialBehavior> tutorial;
        int index = 0;
        std::shared_ptr<const LocationsStorage> storage;
        const TutorialState& step() const { return tutorial->states().at(static_cast<std::size_t>(index)); }
    };
    /// Every chosen step is a change, even the same one again, since each has its own storage.
    struct State {
        Option<Active> activeTutorial;
        bool operator==(const State& other) const;
        std::string ToString() const;
    };

    /// Reads the remote switch once.
    TutorialManager();
    /// For tests: as if the switch said so.
    explicit TutorialManager(bool remoteConfigAllowsTutorials);
    ~TutorialManager() override;

    void EnteredMenu(UIAnimationState state) override;
    void EnteredGame(const TutorialGameEntry& entry, const ITracker& gameTracker) override;
    void EnteredGame(const InGameInits& inits, const ITracker& gameTracker);
    void Add(const Handle<Component>& tutorial) override;
    std::vector<Handle<RayCaster>> raycastersOf(const Handle<Component>& tutorial) const override;
    void SimpleEvent(SimpleGameEvent evt) override;
    void OnItemTouch(InteractableObjectBaseInit& init) override;
    void OnItemSnapped(ICustomSnapper& snapper, ICustomSnapperHolder& holder) override;

    void Add(TutorialBehavior& tutorial);
    void Remove(TutorialBehavior& tutorial);
    void CompleteTutorialOnce_FromTutorialBehaviorOnly(TutorialBehavior& tutorial);

    const State& state() const { return _state; }
    const LocationState& location() const { return _location; }
    const std::vector<Handle<TutorialBehavior>>& tutorials() const { return _tutorials; }
    bool setupRanOnce() const { return _setupRanOnce; }
    bool cameraScrollCanBeEnabled() const;
    bool characterSelectionCanBeOpen() const;
    bool floorChangeCanBeEnabled() const;

    /// One poll of the sampled conditions; gives the wait until the next.
    float RunUpdate();

private:
    using Check = std::function<bool(const TutorialState&, LocationsStorage&)>;

    bool RunEvent(const Check& check);
    void RunInGameEvent(const std::function<bool(const TutorialState&, const InGameInits&, LocationsStorage&)>& check);
    void Setup();
    void schedulePoll(float seconds);
    void setLocation(LocationState location);
    void setState(State state);
    void UpdateState(const State& previous, const State& next);
    void applyInGameMirrors();
    void applyWhitelists();
    void releaseLocks();
    void onPreDestroy(const InitHandle& init);
    void choose(TutorialBehavior& tutorial, int index);

    std::vector<Handle<TutorialBehavior>> _tutorials;
    State _state;
    LocationState _location;
    LocationsStorage _locationsStorageTempStatic;
    bool _setupRanOnce = false;
    bool _remoteConfigAllowsTutorials = true;

    OrderedSet<Handle<IDraggable>> _disabledDraggables;
    OrderedSet<InitHandle> _disabledInteractions;
    DisposableTracker _managerTracker;
    /// Owns what the active step set up.
    DisposableTracker _stepTracker;
    /// Owns the wiring of the current location.
    DisposableTracker _locationTracker;
    Disposable _poll;
    /// Changes of state that came while one was being applied, in order.
    std::vector<State> _pendingStates;
    bool _applyingState = false;
};

} // namespace dv::game::tutorials
