#pragma once

#include "core/async/task.h"

namespace dv::engine {
class AudioSource;
}

namespace dv::game {

/// Looks once a frame whether a sound has ended or was cancelled, and then stops its source. `source` gives an empty
/// handle once the sound no longer has one.
Task<> untilEndOfSound(std::function<Handle<AudioSource>()> source, CancellationToken cancellationToken);

} // namespace dv::game
