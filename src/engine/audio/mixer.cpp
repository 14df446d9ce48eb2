/*
 * Plays waveforms through OpenAL, on the speakers or into a loopback device whose mix can be
 * fetched as samples. `Mixer` hands out voice numbers and passes calls on to its `Device`, which
 * exists only while there is an output; without one, voices are still numbered but nothing sounds.
 * Each voice has an OpenAL source, and voices of the same waveform share a buffer. Finished
 * sources and unused buffers are collected when the next voice starts, not when they end.
 */
#include "engine/audio/mixer.h"

#include "core/log/log.h"
#include "engine/audio/waveform.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace dv::engine {
namespace {

constexpr ALCint MOST_VOICES = 128;
/// Where a stereo mix has all of a sound in one ear.
constexpr float FULL_PAN_RADIANS = PI / 3;

void configure(ALuint source, const VoiceSettings& settings) {
    // Pan becomes a direction on a circle of radius 1 around the listener, who by default faces
    // negative z. Pan 0 is straight ahead at (0, 0, -1); pan 1 is 60 degrees to the right, at
    // about (0.87, 0, -0.5).
    const float angle = settings.pan * FULL_PAN_RADIANS;
    alSource3f(source, AL_POSITION, std::sin(angle), 0, -std::cos(angle));
    alSourcef(source, AL_GAIN, settings.volume);
    alSourcef(source, AL_PITCH, settings.pitch);
    alSourcei(source, AL_LOOPING, settings.loop);
}

} // namespace

/// An open OpenAL device, with a source for each voice and a buffer for each waveform it has played.
class Mixer::Device {
public:
    /// Gives nothing when the output cannot be opened.
    static std::unique_ptr<Device> open(Output output) {
        const bool records = output == Output::Recording;
        ALCdevice* device = records ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
        if (!device) {
            return nullptr;
        }
        std::vector<ALCint> attributes{ALC_HRTF_SOFT, ALC_FALSE, ALC_MONO_SOURCES, MOST_VOICES};
        if (records) {
            // A loopback device has no hardware to take a format from, so the context must name
            // one; `record` relies on its being stereo floats.
            attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, Recording::SAMPLE_RATE});
        }
        // OpenAL reads the attributes as pairs up to a terminating 0.
        attributes.push_back(0);
        ALCcontext* context = alcCreateContext(device, attributes.data());
        if (!context) {
            alcCloseDevice(device);
            return nullptr;
        }
        return std::make_unique<Device>(device, context, records);
    }

    Device(ALCdevice* device, ALCcontext* context, bool records)
        : _device(device), _context(context), _records(records) {
        alcMakeContextCurrent(context);
        // Positions serve only for panning, so distance must not change the volume.
        alDistanceModel(AL_NONE);
    }

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    ~Device() {
        // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
        // uses. The context must be current for both, and is released before it is destroyed and
        // its device closed.
        for (const auto& [voice, playing] : _voices) {
            alDeleteSources(1, &playing.source);
        }
        for (const auto& [waveform, buffer] : _buffers) {
            alDeleteBuffers(1, &buffer);
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    void start(Voice voice, const std::shared_ptr<const Waveform>& waveform, const VoiceSettings& settings,
               float from) {
        // Done before counting, so that voices which have ended do not use up the limit.
        releaseWhatIsOver();
        if (std::ssize(_voices) >= MOST_VOICES) {
            return;
        }
        ALuint source = 0;
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferOf(waveform)));
        configure(source, settings);
        // The offset is in seconds and needs the buffer to be attached already.
        alSourcef(source, AL_SEC_OFFSET, from);
        alSourcePlay(source);
        _voices.emplace(voice, Playing{source, waveform});
    }

    void adjust(Voice voice, const VoiceSettings& settings) {
        // A voice that was never heard or has been collected is not in the map, and is ignored.
        if (const auto found = _voices.find(voice); found != _voices.end()) {
            configure(found->second.source, settings);
        }
    }

    void stop(Voice voice) {
        // The buffer stays for the next playing; it goes in a later `releaseWhatIsOver` once
        // nobody holds the waveform.
        if (const auto entry = _voices.extract(voice)) {
            alDeleteSources(1, &entry.mapped().source);
        }
    }

    bool records() const { return _records; }

    Recording record(std::size_t frames) {
        // Two floats for each frame, left then right: frame 3 is at indexes 6 and 7.
        std::vector<float> interleaved(frames * 2);
        alcRenderSamplesSOFT(_device, interleaved.data(), static_cast<ALCsizei>(frames));
        Recording recording;
        for (std::size_t frame = 0; frame < frames; ++frame) {
            recording.left.push_back(interleaved[frame * 2]);
            recording.right.push_back(interleaved[frame * 2 + 1]);
        }
        return recording;
    }

private:
    struct Playing {
        ALuint source;
        /// Keeps the buffer from being released under the source.
        std::shared_ptr<const Waveform> waveform;
    };

    ALuint bufferOf(const std::shared_ptr<const Waveform>& waveform) {
        // The key is weak, so the cache does not keep samples alive. `owner_less` orders by
        // ownership, which stays stable after expiry, so a new waveform at a reused address is not
        // taken for the old one.
        const auto [entry, isNew] = _buffers.try_emplace(waveform);
        if (isNew) {
            const auto& samples = waveform->samples;
            alGenBuffers(1, &entry->second);
            // OpenAL copies the samples and wants their size in bytes, two for each sample.
            alBufferData(entry->second, AL_FORMAT_MONO16, samples.data(),
                         static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), waveform->sampleRate);
        }
        return entry->second;
    }

    void releaseWhatIsOver() {
        // Voices must go first: erasing one lets go of its waveform, which may be what makes the
        // buffer below unused, and deleting its source detaches that buffer.
        std::erase_if(_voices, [](const auto& entry) {
            ALint state = AL_STOPPED;
            alGetSourcei(entry.second.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                alDeleteSources(1, &entry.second.source);
            }
            return state == AL_STOPPED;
        });
        std::erase_if(_buffers, [](const auto& entry) {
            const bool isUnused = entry.first.expired();
            if (isUnused) {
                alDeleteBuffers(1, &entry.second);
            }
            return isUnused;
        });
    }

    ALCdevice* _device;
    ALCcontext* _context;
    bool _records;
    std::map<Voice, Playing> _voices;
    std::map<std::weak_ptr<const Waveform>, ALuint, std::owner_less<>> _buffers;
};

Mixer::Mixer(Output output) {
    setOutput(output);
}

Mixer::~Mixer() = default;

void Mixer::setOutput(Output output) {
    // The old device must be gone before the new one opens, since its destructor clears the
    // current context and would otherwise clear the new one.
    _device.reset();
    if (output == Output::Silent) {
        return;
    }
    _device = Device::open(output);
    if (!_device) {
        Log::Info("Mixer: there is no sound device, so the game is silent.");
    }
}

Mixer::Voice Mixer::start(const std::shared_ptr<const Waveform>& waveform, const VoiceSettings& settings,
                          float fromSeconds) {
    // Counting up before use makes the first voice 1, so none equals `None`, which is 0. Numbers
    // are not reused, so an old voice cannot reach a newer sound.
    const Voice voice{++_voicesStarted};
    if (_device) {
        _device->start(voice, waveform, settings, fromSeconds);
    }
    return voice;
}

void Mixer::adjust(Voice voice, const VoiceSettings& settings) {
    if (_device) {
        _device->adjust(voice, settings);
    }
}

void Mixer::stop(Voice voice) {
    if (_device) {
        _device->stop(voice);
    }
}

Mixer::Recording Mixer::record(float seconds) {
    if (!_device || !_device->records()) {
        throw std::logic_error("Mixer: the output is not a recording.");
    }
    // Half a second is 22050 frames; a negative length gives an empty recording.
    return _device->record(static_cast<std::size_t>(std::max(seconds, 0.f) * Recording::SAMPLE_RATE));
}

} // namespace dv::engine
