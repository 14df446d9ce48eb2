#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace dv::engine {

/// The samples of a sound. Sounds have one channel, so that each of them can be panned.
struct Waveform {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    /// Reads a 16-bit, one-channel WAV file, and throws for anything else.
    static Waveform read(const std::filesystem::path& file);

    float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

} // namespace dv::engine
