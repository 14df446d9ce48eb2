#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace dv::engine {

struct Waveform;

/// How one sound is heard.
struct VoiceSettings {
    /// 0 to 1.
    float volume = 1;
    /// -1 is the left ear, 1 the right.
    float pan = 0;
    /// The playback rate: 2 is an octave up and half as long.
    float pitch = 1;
    bool loop = false;
};

/// Mixes the sounds that are playing. The game plays through `AudioSource`; only tests come here directly.
class Mixer {
public:
    enum class Output {
        /// Nothing is mixed.
        Silent,
        /// The default sound device, or silence where there is none.
        Speakers,
        /// The mix is handed to whoever calls `record`.
        Recording,
    };

    /// One playing of a waveform. That of a sound which is over, or was never heard, may still be used: nothing
    /// happens.
    enum class Voice : std::uint64_t { None };

    struct Recording {
        static constexpr int SAMPLE_RATE = 44100;
        std::vector<float> left;
        std::vector<float> right;
    };

    explicit Mixer(Output output);
    ~Mixer();

    /// Ends every voice and opens the other output.
    void setOutput(Output output);

    /// A voice that does not loop ends by itself. With all voices in use the sound is not heard.
    Voice start(const std::shared_ptr<const Waveform>& waveform, const VoiceSettings& settings, float fromSeconds = 0);
    void adjust(Voice voice, const VoiceSettings& settings);
    void stop(Voice voice);

    /// Mixes the next stretch of sound. Throws unless the output is `Recording`.
    Recording record(float seconds);

private:
    class Device;

    std::unique_ptr<Device> _device;
    std::uint64_t _voicesStarted = 0;
};

} // namespace dv::engine
