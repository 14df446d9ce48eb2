#pragma once

#include "engine/assets/asset.h"
#include "engine/audio/waveform.h"

namespace dv::engine {

/// A sound of the content, addressed by the path of its recipe without the extension; see docs/authoring/sounds.md.
class AudioClip : public Asset {
public:
    explicit AudioClip(Waveform waveform) : _waveform(std::make_shared<Waveform>(std::move(waveform))) {}

    /// In seconds, at its own pitch.
    float length() const { return _waveform->seconds(); }
    const std::shared_ptr<const Waveform>& waveform() const { return _waveform; }

private:
    std::shared_ptr<const Waveform> _waveform;
};

} // namespace dv::engine
