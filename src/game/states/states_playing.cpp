// The states that play something: animations, particles, sounds and lists of actions.

#include "core/collections/random_choice.h"
#include "core/types/type_registry.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/particles/particle_system.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_players.h"
#include "game/objects/init_parameters.h"
#include "game/props/animator_effects.h"
#include "game/states/object_state.h"
#include "kit/effects/animations.h"
#include "kit/effects/particle_switches.h"
#include "kit/tweening/flow_tween_manager.h"

namespace dv::game {
namespace ObjectStates {

/// Plays, or stands still in the first pose.
class AnimationState final : public ObjectState<bool> {
public:
    static void describe(TypeBuilder<AnimationState>& type) {
        type.base<ObjectState>();
        type.field("_animation", &AnimationState::_animation);
        type.field("_animator", &AnimationState::_animator);
    }

private:
    void SetStateEnabled(bool& isEnabled, const StateChange& change) override {
        // Until the object is initialized neither the animator nor the clip is touched, so a
        // change that comes earlier has no effect here.
        if (!change.args.isInitialized) {
            return;
        }
        // The animator and the clip are both optional, as describe puts no notNull on them. They
        // are tested separately, so a state may drive one, the other, or the two together.
        if (_animator) {
            (isEnabled ? StartAnimator : StopAnimator)(*_animator);
        }
        if (_animation && isEnabled) {
            _animation->play();
        } else if (_animation) {
            _animation->stop();
        }
    }

    Handle<ClipPlayer> _animation;
    Handle<Animator> _animator;
};

/// Sets a bool parameter, or fires a trigger.
class SpecificAnimationState final : public ObjectState<bool> {
public:
    static void describe(TypeBuilder<SpecificAnimationState>& type) {
        type.base<ObjectState>();
        type.field("_animator", &SpecificAnimationState::_animator).notNull();
        type.field("_parameterName", &SpecificAnimationState::_parameterName).nonEmpty();
    }

private:
    void SetStateEnabled(bool& isEnabled, const StateChange& change) override {
        if (!change.args.isInitialized || !_animator) {
            return;
        }
        const AnimatorParameter* parameter = _animator->findParameter(_parameterName);
        // The parameter's kind decides what the setting means. A Bool parameter follows isEnabled
        // both ways, so true and then false sets it and clears it. Anything else, including a name
        // that findParameter doesn't know, goes to the other branch: it is fired as a trigger on
        // true, and false does nothing.
        if (parameter && parameter->kind == AnimatorParameterKind::Bool) {
            InteractWithEnabledAnimator(*_animator,
                                        [&](Animator& animator) { animator.setBool(_parameterName, isEnabled); });
        } else if (isEnabled) {
            InteractWithEnabledAnimator(*_animator, [&](Animator& animator) { animator.setTrigger(_parameterName); });
        }
    }

    Handle<Animator> _animator;
    std::string _parameterName;
};

// The setting is the speed itself, not a factor: it replaces the speed that the animator had. The
// earlier speed isn't kept, so a state that should run at the ordinary speed has to carry that
// number as its own setting.
class SpeedUpAnimatorState final : public ObjectState<float> {
public:
    static void describe(TypeBuilder<SpeedUpAnimatorState>& type) {
        type.base<ObjectState>();
        type.field("_animator", &SpeedUpAnimatorState::_animator).notNull();
    }

private:
    void SetStateEnabled(float& animatorSpeed, const StateChange&) override { _animator->setSpeed(animatorSpeed); }

    Handle<Animator> _animator;
};

/// It never saves, but restores a saved index.
class RunFlowTweenAction final : public StickyState<FlowTweenManagerV2::Action> {
public:
    static void describe(TypeBuilder<RunFlowTweenAction>& type) {
        type.base<ObjectState>();
        type.field("_flowTween", &RunFlowTweenAction::_flowTween).notNull();
    }

private:
    bool show(FlowTweenManagerV2::Action& action, const StateChange&) override {
        // The new action is stored and compared with the old one in a single step, before it is
        // run, so a call that comes back here with the same action doesn't start it again. For the
        // actions A, A, B, the tween is run for the first A and for B.
        if (std::exchange(_maybePreviousData, Some(action)) != Some(action)) {
            _flowTween->RunOrPreview(action);
        }
        return true;
    }

    Handle<FlowTweenManagerV2> _flowTween;
    // Empty until the first show, which therefore runs its action whatever it is.
    Option<FlowTweenManagerV2::Action> _maybePreviousData;
};

// Unlike the animation and sound states here, it doesn't look at isInitialized, so emission also
// follows a change that comes before the object is initialized.
class ParticleSystemState final : public ObjectState<bool> {
public:
    static void describe(TypeBuilder<ParticleSystemState>& type) {
        type.base<ObjectState>();
        type.field("_particle", &ParticleSystemState::_particle).notNull();
    }

private:
    void SetStateEnabled(bool& isEmitting, const StateChange&) override { EnableEmission(*_particle, isEmitting); }

    Handle<ParticleSystem> _particle;
};

/// A loop while it is on, and a sound for each gradual switch on or off.
class PlayAudioState final : public ObjectState<bool> {
public:
    static void describe(TypeBuilder<PlayAudioState>& type) {
        type.base<ObjectState>();
        type.field("_startAudioContainer", &PlayAudioState::_startAudioContainer);
        type.field("_stayAudioContainer", &PlayAudioState::_stayAudioContainer);
        type.field("_finishAudioContainer", &PlayAudioState::_finishAudioContainer);
    }

    // Keeps the object because prepare() needs its audio and its transform to create a track.
    // Until this has run, SetStateEnabled returns at once.
    void Initialize(InteractableObjectBaseInit& init) override { _object = init; }

private:
    // The loop is settled first, for immediate and gradual changes alike, and the single sounds
    // come after it. Switching on gradually stops _finish, then plays _start once over the loop.
    // Switching off gradually stops the loop and _start, then plays _finish once.
    void SetStateEnabled(bool& isEnabled, const StateChange& change) override {
        if (!change.args.isInitialized || !_object) {
            return;
        }
        if (!isEnabled) {
            stop(_stay);
        } else if (prepare(_stay, _stayAudioContainer)) {
            _stay->PlayLoop();
        }
        // An immediate change ends here: an object that is put straight into the enabled state
        // gets its loop, but no start sound.
        if (change.isImmediate()) {
            return;
        }
        // The sound of the opposite switch may still be running when the state is toggled quickly.
        // It is stopped first, so that the two aren't heard on top of each other.
        stop(isEnabled ? _finish : _start);
        AudioTrack& once = isEnabled ? _start : _finish;
        if (prepare(once, isEnabled ? _startAudioContainer : _finishAudioContainer)) {
            // The task is let go rather than awaited, so the change of state doesn't wait for the
            // sound to end.
            once->PlayOnce().forget();
        }
    }

    // Creates the track on first use and keeps it in the given field, so later switches reuse it
    // and don't look at the container again. The result is false when there is no track to play,
    // as with a container that wasn't authored. It dereferences _object, so the caller must have
    // tested that.
    bool prepare(AudioTrack& track, const Handle<AudioContainer>& container) const {
        if (!track && container) {
            track = _object->audio().CreateAudio(_object->transform(), *container);
        }
        return track != nullptr;
    }

    static void stop(const AudioTrack& track) {
        // A track is null until prepare() has created it, for example when the first gradual
        // change switches on and _finish has not been played yet.
        if (track) {
            track->StopAudio();
        }
    }

    Handle<AudioContainer> _startAudioContainer;
    Handle<AudioContainer> _stayAudioContainer;
    Handle<AudioContainer> _finishAudioContainer;

    Handle<InteractableObjectBaseInit> _object;
    AudioTrack _start;
    AudioTrack _stay;
    AudioTrack _finish;
};

// The sounds of one state, of which one is picked at random on entering it. An empty list is a
// valid setting and means silence.
struct TrackerSounds {
    static void describe(TypeBuilder<TrackerSounds>& type) {
        type.field("_playRandomContainer", &TrackerSounds::playRandomContainer).notNull();
        type.field("_loop", &TrackerSounds::loop);
    }

    std::vector<Handle<AudioContainer>> playRandomContainer;
    bool loop = false;
};

/// Plays one of the state's sounds in place of the one before. On loading, only a loop is heard.
class AudioTrackerBehaviourState final : public ObjectState<TrackerSounds> {
public:
    static void describe(TypeBuilder<AudioTrackerBehaviourState>& type) {
        type.base<ObjectState>();
        type.field("_tracker", &AudioTrackerBehaviourState::_tracker).notNull();
    }

private:
    void SetStateEnabled(TrackerSounds& data, const StateChange& change) override {
        if (!change.args.isInitialized) {
            return;
        }
        AudioManagerInit& audio = change.args.commonArgs->audioManager();
        // The empty list is tested first, which also keeps RandomItem from being asked to pick out
        // of nothing. A single sound is dropped on an immediate change, while a loop still starts,
        // since it belongs to being in the state rather than to entering it. In the silent cases
        // Stop also ends the sound of the state before.
        if (data.playRandomContainer.empty() || (change.isImmediate() && !data.loop)) {
            _tracker->Stop(audio);
        } else {
            _tracker->Play(*RandomItem(data.playRandomContainer), audio, data.loop);
        }
    }

    Handle<AudioTrackerBehavior> _tracker;
};

// What one state runs on being entered and on being left. Either list may be empty, and
// transition() then passes over it.
struct StateActions {
    static void describe(TypeBuilder<StateActions>& type) {
        type.field("_actionsOnStart", &StateActions::actionsOnStart);
        type.field("_actionsOnEnd", &StateActions::actionsOnEnd);
    }

    std::string ToString() const {
        // The namespace is spelled out because a plain ToString would find this member, which
        // takes no arguments.
        return format("StateData s={} e={}", dv::ToString(actionsOnStart.hasActions()),
                      dv::ToString(actionsOnEnd.hasActions()));
    }

    TriggeredActionsWithTarget actionsOnStart;
    TriggeredActionsWithTarget actionsOnEnd;
};

/// On entering another state, runs the end list of the old one and then the start list of the new one.
class RunTriggerActionsState final : public StickyState<StateActions> {
public:
    static void describe(TypeBuilder<RunTriggerActionsState>& type) {
        type.base<ObjectState>();
        type.field("_mustChangeBackToDefault", &RunTriggerActionsState::_mustChangeBackToDefault);
        type.field("_cancelable", &RunTriggerActionsState::_cancelable);
    }

    // Both lists are initialized up front for each state's settings, since transition() may later
    // invoke the end list of one state and the start list of another.
    void Initialize(InteractableObjectBaseInit& init) override {
        forEachSettings([&](StateActions& data) {
            data.actionsOnStart.Initialize(init);
            data.actionsOnEnd.Initialize(init);
        });
    }

private:
    bool show(StateActions& data, const StateChange& change) override {
        // Stored first: the actions may change a condition, and so come back here.
        if (StateActions* previous = std::exchange(_maybePreviousData, &data); previous != &data) {
            const CancellationSource own;
            // The new source is in place before the old one is cancelled. The token below comes
            // from the local copy, so it belongs to this transition even if a nested call has
            // replaced the field by then.
            std::exchange(_cancellation, own).cancel();
            transition(previous, &data, change, _cancelable ? own.token() : CancellationToken()).forget();
        }
        return true;
    }

    // This coroutine can outlive the call to show(), which doesn't await it, so the change and the
    // token are taken by value: references to them could dangle after the first suspension. With
    // no previous state, from is null and just the start list runs.
    Task<> transition(StateActions* from, StateActions* to, StateChange change, CancellationToken token) {
        for (TriggeredActionsWithTarget* actions : {from ? &from->actionsOnEnd : nullptr, &to->actionsOnStart}) {
            // Tested anew for each list, because the state may change or the transform go away
            // while the first list is awaited. Say A goes to B, and then to C while A's end list
            // is still running: B's start list is skipped, but B's end list and C's start list are
            // run by the second transition.
            if (actions && actions->hasActions() && !token.isCancelled() && change.transform) {
                co_await actions->InvokeAction(ActionTarget::Right(change.transform), change.args,
                                               {.isImmediate = change.isImmediate(), .token = token});
            }
        }
    }

    // When false, transitions get a token that isn't tied to _cancellation, so entering another
    // state doesn't cut short the lists already under way, and the lists of two transitions may
    // overlap.
    bool _cancelable = true;

    StateActions* _maybePreviousData = nullptr;
    CancellationSource _cancellation;
};

} // namespace ObjectStates

void registerPlayingStates(TypeRegistry& types) {
    using namespace ObjectStates;
    types.addKind<IObjectState, AnimationState>("AnimationState");
    types.addKind<IObjectState, AudioTrackerBehaviourState>("AudioTrackerBehaviourState");
    types.addKind<IObjectState, ParticleSystemState>("ParticleSystemState");
    types.addKind<IObjectState, PlayAudioState>("PlayAudioState");
    types.addKind<IObjectState, RunFlowTweenAction>("RunFlowTweenAction");
    types.addKind<IObjectState, RunTriggerActionsState>("RunTriggerActionsState");
    types.addKind<IObjectState, SpecificAnimationState>("SpecificAnimationState");
    types.addKind<IObjectState, SpeedUpAnimatorState>("SpeedUpAnimatorState");
}

} // namespace dv::game
