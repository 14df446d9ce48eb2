#pragma once

#include "core/types/type_fwd.h"
#include "core/values/duration.h"
#include "engine/scene/component.h"
#include "game/audio/audio_track.h"

#include <span>

namespace dv::game {

/// Plays one sound as the ambience of its scene object, from the first time it is enabled.
class AudioContainerPlayer final : public Component {
public:
    static void describe(TypeBuilder<AudioContainerPlayer>& type);

    const Handle<AudioSource>& source() const { return _source; }

private:
    void onEnable() override;
    Task<> InitIfNeeded();

    Handle<AudioContainer> _ambientAudio;
    bool _loop = false;
    bool _initialized = false;
    Handle<AudioSource> _source;
};

enum class AudioTrackerAction { PlayLoop = 0, PlayOnce = 1, Stop = 2, PlayPeriodically = 3 };

/// Plays one sound at a time on a source of its own. Starting another ends the one before.
class AudioTrackerBehavior final : public Component {
public:
    void Play(const AudioContainer& container, IAudioManager& manager, bool loop,
              CancellationToken cancellationToken = {}, float audioPitchMultiplier = 1);
    /// Picks one of the sounds, and plays it again and again with a pause drawn from `period` after each.
    void PlayPeriodically(std::span<const Handle<AudioContainer>> containersToPickRandomFrom, IAudioManager& manager,
                          DurationRange period, bool playFirstTime, CancellationToken cancellationToken = {},
                          float audioPitchMultiplier = 1);
    void Stop(IAudioManager& manager);

    bool isPlaying() const;
    const AudioTrack& getCurrentlyPlaying() const { return _currentlyPlaying; }

private:
    void onExpire() override { endPeriodic(); }
    void endPeriodic();
    AudioTrack createOnOwnSource(const AudioContainer& container, IAudioManager& manager, float audioPitchMultiplier);
    Task<> repeat(AudioTrack track, DurationRange period, CancellationToken cancellationToken, CancellationToken ended);

    Handle<AudioSource> _audioSource;
    AudioTrack _currentlyPlaying;
    Option<CancellationSource> _periodic;
};

} // namespace dv::game
