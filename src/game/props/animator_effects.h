#pragma once

#include "core/reactive/subject.h"
#include "engine/animation/animator.h"
#include "game/actions/triggered_actions.h"
#include "game/objects/property.h"
#include "kit/toggles/state_toggle.h"

namespace dv::game {

/// Runs `action` while the animator's object is active, and leaves that object as it was.
void InteractWithEnabledAnimator(Animator& animator, const std::function<void(Animator&)>& action);

/// On a state of an animator's graph: turns what the animator reports into events. A subscriber is told at once of an
/// event that came before anybody listened.
class AnimationStateEffects final : public StateBehaviour {
public:
    static void describe(TypeBuilder<AnimationStateEffects>& type);

    const std::string& uniqueId() const { return _uniqueId; }

    void SubscribeToOnEnter(const ITracker& tracker, std::function<void()> action) {
        _onEnter.subscribe(tracker, action);
    }
    void SubscribeToOnExit(const ITracker& tracker, std::function<void()> action) {
        _onExit.subscribe(tracker, action);
    }
    void SubscribeToOnUpdate(const ITracker& tracker, std::function<void()> action) {
        _onUpdate.subscribe(tracker, action);
    }

    void onStateEnter(Animator&) override { _onEnter.report(); }
    void onStateUpdate(Animator&) override { _onUpdate.report(); }
    void onStateExit(Animator&) override { _onExit.report(); }

private:
    class Event {
    public:
        void report();
        void subscribe(const ITracker& tracker, const std::function<void()>& action);

    private:
        Option<Subject2<Unit>> _subject;
        bool _calledWhileNotSubscribed = false;
    };

    std::string _uniqueId;
    Event _onEnter;
    Event _onExit;
    Event _onUpdate;
};

/// Runs actions as an animator enters, stays in and leaves its states, and shows the looks of the state's name.
class AnimatorEffects final : public ISerializedInteractable, public IUpdatable {
public:
    struct Entry {
        static void describe(TypeBuilder<Entry>& type);

        std::string stateName;
        TriggeredActionsWithTarget onEnterState;
        TriggeredActionsWithTarget onExitState;
        TriggeredActionsWithTarget onUpdateState;
        /// The `uniqueId` of the state's `AnimationStateEffects`.
        std::string stateId;
    };

    static void describe(TypeBuilder<AnimatorEffects>& type);

    void PostLoadInit(const PostLoadInitCommonArgs& commonArgs) override;
    void Update() override;

private:
    void Initialize(InteractableObjectBaseInit& init) override;
    void TryToSetupStates();
    void connect(Entry& entry, AnimationStateEffects& behaviour);

    Handle<Animator> _animator;
    std::vector<Entry> _animationStateEffects;
    StateToggleString _stateToggle;

    CommonArgs _commonArgs;
    bool _initialized = false;
};

} // namespace dv::game
