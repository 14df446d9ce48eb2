/*
 * Keeps the play state and the place in the clip on the game clock, and makes the mixer's voice
 * follow them. Setters and state changes end in `updateVoice`, which compares what should be heard
 * with the voice it has. A pause gives up the voice, so resuming starts a new one from the stored
 * place.
 */
#include "engine/audio/audio_source.h"

#include "core/types/type_builder.h"
#include "engine/audio/audio_clip.h"
#include "engine/loop/application.h"

namespace dv::engine {
namespace {

constexpr float HIGHEST_PITCH = 16;

struct ApplicationMixer {
    Mixer mixer{app().isHeadless() ? Mixer::Output::Silent : Mixer::Output::Speakers};
};

/// The device must never see a value that is not a number.
float limited(float value, float min, float max) {
    return std::isnan(value) ? 0 : Clamp(value, min, max);
}

} // namespace

Mixer& mixer() {
    return app().local<ApplicationMixer>().mixer;
}

void AudioSource::describe(TypeBuilder<AudioSource>& type) {
    type.base<Component>();
    type.field("_clip", &AudioSource::_clip).setter(&AudioSource::setClip);
    type.field("_volume", &AudioSource::_volume).setter(&AudioSource::setVolume);
    type.field("_pan", &AudioSource::_pan).setter(&AudioSource::setPan);
    type.field("_pitch", &AudioSource::_pitch).setter(&AudioSource::setPitch);
    type.field("_loop", &AudioSource::_loop).setter(&AudioSource::setLoop);
    type.field("_playOnEnable", &AudioSource::_playOnEnable);
    type.method("play", &AudioSource::play);
    type.method("stop", &AudioSource::stop);
}

void AudioSource::setClip(Handle<AudioClip> clip) {
    // The new clip is stored before the source stops; setting the same clip again lets it play on.
    if (std::exchange(_clip, clip) != clip) {
        stop();
    }
}

void AudioSource::setVolume(float volume) {
    _volume = Clamp01(volume);
    updateVoice();
}

void AudioSource::setPan(float pan) {
    _pan = pan;
    updateVoice();
}

void AudioSource::setPitch(float pitch) {
    _pitch = pitch;
    updateVoice();
}

void AudioSource::setLoop(bool loop) {
    _loop = loop;
    updateVoice();
}

void AudioSource::play() {
    if (!_clip || !isActiveAndEnabled()) {
        return;
    }
    // Stopping first resets the place to 0 and drops the old voice, so that `updateVoice` starts a
    // new one instead of adjusting it. A paused source skips this and keeps its place.
    if (_state != State::Paused) {
        stop();
    }
    _state = State::Playing;
    _startFrame = clocks().frame();
    updateVoice();
}

void AudioSource::pause() {
    if (isPlaying()) {
        _state = State::Paused;
    }
    updateVoice();
}

void AudioSource::stop() {
    _state = State::Stopped;
    _secondsIntoClip = 0;
    updateVoice();
}

void AudioSource::onEnable() {
    if (_playOnEnable) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
    // Otherwise a source disabled during an application pause would still be mute when enabled
    // later.
    _isApplicationPaused = false;
}

void AudioSource::onUpdate() {
    // The time that this frame stands for passed before the sound began.
    if (!isPlaying() || _isApplicationPaused || _startFrame == clocks().frame()) {
        return;
    }
    if (!_clip) {
        stop();
        return;
    }
    // Uses the limited pitch, the same one the voice gets, so both move at one rate: 0.02 seconds
    // at pitch 2 advance the place by 0.04.
    _secondsIntoClip += clocks().unscaledDeltaTime() * voiceSettings().pitch;
    if (_secondsIntoClip < _clip->length()) {
        return;
    }
    if (_loop) {
        // The device loops its voice by itself, so only the place wraps: 5.5 seconds into a clip
        // of 5 becomes 0.5.
        _secondsIntoClip = Repeat(_secondsIntoClip, _clip->length());
    } else {
        // The device is a little behind the game, so its voice is left to play the last samples by itself.
        _voice = Mixer::Voice::None;
        // With the voice forgotten, this resets the state and the place without cutting off the
        // sound.
        stop();
    }
}

void AudioSource::onPause(bool isPaused) {
    _isApplicationPaused = isPaused;
    updateVoice();
}

VoiceSettings AudioSource::voiceSettings() const {
    return {limited(_volume, 0, 1), limited(_pan, -1, 1), limited(_pitch, 0, HIGHEST_PITCH), _loop};
}

void AudioSource::updateVoice() {
    // The raw pitch is tested, and a NaN fails the comparison, so it counts as standing still. The
    // place is kept meanwhile, and a positive pitch starts a voice from there.
    const bool isHeard = isPlaying() && _clip && _pitch > 0 && !_isApplicationPaused;
    const bool hasVoice = _voice != Mixer::Voice::None;
    if (isHeard && hasVoice) {
        mixer().adjust(_voice, voiceSettings());
    } else if (isHeard) {
        _voice = mixer().start(_clip->waveform(), voiceSettings(), _secondsIntoClip);
    } else if (hasVoice) {
        mixer().stop(std::exchange(_voice, Mixer::Voice::None));
    }
}

} // namespace dv::engine
