/*
 * Turns a designer's sound into values ready to play: GetSound loads the clip through the bundle
 * cache and joins it with the volume, a drawn pitch and the range settings.
 */
#include "game/audio/audio_container.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "kit/actions/ui_actions.h"
#include "services/bundles/bundle_cache.h"

namespace dv::game {

void AudioRangeDistance::describe(TypeBuilder<AudioRangeDistance>& type) {
    // Must not be zero because heardAt divides by it. With 10 here, a sound 10 units right of the
    // camera gives 10 / 10 * 0.5 + 0.5 = 1, the right edge.
    type.field("_distanceFromCenter", &AudioRangeDistance::_distanceFromCenter).nonZero();
    type.field("_overrideFadeOutDistance", &AudioRangeDistance::_overrideFadeOutDistance);
}

void AudioRangeMultiplier::describe(TypeBuilder<AudioRangeMultiplier>& type) {
    type.field("_distanceMultiplier", &AudioRangeMultiplier::_distanceMultiplier).nonZero();
}

void AudioContainer::describe(TypeBuilder<AudioContainer>& type) {
    type.field("_sound", &AudioContainer::_sound);
    type.field("_volume", &AudioContainer::_volume);
    type.field("_minPitch", &AudioContainer::_minPitch);
    type.field("_maxPitch", &AudioContainer::_maxPitch);
    type.field("_rangeSettings", &AudioContainer::_rangeSettings);
}

float AudioContainer::pitch() const {
    return rng().range(_minPitch, _maxPitch);
}

Option<AudioContainer::SoundData> AudioContainer::GetSound(const IBundleCache& cache) const {
    const Handle<AudioClip> clip = cache.LoadAudioClip(_sound.address());
    // The pitch is drawn once per call, so a caller that keeps the SoundData replays the same
    // pitch.
    return clip ? Some(SoundData{clip, _volume, pitch(), rangeSettings()}) : None;
}

void AudioContainer::SoundData::PlayForUI() const {
    PlayUiSound::PlayUiSoundStatic(clip, volume, pitch);
}

} // namespace dv::game
