#pragma once

#include "core/async/task.h"
#include "game/forward.h"

#include <memory>

namespace dv::engine {
class AudioSource;
}

namespace dv::game {

class IAudioRangeSettings;

/// One sound that is ready to be played, as often as wanted. It is safe to use after its object, and even its
/// location, is gone: it then does nothing.
class IAudioTrackControl {
public:
    enum class Result { Destroyed = 0, Playing = 1, Stopped = 2, Paused = 3 };

    virtual ~IAudioTrackControl() = default;

    virtual void PlayLoop() = 0;
    /// Ends with the sound. Cancelling stops the sound, and ends the task without failing it.
    virtual Task<> PlayOnce(CancellationToken cancellationToken = {}) = 0;
    virtual void PauseAudio() = 0;
    virtual void StopAudio() = 0;
    /// Gives up the audio source, unless it was the caller's.
    virtual void Dispose() = 0;

    /// For its manager, once a frame.
    virtual Result Update() = 0;
};

/// Null when the clip did not load. A playing sound need not be kept.
using AudioTrack = std::shared_ptr<IAudioTrackControl>;

struct AudioOptions {
    /// In place of the container's own.
    Handle<IAudioRangeSettings> settingsOverride;
    /// Plays on this source, in place of a new one.
    Handle<AudioSource> maybeAlreadyPresentSource;
    float audioPitchMultiplier = 1;
};

class IAudioManager {
public:
    virtual ~IAudioManager() = default;

    virtual AudioTrack CreateAudio(Transform& targetTransform, const AudioContainer& container,
                                   const AudioOptions& options = {}) = 0;
    /// Says that the caller is done with the sound.
    virtual void Untrack(const AudioTrack& track) = 0;

    /// Plays a sound once and leaves nothing behind. An empty container plays nothing.
    Task<> playOnce(Transform& targetTransform, Handle<AudioContainer> container, const AudioOptions& options = {},
                    CancellationToken cancellationToken = {});
};

} // namespace dv::game
