#pragma once

#include "core/objects/owned.h"
#include "engine/assets/asset.h"
#include "engine/audio/waveform.h"

#include <filesystem>
#include <memory>

namespace dv::engine {

/// A sound of the content, addressed by the path of its recipe without the extension; see docs/authoring/sounds.md.
class AudioClip : public Asset {
public:
    /// Holds the samples for as long as it lives.
    explicit AudioClip(Waveform waveform);
    /// Reads the file, and throws as `Waveform::read` does. A long sound, such as the music, keeps its samples only
    /// while a voice plays them and reads them again when it is next started, so that a screen long left that played
    /// it takes no room for it.
    static Owned<AudioClip> fromFile(const std::filesystem::path& file);

    /// In seconds, at its own pitch.
    float length() const { return _seconds; }
    /// Throws as `Waveform::read` does when a long sound's file can no longer be read.
    std::shared_ptr<const Waveform> waveform() const;

    /// The samples that a sound may take and keep them while it is not heard.
    static constexpr std::size_t MOST_SAMPLES_KEPT = 256 * 1024;

private:
    AudioClip(std::shared_ptr<const Waveform> waveform, std::filesystem::path file);

    /// Null for a long sound from a file.
    std::shared_ptr<const Waveform> _waveform;
    /// A long sound's samples while a voice holds them.
    mutable std::weak_ptr<const Waveform> _heard;
    std::filesystem::path _file;
    float _seconds = 0;
};

} // namespace dv::engine
