#pragma once

#include "engine/scene/component.h"
#include "services/sound/audio_interval_mover.h"
#include "services/sound/audio_parameters.h"

namespace dv::engine {
class AudioClip;
class AudioSource;
} // namespace dv::engine

namespace dv::services {

class AudioElement;

/// Plays one sound on its object's audio source and fades its volume. It destroys the object when the clip has ended,
/// has faded out after `Stop`, or cannot be found.
class AudioController final : public Component {
public:
    static constexpr float DefaultPauseTime = 0.3f;

    /// Gives it its sound, at full volume. The clip starts in its next update.
    void Construct(std::shared_ptr<AudioElement> parent, std::string audioName);
    void apply(const Audio_Parameter& parameter);

    /// Starts the clip now, unless it is stopping or paused.
    void Precache();
    void Stop();
    /// Only silences it: the clip runs on.
    void Pause(bool pause);

    /// In seconds; 0 until the clip is loaded.
    float GetLength() const;
    bool IsLoop() const;
    bool isMusic() const { return m_Music; }

    void SetVolume(float volume, AudioVolumeType type);
    void SetVolumeInterpolationTime(float time, AudioVolumeType type) { levelOf(type).mover.SetTime(time); }
    void SetStopPauseInterpolationTime(float time) { m_PauseStopVolumeMover.SetTime(time); }
    void SetPitch(float pitch);
    void SetLoop(bool loop);
    void SetMusic(bool music) { m_Music = music; }
    void SetGui(bool gui) { m_NoDistance = gui; }
    void SetDelay(float delay) { m_Delay = delay; }
    void SetDistancePrm(float distancePrm);
    void SetDistanceMethod(AudioControllerDistanceMethod method);

private:
    struct Level {
        float volume = 1;
        AudioIntervalMover mover{100'000, DefaultPauseTime};
    };

    void onUpdate() override;

    Level& levelOf(AudioVolumeType type) { return m_Levels.at(static_cast<std::size_t>(type)); }
    void LoadClip();
    float distanceFactor() const;
    void jumpToDistanceFactor() { levelOf(AudioVolumeType::Distance).mover.SetInitial(distanceFactor()); }
    void PassVolume();
    void SelfDestroy();

    std::shared_ptr<AudioElement> m_Parent;
    std::string m_AudioName;
    /// Empty before `Construct`, and from the moment it has destroyed itself.
    Handle<AudioSource> m_Source;
    Handle<AudioClip> m_Clip;
    float m_Delay = 0;
    bool m_Stoping = false;
    bool m_Pausing = false;
    std::array<Level, 3> m_Levels;
    AudioIntervalMover m_PauseStopVolumeMover{100'000, DefaultPauseTime};
    float m_DistancePrm = 12;
    AudioControllerDistanceMethod m_DistanceMethod = AudioDistanceMethods::Distance_OnDistance_AudioMethod;
    bool m_NoDistance = false;
    bool m_Music = false;
};

} // namespace dv::services
