#pragma once

#include "engine/assets/asset.h"
#include "game/forward.h"
#include "services/bundles/addresses.h"

namespace dv::engine {
class AudioClip;
}

namespace dv::game {

/// Changes how far a positioned sound carries.
class IAudioRangeSettings : public Object {
public:
    /// Where the sound is heard as standing: 0 at the left edge of the screen, 1 at the right.
    virtual float heardAt(float viewportX, float unitsFromCamera) const = 0;
    /// World units beyond the edge over which it fades out, if not the location's usual distance.
    virtual Option<float> overrideFadeOutDistance() const { return None; }
};

/// The sound is at an edge when it is that many world units from the camera, whatever the width of the screen.
class AudioRangeDistance final : public IAudioRangeSettings {
public:
    static void describe(TypeBuilder<AudioRangeDistance>& type);

    float heardAt(float, float unitsFromCamera) const override {
        return unitsFromCamera / _distanceFromCenter * 0.5f + 0.5f;
    }
    Option<float> overrideFadeOutDistance() const override { return _overrideFadeOutDistance; }

private:
    float _distanceFromCenter = 1;
    Option<float> _overrideFadeOutDistance;
};

/// The sound carries that many times as far.
class AudioRangeMultiplier final : public IAudioRangeSettings {
public:
    static void describe(TypeBuilder<AudioRangeMultiplier>& type);

    float heardAt(float viewportX, float) const override { return ((2 * viewportX - 1) / _distanceMultiplier + 1) / 2; }

private:
    float _distanceMultiplier = 1;
};

using AudioClipRef = BundleAssetRef<AudioClip>;

/// One sound as designers place it: a clip, a volume and a range of pitches. Every ".sound" file is also a container
/// with the defaults, under the same address.
class AudioContainer final : public Asset {
public:
    struct SoundData {
        Handle<AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        Handle<IAudioRangeSettings> rangeSettings;

        void PlayForUI() const;
    };

    static void describe(TypeBuilder<AudioContainer>& type);

    AudioContainer() = default;
    explicit AudioContainer(AudioClipRef sound) : _sound(std::move(sound)) {}

    /// With a fresh pitch each time. None, after a log, when the clip does not load.
    Option<SoundData> GetSound(const IBundleCache& cache) const;
    float pitch() const;
    const Handle<IAudioRangeSettings>& rangeSettings() const { return _rangeSettings.handle(); }

private:
    AudioClipRef _sound;
    float _volume = 1;
    float _minPitch = 1;
    float _maxPitch = 1;
    Owned<IAudioRangeSettings> _rangeSettings;
};

} // namespace dv::game
