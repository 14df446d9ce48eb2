#pragma once

#include "game/audio/audio_track.h"

namespace dv::game {

/// Sounds for screens without a location: unpositioned, on sources that are reused. A sound must be started in the
/// frame in which it is made, and is given up as soon as it does not play.
class AudioManagerForUiOnly final : public Object, public IAudioManager {
public:
    AudioManagerForUiOnly(SceneObject& sceneObjectToPlaceAudioSourcesOn, IBundleCache& bundleCache);

    /// Of the options, only the pitch counts.
    AudioTrack CreateAudio(Transform& targetTransform, const AudioContainer& container,
                           const AudioOptions& options = {}) override;
    void Untrack(const AudioTrack& track) override;

private:
    friend class SimpleUiAudio;

    AudioSource& takeSource();
    void releaseEnded();

    Handle<SceneObject> _sourceHolder;
    Handle<IBundleCache> _bundleCache;
    std::vector<Handle<AudioSource>> _sourcePool;
    std::vector<AudioTrack> _runningAudio;
};

} // namespace dv::game
