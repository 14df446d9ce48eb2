/*
 * Holds a sound's samples, or for a long sound only the means to read them again.
 */
#include "engine/audio/audio_clip.h"

namespace dv::engine {

AudioClip::AudioClip(Waveform waveform) : AudioClip(std::make_shared<const Waveform>(std::move(waveform)), {}) {}

// The length is taken from the member, as the parameter has been moved from by then. It is stored
// because a long clip drops its samples.
AudioClip::AudioClip(std::shared_ptr<const Waveform> waveform, std::filesystem::path file)
    : _waveform(std::move(waveform)), _file(std::move(file)), _seconds(_waveform->seconds()) {}

Owned<AudioClip> AudioClip::fromFile(const std::filesystem::path& file) {
    auto read = std::make_shared<const Waveform>(Waveform::read(file));
    const bool isLong = read->samples.size() > MOST_SAMPLES_KEPT;
    Owned<AudioClip> clip = Owned<AudioClip>::adopt(new AudioClip(read, file));
    if (isLong) {
        // Only a weak reference remains, and it expires when `read` goes out of scope. The limit
        // of 262144 samples is about 5.9 seconds at 44100 Hz.
        clip->_heard = std::exchange(clip->_waveform, nullptr);
    }
    return clip;
}

std::shared_ptr<const Waveform> AudioClip::waveform() const {
    if (_waveform) {
        return _waveform;
    }
    std::shared_ptr<const Waveform> heard = _heard.lock();
    // Voices that overlap share one copy; the file is read again only after the last holder has
    // let go.
    if (!heard) {
        heard = std::make_shared<const Waveform>(Waveform::read(_file));
        _heard = heard;
    }
    return heard;
}

} // namespace dv::engine
