/*
 * Two components that play audio containers. AudioContainerPlayer waits for the bundle cache, sets
 * up a source once and then leaves replays to the source itself. AudioTrackerBehavior asks an
 * IAudioManager for a track and offers it a source of its own. Both of its ways of playing call
 * Stop first, so the earlier track and its repeating task end before the new one begins.
 */
#include "game/audio/audio_players.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "engine/audio/audio_source.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/audio/audio_container.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

void AudioContainerPlayer::describe(TypeBuilder<AudioContainerPlayer>& type) {
    type.base<Component>();
    type.field("_ambientAudio", &AudioContainerPlayer::_ambientAudio).notNull();
    type.field("_loop", &AudioContainerPlayer::_loop);
}

void AudioContainerPlayer::onEnable() {
    InitIfNeeded().forget();
}

Task<> AudioContainerPlayer::InitIfNeeded() {
    const Handle<IBundleCache> cache = co_await BundleCache::bundleCacheFtr();
    // Checked after the wait because the object may have been destroyed, or enabled again, in the
    // meantime. Nothing is awaited between this check and setting the flag, so only one of several
    // waiting calls goes on.
    if (_initialized || !isAlive()) {
        co_return;
    }
    if (!cache) {
        Log::Error(format("AudioContainerPlayer: Can't find BundleCache for object {}, sound file={}.",
                          sceneObject().name(), _ambientAudio->name()));
        co_return;
    }
    // Set before the clip is loaded, so a clip that fails is not tried again at the next enabling.
    // A missing cache returns earlier and leaves the flag false, so that case is retried.
    _initialized = true;
    if (const auto sound = _ambientAudio->GetSound(*cache)) {
        _source = sceneObject().addComponent<AudioSource>();
        _source->setClip(sound->clip);
        _source->setVolume(sound->volume);
        _source->setPitch(sound->pitch);
        _source->setLoop(_loop);
        // Takes care of later enablings, when InitIfNeeded returns early. The explicit play()
        // starts the sound this first time.
        _source->setPlayOnEnable(true);
        _source->play();
    }
}

void AudioTrackerBehavior::Play(const AudioContainer& container, IAudioManager& manager, bool loop,
                                CancellationToken cancellationToken, float audioPitchMultiplier) {
    Stop(manager);
    _currentlyPlaying = createOnOwnSource(container, manager, audioPitchMultiplier);
    if (_currentlyPlaying && loop) {
        _currentlyPlaying->PlayLoop();
    } else if (_currentlyPlaying) {
        _currentlyPlaying->PlayOnce(std::move(cancellationToken)).forget();
    }
}

void AudioTrackerBehavior::PlayPeriodically(std::span<const Handle<AudioContainer>> containersToPickRandomFrom,
                                            IAudioManager& manager, DurationRange period, bool playFirstTime,
                                            CancellationToken cancellationToken, float audioPitchMultiplier) {
    Stop(manager);
    if (containersToPickRandomFrom.empty()) {
        return;
    }
    // The index must stay below the size, so this relies on the integer range leaving out its
    // upper bound. Sound and pitch are chosen once per call; the repeats replay the same track.
    const int pick = rng().range(0, static_cast<int>(containersToPickRandomFrom.size()));
    _currentlyPlaying = createOnOwnSource(*containersToPickRandomFrom[pick], manager, audioPitchMultiplier);
    if (!_currentlyPlaying) {
        return;
    }
    if (playFirstTime) {
        _currentlyPlaying->PlayOnce(cancellationToken).forget();
    }
    // The task watches two tokens: the caller's, and one from _periodic that endPeriodic cancels.
    repeat(_currentlyPlaying, period, std::move(cancellationToken), _periodic.emplace().token()).forget();
}

Task<> AudioTrackerBehavior::repeat(AudioTrack track, DurationRange period, CancellationToken cancellationToken,
                                    CancellationToken ended) {
    while (!cancellationToken.isCancelled()) {
        // The pause is counted from the end of the sound, not from its start. Without
        // playFirstTime nothing is playing yet, so the first sound comes after one pause.
        while (isPlaying() && !cancellationToken.isCancelled()) {
            co_await nextFrame(ended);
        }
        // The loop does not test `ended` itself, so it relies on these waits not resuming it once
        // that token is cancelled.
        co_await delay(period.randomSeconds(), ended);
        // The caller may have cancelled during the pause, and the sound must not start then.
        if (!cancellationToken.isCancelled()) {
            track->PlayOnce(cancellationToken).forget();
        }
    }
}

void AudioTrackerBehavior::Stop(IAudioManager& manager) {
    // The repeating task ends first, so that it cannot start the track again after it is stopped.
    // Pass the manager that made the track, since a UI-only one looks for it in its own list.
    endPeriodic();
    if (const AudioTrack track = std::exchange(_currentlyPlaying, nullptr)) {
        track->StopAudio();
        manager.Untrack(track);
    }
}

bool AudioTrackerBehavior::isPlaying() const {
    return _audioSource && _audioSource->isPlaying();
}

void AudioTrackerBehavior::endPeriodic() {
    // Taken out before it is cancelled, so a second call finds nothing to do.
    if (auto periodic = std::exchange(_periodic, None)) {
        periodic->cancel();
    }
}

AudioTrack AudioTrackerBehavior::createOnOwnSource(const AudioContainer& container, IAudioManager& manager,
                                                   float audioPitchMultiplier) {
    // Added at first use and kept for later sounds. Because it is passed as already present, an
    // AudioTracker does not destroy it.
    if (!_audioSource) {
        _audioSource = sceneObject().addComponent<AudioSource>();
    }
    return manager.CreateAudio(
        transform(), container,
        {.maybeAlreadyPresentSource = _audioSource, .audioPitchMultiplier = audioPitchMultiplier});
}

} // namespace dv::game
