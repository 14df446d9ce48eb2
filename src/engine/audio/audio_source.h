#pragma once

#include "core/types/type_fwd.h"
#include "engine/audio/mixer.h"
#include "engine/scene/component.h"

namespace dv::engine {

class AudioClip;

/// Plays one clip at a time. Being disabled or deactivated stops it, and it is quiet while the application is paused.
///
/// It keeps its place in the clip by the unscaled game clock, never by the sound device, so the game behaves the same
/// with a device, without one and in a replay.
class AudioSource : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& type);

    const Handle<AudioClip>& clip() const { return _clip; }
    /// Another clip than the present one stops the source.
    void setClip(Handle<AudioClip> clip);

    /// 0 to 1.
    float volume() const { return _volume; }
    void setVolume(float volume);
    /// -1 is the left ear, 1 the right.
    float pan() const { return _pan; }
    void setPan(float pan);
    /// The playback rate: 2 is an octave up and half as long. At 0 the sound stands still.
    float pitch() const { return _pitch; }
    void setPitch(float pitch);
    bool loops() const { return _loop; }
    void setLoop(bool loop);
    /// Whether it starts by itself each time it becomes enabled and active. Off unless set.
    bool playsOnEnable() const { return _playOnEnable; }
    void setPlayOnEnable(bool play) { _playOnEnable = play; }

    /// Resumes after a pause, and otherwise starts from the beginning. Does nothing without a clip or while inactive.
    void play();
    void pause();
    void stop();
    /// True from `play` until the clip ends or is paused or stopped.
    bool isPlaying() const { return _state == State::Playing; }

private:
    enum class State { Stopped, Playing, Paused };

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void onPause(bool isPaused) override;

    VoiceSettings voiceSettings() const;
    /// Starts, adjusts or stops the voice to match the source.
    void updateVoice();

    Handle<AudioClip> _clip;
    float _volume = 1;
    float _pan = 0;
    float _pitch = 1;
    bool _loop = false;
    bool _playOnEnable = false;

    State _state = State::Stopped;
    bool _isApplicationPaused = false;
    float _secondsIntoClip = 0;
    int _startFrame = 0;
    Mixer::Voice _voice = Mixer::Voice::None;
};

/// The application's mixer: on the speakers when there is a window, and silent in a headless run.
Mixer& mixer();

} // namespace dv::engine
