/*
 * Loads a WAV file through SDL and copies its samples into a vector, so that SDL's own buffer can
 * be freed at once.
 */
#include "engine/audio/waveform.h"

#include <SDL2/SDL_audio.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace dv::engine {

Waveform Waveform::read(const std::filesystem::path& file) {
    SDL_AudioSpec format{};
    Uint8* bytes = nullptr;
    Uint32 size = 0;
    if (!SDL_LoadWAV(file.c_str(), &format, &bytes, &size)) {
        throw std::runtime_error("Waveform: cannot read `" + file.string() + "`: " + SDL_GetError());
    }
    // Takes ownership before the format is checked, so the throw below frees the buffer too.
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owner(bytes, &SDL_FreeWAV);
    // A positive rate and at least one sample also keep `seconds` from dividing by zero or giving
    // 0.
    if (format.format != AUDIO_S16SYS || format.channels != 1 || format.freq <= 0 || size < sizeof(std::int16_t)) {
        throw std::runtime_error("Waveform: `" + file.string() + "` is not a 16-bit sound of one channel.");
    }
    // An odd last byte is dropped: 5 bytes give 2 samples.
    Waveform waveform{format.freq, std::vector<std::int16_t>(size / sizeof(std::int16_t))};
    std::memcpy(waveform.samples.data(), bytes, waveform.samples.size() * sizeof(std::int16_t));
    return waveform;
}

} // namespace dv::engine
