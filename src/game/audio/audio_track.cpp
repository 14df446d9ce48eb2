/*
 * Plays a sound once and disposes of its track afterwards, and waits frame by frame for a source
 * to finish or be cancelled before stopping it.
 */
#include "game/audio/audio_track.h"

#include "engine/audio/audio_source.h"
#include "engine/loop/waits.h"
#include "game/audio/audio_container.h"
#include "game/audio/sound_end.h"

namespace dv::game {
namespace {

Task<> playAndDispose(AudioTrack track, CancellationToken cancellationToken) {
    // Runs however the coroutine ends, by an exception too.
    const Finally dispose([track] { track->Dispose(); });
    co_await track->PlayOnce(std::move(cancellationToken));
}

} // namespace

Task<> IAudioManager::playOnce(Transform& targetTransform, Handle<AudioContainer> container,
                               const AudioOptions& options, CancellationToken cancellationToken) {
    const AudioTrack track = container ? CreateAudio(targetTransform, *container, options) : nullptr;
    return track ? playAndDispose(track, std::move(cancellationToken)) : Task<>();
}

Task<> untilEndOfSound(std::function<Handle<AudioSource>()> source, CancellationToken cancellationToken) {
    do {
        // Waits before the first look, so even a cancelled sound ends a frame later.
        co_await nextFrame();
    } while (source() && source()->isPlaying() && !cancellationToken.isCancelled());
    if (source()) {
        source()->stop();
    }
}

} // namespace dv::game
