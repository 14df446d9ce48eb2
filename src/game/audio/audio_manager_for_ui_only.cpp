/*
 * Plays unpositioned sounds on a pool of sources that sit on one scene object. CreateAudio takes a
 * source from the pool, or adds one when it is empty, and lists a SimpleUiAudio that borrows it.
 * On each update releaseEnded takes back the sources of tracks that are not playing, while Untrack
 * does so at once. Pooled sources are disabled until they are taken again.
 */
#include "game/audio/audio_manager_for_ui_only.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "game/audio/audio_container.h"
#include "game/audio/sound_end.h"
#include "kit/scheduling/async.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

/// A sound on a borrowed source. Once it has given that back, it ignores every call.
class SimpleUiAudio final : public IAudioTrackControl, public std::enable_shared_from_this<SimpleUiAudio> {
public:
    SimpleUiAudio(AudioManagerForUiOnly& manager, AudioSource& source) : _manager(manager), _source(source) {}

    void PlayLoop() override { start(true); }

    Task<> PlayOnce(CancellationToken cancellationToken) override {
        start(false);
        // Reads _source through the track each time instead of keeping a handle to it. After
        // Dispose the wait sees an empty handle, and not a source that may already be playing
        // another sound.
        return untilEndOfSound([self = shared_from_this()] { return self->_source; }, std::move(cancellationToken));
    }

    void PauseAudio() override {
        if (_source) {
            _source->pause();
        }
    }

    void StopAudio() override {
        if (_source) {
            _source->stop();
        }
    }

    void Dispose() override {
        // Emptying _source first makes a second Dispose do nothing, so one source cannot enter the
        // pool twice.
        const Handle<AudioSource> source = std::exchange(_source, {});
        if (source && _manager) {
            source->setEnabled(false);
            _manager->_sourcePool.push_back(source);
        }
    }

    Result Update() override {
        return !_source ? Result::Destroyed : _source->isPlaying() ? Result::Playing : Result::Stopped;
    }

private:
    void start(bool loop) const {
        if (_source) {
            _source->setLoop(loop);
            _source->play();
        }
    }

    Handle<AudioManagerForUiOnly> _manager;
    Handle<AudioSource> _source;
};

AudioManagerForUiOnly::AudioManagerForUiOnly(SceneObject& sceneObjectToPlaceAudioSourcesOn, IBundleCache& bundleCache)
    : _sourceHolder(sceneObjectToPlaceAudioSourcesOn), _bundleCache(bundleCache) {
    // The subscription is tied to the scene object and not to this manager, so it can fire after
    // the manager is gone. The handle is checked for that case.
    ASync::onUpdate().Subscribe(AsDisposableTracker(sceneObjectToPlaceAudioSourcesOn), [self = Handle(this)] {
        if (self) {
            self->releaseEnded();
        }
    });
}

AudioSource& AudioManagerForUiOnly::takeSource() {
    if (_sourcePool.empty()) {
        return _sourceHolder->addComponent<AudioSource>();
    }
    AudioSource& source = *_sourcePool.back();
    _sourcePool.pop_back();
    source.setEnabled(true);
    return source;
}

AudioTrack AudioManagerForUiOnly::CreateAudio(Transform&, const AudioContainer& container,
                                              const AudioOptions& options) {
    const auto sound = container.GetSound(*_bundleCache);
    if (!sound) {
        return nullptr;
    }
    AudioSource& source = takeSource();
    // A reused source still carries the last sound's values, so clip, volume and pitch are set
    // every time. Looping is set when the track starts.
    source.setClip(sound->clip);
    source.setVolume(sound->volume);
    source.setPitch(sound->pitch * options.audioPitchMultiplier);
    return _runningAudio.emplace_back(std::make_shared<SimpleUiAudio>(*this, source));
}

void AudioManagerForUiOnly::Untrack(const AudioTrack& track) {
    // `track` may refer to the very element that is erased, so a copy keeps the audio alive for
    // Dispose. A track that releaseEnded has already dropped is not found and is left alone.
    const AudioTrack kept = track;
    if (std::erase(_runningAudio, kept) > 0) {
        kept->Dispose();
    }
}

void AudioManagerForUiOnly::releaseEnded() {
    std::erase_if(_runningAudio, [](const AudioTrack& track) {
        const bool ended = track->Update() != IAudioTrackControl::Result::Playing;
        if (ended) {
            track->Dispose();
        }
        return ended;
    });
}

} // namespace dv::game
