/*
 * Plays sounds on an object or at a place, with a task that follows the playback. `PlaySound`
 * makes one track for a fixed transform and replays it. The other actions go through
 * `LatestSound`, which makes a new track for each sound and first stops and disposes of the one it
 * still holds. A sound at a bare place hangs on a temporary scene object, which has to be
 * destroyed along with it. An immediate run starts no sound.
 */
#include "core/collections/random_choice.h"
#include "game/actions/action_kinds.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "kit/transforms/hierarchy.h"

namespace dv::game {
namespace {

/// The one sound that an action keeps alive. Every run ends the one before, even a run that plays nothing.
class LatestSound {
public:
    Task<> play(Handle<AudioContainer> container, ActionTarget target, bool copyPositionOnly, const ActionRun& run) {
        if (!container) {
            return {};
        }
        if (copyPositionOnly) {
            // The left side of a target is a place and the right side an object to follow. Turning
            // the object into its position here lets the code below treat it like any other place.
            target = ActionTarget::Left(positionOf(target));
        }
        end();
        // This test comes after `end()`, so an immediate run silences the earlier sound without
        // starting another.
        if (run.isImmediate) {
            return {};
        }
        // Remembered so that `end()` can take the track back from the manager that made it, even
        // if the next run brings another manager.
        _audio = run.args.commonArgs->audioManager();
        if (const Vector3* place = target.ifLeft()) {
            // A track is created on a transform, and a bare place has none.
            _standIn = SceneObject::create("Sound");
            _standIn->transform().setPosition(*place);
        }
        // `end()` has emptied `_standIn`, so it is set here only if this run has just made one.
        _track = _audio->CreateAudio(_standIn ? _standIn->transform() : target.ifRight()->transform(), *container);
        return playAndTidy(_track, _standIn, run.token);
    }

private:
    // Static and with its own copies, so a later run can replace `_track` and `_standIn` while
    // this one is still waiting.
    static Task<> playAndTidy(AudioTrack track, Handle<SceneObject> standIn, CancellationToken token) {
        const Finally tidy([&] { DestroySafe(standIn); });
        if (track) {
            co_await track->PlayOnce(token);
        }
    }

    void end() {
        // The member is emptied before the track is touched, so a second call finds nothing left
        // to stop.
        if (const AudioTrack track = std::exchange(_track, nullptr)) {
            // The manager may be gone by now. The track is stopped and disposed of all the same.
            if (_audio) {
                _audio->Untrack(track);
            }
            track->StopAudio();
            track->Dispose();
        }
        DestroySafe(std::exchange(_standIn, {}));
    }

    Handle<AudioManagerInit> _audio;
    AudioTrack _track;
    /// What a sound at a mere place is attached to.
    Handle<SceneObject> _standIn;
};

// Repeated runs share one track, so unlike the actions below it does not stop or dispose of
// anything between them.
class PlaySound final : public TriggeredAction {
public:
    static void describe(TypeBuilder<PlaySound>& type) {
        type.base<TriggeredAction>();
        type.field("_container", &PlaySound::_container);
        type.field("_audioTransform", &PlaySound::_audioTransform).notNull();
    }

    AnyHandle ObjectForLogging() const override { return _container; }
    bool isSoundOrParticle() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        if (run.isImmediate) {
            return {};
        }
        // In a shared asset the action outlives the location that made its track.
        if (!_trackMadeBy) {
            AudioManagerInit& audio = run.args.commonArgs->audioManager();
            // Without a container the track stays null, but the manager is noted all the same, so
            // later runs do not try again and end at once.
            _audioTracker = _container ? audio.CreateAudio(*_audioTransform, *_container) : nullptr;
            _trackMadeBy = audio;
        }
        return _audioTracker ? _audioTracker->PlayOnce(run.token) : Task<>();
    }

    Handle<AudioContainer> _container;
    Handle<Transform> _audioTransform;

    // Empty before the first audible run and again once that manager is destroyed. In both cases
    // the next run that is not immediate makes a new track.
    Handle<AudioManagerInit> _trackMadeBy;
    AudioTrack _audioTracker;
};

// The target comes from the base with each run, so one action can sound at different objects. They
// still share one `LatestSound`, and a new target cuts off the sound at the old one.
class PlaySoundAt final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<PlaySoundAt>& type) {
        type.base<TriggeredActionWithTarget>();
        type.field("_container", &PlaySoundAt::_container);
        type.field("_copyPositionOnly", &PlaySoundAt::_copyPositionOnly);
    }

    AnyHandle ObjectForLogging() const override { return _container; }
    bool isSoundOrParticle() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        return _audioTracker.play(_container, target, _copyPositionOnly, run);
    }

    Handle<AudioContainer> _container;
    bool _copyPositionOnly = false;
    LatestSound _audioTracker;
};

class PlayRandomSoundAt final : public TriggeredActionWithTarget {
public:
    static void describe(TypeBuilder<PlayRandomSoundAt>& type) {
        type.base<TriggeredActionWithTarget>();
        // A pick needs at least one entry to draw from.
        type.field("_containers", &PlayRandomSoundAt::_containers).nonEmpty();
        type.field("_copyPositionOnly", &PlayRandomSoundAt::_copyPositionOnly);
    }

    bool isSoundOrParticle() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionTarget target, ActionRun run) override {
        // All the containers share one `LatestSound`, so a new pick ends the former one even when
        // it is a different sound.
        return _audioTracker.play(RandomItem(_containers), target, _copyPositionOnly, run);
    }

    std::vector<Handle<AudioContainer>> _containers;
    bool _copyPositionOnly = false;
    LatestSound _audioTracker;
};

/// The sound stays where the transform was, so it outlasts an object that is about to go.
class PlaySoundAtPosition final : public TriggeredAction {
public:
    static void describe(TypeBuilder<PlaySoundAtPosition>& type) {
        type.base<TriggeredAction>();
        type.field("_copyPositionFrom", &PlaySoundAtPosition::_copyPositionFrom).notNull();
        type.field("_container", &PlaySoundAtPosition::_container);
    }

    AnyHandle ObjectForLogging() const override { return _copyPositionFrom; }
    bool isSoundOrParticle() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        // The position is read once, as the run starts. It is already a bare place, so the flag
        // for copying the position has nothing to add and is false.
        return _audioTracker.play(_container, ActionTarget::Left(_copyPositionFrom->position()), false, run);
    }

    Handle<Transform> _copyPositionFrom;
    Handle<AudioContainer> _container;
    LatestSound _audioTracker;
};

// Picks one of several sounds for a fixed place, again read once at the start of the run.
class PlayRandomSoundAtPosition final : public TriggeredAction {
public:
    static void describe(TypeBuilder<PlayRandomSoundAtPosition>& type) {
        type.base<TriggeredAction>();
        type.field("_copyPositionFrom", &PlayRandomSoundAtPosition::_copyPositionFrom).notNull();
        type.field("_containers", &PlayRandomSoundAtPosition::_containers).nonEmpty();
    }

    AnyHandle ObjectForLogging() const override { return _copyPositionFrom; }
    bool isSoundOrParticle() const override { return true; }

private:
    Task<> PlayAction_CallFromBaseOnly(ActionRun run) override {
        return _audioTracker.play(RandomItem(_containers), ActionTarget::Left(_copyPositionFrom->position()), false,
                                  run);
    }

    Handle<Transform> _copyPositionFrom;
    std::vector<Handle<AudioContainer>> _containers;
    LatestSound _audioTracker;
};

} // namespace

void registerSoundActions(TypeRegistry& types) {
    addActions<PlaySound, PlaySoundAt, PlayRandomSoundAt, PlaySoundAtPosition, PlayRandomSoundAtPosition>(types);
}

} // namespace dv::game
