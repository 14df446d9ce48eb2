/*
 * Starts and stops sounds through tracker behaviours that sit on scene objects. The actions and
 * the tween callback share an authored order; they differ in how they find the tracker: by a
 * direct handle, or by name under a target, where a missing one may be created. Each then hands
 * the order to carryOut, which passes its fields to PlayStatic, the one place that picks a
 * container and drives the tracker. The task that comes back lasts as long as the tracker is
 * playing.
 */
#include "game/actions/presentation/audio_tracker_actions.h"

#include "core/collections/random_choice.h"
#include "core/values/unmatched_case.h"
#include "engine/loop/application.h"
#include "engine/scene/scene_manager.h"
#include "game/actions/action_kinds.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "kit/tweening/authored/callback_base.h"

namespace dv::game {
namespace {

/// One that was stopped earlier in this frame is about to go, and would take a new sound with it.
AudioTrackerBehavior* trackerOn(const SceneObject* object) {
    return object && !object->isDoomed() ? object->component<AudioTrackerBehavior>() : nullptr;
}

/// Among the children of a thing; for a place, anywhere.
AudioTrackerBehavior* findTracker(const ActionTarget& target, const std::string& name) {
    // A place has no children to search, so the name is looked up across the scenes. The place
    // itself plays no part: a tracker of that name that was made at another position is found as
    // well.
    if (target.isLeft()) {
        const SceneObject* object = app().scenes().findObject(name);
        return object && object->isActiveInHierarchy() ? trackerOn(object) : nullptr;
    }
    for (const SceneObject* child : target.ifRight()->sceneObject().children()) {
        // A child of the right name without a usable tracker doesn't end the search, so a live one
        // behind a doomed namesake is still found.
        if (AudioTrackerBehavior* tracker = child->name() == name ? trackerOn(child) : nullptr) {
            return tracker;
        }
    }
    return nullptr;
}

// Returns the existing tracker if there is one, so that repeated runs share it and don't pile up
// objects. A new one becomes a child of the target and goes where it goes; for a place it is a new
// object without a parent, set down at that position.
AudioTrackerBehavior& findOrMakeTracker(const ActionTarget& target, const std::string& name) {
    if (AudioTrackerBehavior* tracker = findTracker(target, name)) {
        return *tracker;
    }
    SceneObject& object =
        target.isLeft() ? SceneObject::create(name) : target.ifRight()->sceneObject().createChild(name);
    if (const Vector3* place = target.ifLeft()) {
        object.transform().setPosition(*place);
    }
    return object.addComponent<AudioTrackerBehavior>();
}

/// Uses a tracker that it keeps under the target.
class AudioTrackerBehaviorActionAt final : public TriggeredActionWithTarget, public AudioTrackerOrder {
public:
    static void describe(TypeBuilder<AudioTrackerBehaviorActionAt>& type) {
        type.base<TriggeredActionWithTarget>();
        describeOrder(type);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        // This kind needs a thing to hang its tracker on, so a bare place is logged and nothing
        // plays.
        if (target.isLeft()) {
            Log::Error("Root transform is not set");
            return {};
        }
        AudioManagerInit& audio = run.args.commonArgs->audioManager();
        // The name is fixed, so all actions of this kind on one target use the same tracker, and a
        // later one can stop what an earlier one began.
        return carryOut(audio, run.isImmediate, findOrMakeTracker(target, "AudioTrackerBehaviorActionAt"), run.token);
    }
};

/// Uses a tracker that is named after an id, so that another action with that id can stop and remove it.
class AudioTrackerBehaviorActionInstantiate final : public TriggeredActionWithTarget, public AudioTrackerOrder {
public:
    static void describe(TypeBuilder<AudioTrackerBehaviorActionInstantiate>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_id", &AudioTrackerBehaviorActionInstantiate::_id);
        describeOrder(type);
    }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        // The name is the only link between the action that starts a sound and the one that stops
        // it. With the id "rain" both look for "sound-rain", so the ids must match exactly, and
        // for a thing the target must be the same too.
        const std::string name = "sound-" + _id;
        if (willPlay()) {
            AudioManagerInit& audio = run.args.commonArgs->audioManager();
            return carryOut(audio, run.isImmediate, findOrMakeTracker(target, name), run.token);
        }
        // Stopping uses findTracker alone, so it makes no tracker just to silence it; when none is
        // found there is nothing to do.
        if (AudioTrackerBehavior* tracker = findTracker(target, name)) {
            tracker->Stop(run.args.commonArgs->audioManager());
            // The object goes as well as the sound. Until it is really gone it counts as doomed,
            // and a start in the same frame makes a new tracker.
            tracker->sceneObject().destroy();
        }
        return {};
    }

    std::string _id;
};

/// Lets a tween's timeline start or stop a sound.
class AudioTrackerBehaviorTweenCallback final : public CallbackBase, public AudioTrackerOrder {
public:
    static void describe(TypeBuilder<AudioTrackerBehaviorTweenCallback>& type) {
        type.base<CallbackBase>();
        type.field("_trackerBehavior", &AudioTrackerBehaviorTweenCallback::_trackerBehavior).notNull();
        describeOrder(type);
    }

    Handle<Object> getTarget() const override { return _trackerBehavior; }

private:
    void invoke() override {
        // The timeline may outlive the tracker that it points to.
        if (!_trackerBehavior) {
            return;
        }
        if (const auto audio = AudioManagerInit::initForPlayingFromTweenManager()) {
            // A tween callback can't wait, so the task is let go and the sound runs on by itself.
            // No run stands behind it, hence no immediate mode and an empty token.
            carryOut(*audio, false, *_trackerBehavior, {}).forget();
        } else {
            Log::Error(
                "AudioManager.Init.initForPlayingFromTweenManager is null, cannot play audio from tween manager. ");
        }
    }

    Handle<AudioTrackerBehavior> _trackerBehavior;
};

} // namespace

// Tells orders that need audio containers from the one that doesn't. A value outside the enum, as
// from bad data, throws and isn't taken for a stop.
bool AudioTrackerOrder::willPlay() const {
    switch (_action) {
    case AudioTrackerAction::PlayLoop:
    case AudioTrackerAction::PlayOnce:
    case AudioTrackerAction::PlayPeriodically:
        return true;
    case AudioTrackerAction::Stop:
        return false;
    }
    throw UnmatchedCase(_action);
}

// A stop order needs no containers, so its empty list must not fail the nonEmpty rule. The string
// has to equal the field name given in describeOrder.
std::vector<std::string> AudioTrackerOrder::BlacklistedValidationFields() const {
    return willPlay() ? std::vector<std::string>() : std::vector<std::string>{"_audioContainers"};
}

// Always passes the authored period, so the fallback range in PlayStatic serves only callers that
// leave the period out.
Task<> AudioTrackerOrder::carryOut(IAudioManager& audioManager, bool isImmediate, AudioTrackerBehavior& tracker,
                                   const CancellationToken& token) const {
    return AudioTrackerBehaviorAction::PlayStatic(audioManager, isImmediate, tracker, _audioContainers, _action,
                                                  _period, _playBeforeFirstPeriod, token);
}

void AudioTrackerBehaviorAction::describe(TypeBuilder<AudioTrackerBehaviorAction>& type) {
    type.base<TriggeredAction>();
    type.field("_trackerBehavior", &AudioTrackerBehaviorAction::_trackerBehavior).notNull();
    describeOrder(type);
}

Task<> AudioTrackerBehaviorAction::PlayStatic(IAudioManager& audioManager, bool isImmediate,
                                              AudioTrackerBehavior& trackerBehavior,
                                              std::span<const Handle<AudioContainer>> audioContainers, Action action,
                                              Option<DurationRange> period, bool playBeforeFirstPeriod,
                                              const CancellationToken& token) {
    // Returns before the tracker is touched, so whatever it is playing goes on. Loops and periodic
    // sounds do start in an immediate run, since they are meant to be still heard afterwards.
    if (action == Action::PlayOnce && isImmediate) {
        return {};
    }
    if (action == Action::PlayLoop || action == Action::PlayOnce) {
        // One container is drawn at random for each call; a loop keeps to the one it drew. An
        // empty list gives none and is logged.
        if (const auto container = RandomItemSafe(audioContainers)) {
            trackerBehavior.Play(**container, audioManager, action == Action::PlayLoop, token);
        } else {
            Log::Error("No audio containers provided for PlayLoop action.");
        }
    } else if (action == Action::PlayPeriodically) {
        if (!period) {
            Log::Error("No period provided for PlayPeriodically action. Using default range: 0.5s - 1.5s.");
        }
        // Unlike the other two, this gets the whole list, as there is more than one sound to
        // choose over time.
        trackerBehavior.PlayPeriodically(audioContainers, audioManager, period.GetOrElse(DurationRange{0.5_s, 1.5_s}),
                                         playBeforeFirstPeriod, token);
    } else if (action == Action::Stop) {
        trackerBehavior.Stop(audioManager);
    } else {
        throw UnmatchedCase(action);
    }
    // Holds a handle and not the reference, so that a destroyed tracker ends the wait. The token
    // isn't watched here; it was given to the tracker with the sound.
    return waitWhile([tracker = Handle(trackerBehavior)] { return tracker && tracker->isPlaying(); });
}

Task<> AudioTrackerBehaviorAction::PlayAction_CallFromBaseOnly(ActionRun run) {
    // Before initialization the run does nothing, and the common arguments aren't touched.
    return run.args.isInitialized ? PlayAction(run.args.commonArgs->audioManager(), run.isImmediate, run.token)
                                  : Task<>();
}

void registerAudioTrackerActions(TypeRegistry& types) {
    addActions<AudioTrackerBehaviorAction, AudioTrackerBehaviorActionAt, AudioTrackerBehaviorActionInstantiate>(types);
    // The callback belongs to tweens and is no action, so it is registered by itself under its own
    // name.
    types.add<AudioTrackerBehaviorTweenCallback>("AudioTrackerBehaviorTweenCallback");
}

} // namespace dv::game
