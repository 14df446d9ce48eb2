/*
 * Plays one sound on an AudioSource and destroys its own object when the sound is over. Construct
 * has to come first, as it sets the source and the name. Each update then waits out the delay,
 * loads the clip if there is none, moves the volume levels and passes their product to the source.
 * Pausing and stopping have a mover of their own in that product, so they fade without touching
 * the levels that were set.
 */
#include "services/sound/audio_controller.h"

#include "core/async/task.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/transform.h"
#include "services/sound/sound_manager.h"

namespace dv::services {
namespace {

// Has one overload for each kind of parameter. std::visit does not compile if a kind is left
// without one.
struct ParameterSetter {
    void operator()(const Audio_Pitch& p) const { target.SetPitch(p.Value); }
    void operator()(const Audio_Volume& p) const { target.SetVolume(p.Value, p.VolumeType); }
    void operator()(const Audio_VolumeTime& p) const { target.SetVolumeInterpolationTime(p.Value, p.VolumeType); }
    void operator()(const Audio_Delay& p) const { target.SetDelay(p.Value); }
    void operator()(const Audio_PauseStopTime& p) const { target.SetStopPauseInterpolationTime(p.Value); }
    void operator()(const Audio_Loop& p) const { target.SetLoop(p.Value); }
    void operator()(const Audio_Music& p) const { target.SetMusic(p.Value); }
    void operator()(const Audio_Gui& p) const { target.SetGui(p.Value); }
    void operator()(const Audio_DistancePrm& p) const { target.SetDistancePrm(p.Value); }
    void operator()(const Audio_DistanceMethod& p) const { target.SetDistanceMethod(p.m_Method); }

    AudioController& target;
};

} // namespace

void AudioController::Construct(std::shared_ptr<AudioElement> parent, std::string audioName) {
    m_Levels = {};
    m_Parent = std::move(parent);
    m_AudioName = std::move(audioName);
    m_Source = sceneObject().requireComponent<AudioSource>();
    m_Clip = nullptr;
}

void AudioController::apply(const Audio_Parameter& parameter) {
    std::visit(ParameterSetter{*this}, parameter);
}

void AudioController::Precache() {
    // A sound paused before its clip is loaded waits here until it is resumed.
    if (m_Source && !m_Clip && !m_Stoping && !m_Pausing) {
        LoadClip();
    }
}

void AudioController::Stop() {
    m_Stoping = true;
    m_PauseStopVolumeMover.Set(0);
    // If the level is already 0 or no clip is loaded, there is nothing to fade. Otherwise onUpdate
    // destroys the object once the level gets there.
    if (m_PauseStopVolumeMover.GetInt() == 0 || !m_Clip) {
        SelfDestroy();
    }
}

void AudioController::Pause(bool pause) {
    // Resuming would send the mover back to 1 and undo the stop.
    if (m_Stoping) {
        return;
    }
    m_Pausing = pause;
    const float level = pause ? 0 : 1;
    if (m_Clip) {
        m_PauseStopVolumeMover.Set(level);
    } else {
        m_PauseStopVolumeMover.SetInitial(level);
    }
}

float AudioController::GetLength() const {
    return m_Clip ? m_Clip->length() : 0;
}

bool AudioController::IsLoop() const {
    return m_Source && m_Source->loops();
}

void AudioController::SetVolume(float volume, AudioVolumeType type) {
    Level& level = levelOf(type);
    level.volume = Clamp01(volume);
    level.mover.Set(level.volume);
    PassVolume();
}

void AudioController::SetPitch(float pitch) {
    if (m_Source) {
        m_Source->setPitch(std::clamp(pitch, 0.f, std::numeric_limits<float>::max()));
    }
}

void AudioController::SetLoop(bool loop) {
    if (m_Source) {
        m_Source->setLoop(loop);
    }
}

void AudioController::SetDistancePrm(float distancePrm) {
    m_DistancePrm = distancePrm;
    jumpToDistanceFactor();
}

void AudioController::SetDistanceMethod(AudioControllerDistanceMethod method) {
    m_DistanceMethod = std::move(method);
    jumpToDistanceFactor();
}

void AudioController::onUpdate() {
    const float delta = clocks().deltaTime();
    // The delay counts only before the clip is loaded. Loading waits for the update after the one
    // that uses it up.
    if (!m_Clip && m_Delay > 0) {
        m_Delay -= delta;
        return;
    }
    Precache();
    // A failed load has just run SelfDestroy, which empties the source.
    if (!m_Source) {
        return;
    }

    m_PauseStopVolumeMover.Move(delta);
    if (m_Stoping && m_PauseStopVolumeMover.GetInt() == 0) {
        SelfDestroy();
        return;
    }
    if (m_DistanceMethod) {
        levelOf(AudioVolumeType::Distance).mover.Set(distanceFactor());
    }
    for (Level& level : m_Levels) {
        level.mover.Move(delta);
    }
    PassVolume();

    // Silence means the end, except during a pause, when the clip may not even have been started.
    if (!m_Source->isPlaying() && !m_Pausing) {
        SelfDestroy();
    }
}

void AudioController::LoadClip() {
    // Also when the lookup throws, which would otherwise happen again in every frame.
    const Finally leaveWithoutClip([this] {
        if (!m_Clip) {
            SelfDestroy();
        }
    });
    m_Clip = SoundManager::Instance()->GetAudioClip(m_AudioName);
    if (!m_Clip) {
        return;
    }

    // A loop fades in from 0, while a sound that plays once starts at full level.
    m_PauseStopVolumeMover.SetInitial(IsLoop() ? 0 : 1);
    m_PauseStopVolumeMover.Set(1);
    // The levels take their set volumes without a slide, so changes made before loading hold from
    // the start.
    for (Level& level : m_Levels) {
        level.mover.SetInitial(level.volume);
    }
    jumpToDistanceFactor();
    // Comes before play, so the sound does not start at the source's earlier volume.
    PassVolume();

    m_Source->setClip(m_Clip);
    m_Source->stop();
    m_Source->play();
}

float AudioController::distanceFactor() const {
    return m_DistanceMethod && !m_NoDistance ? m_DistanceMethod(transform().position(), m_DistancePrm) : 1;
}

void AudioController::PassVolume() {
    // The factors multiply: a level of 0.5 and another of 0.5 give 0.25, and a single 0 silences
    // the sound.
    float volume = m_PauseStopVolumeMover.Get();
    for (const Level& level : m_Levels) {
        volume *= level.mover.Get();
    }
    if (m_Source) {
        m_Source->setVolume(volume);
    }
}

void AudioController::SelfDestroy() {
    if (m_Parent) {
        m_Parent->SelfDestroy();
    }
    // Without a source, the setters and later updates do nothing more to it.
    m_Source = nullptr;
    m_Clip = nullptr;
    sceneObject().destroy();
}

} // namespace dv::services
