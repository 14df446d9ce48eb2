/*
 * Chooses a sound, draws its volume, pitch and delay anew, and asks the `SoundManager` to play it.
 * `Play` picks the name and hands it to `CreateAudioElement`, which rolls the parameters, stops
 * earlier sounds if `m_CutPrevAudio` is set, and keeps the new element. That element is what
 * `Pause` and the next cut act on.
 */
#include "services/sound/audio_player.h"

#include "core/math/random.h"
#include "core/types/type_builder.h"
#include "services/sound/audio_controller.h"

namespace dv::services {

void SoundType::describe(TypeBuilder<SoundType>& type) {
    type.field("m_SoundEnum", &SoundType::m_SoundEnum);
}

void VolumeSub::describe(TypeBuilder<VolumeSub>& type) {
    type.field("m_MinVolume", &VolumeSub::m_MinVolume);
    type.field("m_MaxVolume", &VolumeSub::m_MaxVolume);
}

void PitchSub::describe(TypeBuilder<PitchSub>& type) {
    type.field("m_MinPitch", &PitchSub::m_MinPitch);
    type.field("m_MaxPitch", &PitchSub::m_MaxPitch);
}

void DistanceSub::describe(TypeBuilder<DistanceSub>& type) {
    type.field("m_Distance", &DistanceSub::m_Distance);
}

// The playing state, such as `m_Index` and `m_AudioElement`, is not described here; only the
// authored settings are.
void AudioPlayer::describe(TypeBuilder<AudioPlayer>& type) {
    type.field("m_Audios", &AudioPlayer::m_Audios);
    type.field("m_Order", &AudioPlayer::m_Order);
    type.field("m_Volume", &AudioPlayer::m_Volume);
    type.field("m_Pitch", &AudioPlayer::m_Pitch);
    type.field("m_Distance", &AudioPlayer::m_Distance);
    type.field("m_DelayMin", &AudioPlayer::m_DelayMin);
    type.field("m_DelayMax", &AudioPlayer::m_DelayMax);
    type.field("m_Loop", &AudioPlayer::m_Loop);
    type.field("m_Gui", &AudioPlayer::m_Gui);
    type.field("m_Music", &AudioPlayer::m_Music);
    type.field("m_StartPauseStopTime", &AudioPlayer::m_StartPauseStopTime);
    type.field("m_CutPrevAudio", &AudioPlayer::m_CutPrevAudio);
}

std::shared_ptr<AudioElement> AudioPlayer::Play(Handle<Transform> destination) {
    if (m_Audios.empty()) {
        return nullptr;
    }
    if (m_Order == AudioPlayerOrder::Sequential) {
        // Plays the current index and moves on, wrapping at the end: with three sounds and
        // `m_Index` at 2, it plays 2 and the next is 0. The empty check above also keeps this from
        // dividing by zero.
        m_LastIndex = std::exchange(m_Index, (m_Index + 1) % GetCount());
    } else {
        m_LastIndex = rng().range(0, GetCount());
    }
    return CreateAudioElement(m_Audios.at(m_LastIndex).GetValue(), destination);
}

std::shared_ptr<AudioElement> AudioPlayer::CreateAudioElement(const std::string& name, Handle<Transform> destination) {
    rollParameters();
    if (m_CutPrevAudio) {
        // Must come before the new sound is made. That one becomes a child of the destination too,
        // and would otherwise be stopped with the rest.
        cutEarlierSounds(destination);
    }
    m_AudioElement = SoundManager::Instance()->CreateAudioElement(name, destination, m_AudioParameters);
    return m_AudioElement;
}

void AudioPlayer::Pause(bool value) const {
    if (m_AudioElement) {
        m_AudioElement->Pause(value);
    }
}

void AudioPlayer::rollParameters() {
    // The assignment drops the previous sound's parameters, so that nothing carries over from one
    // play to the next.
    m_AudioParameters = {Audio_Volume{rng().range(m_Volume.m_MinVolume, m_Volume.m_MaxVolume), AudioVolumeType::Clip},
                         Audio_Pitch{rng().range(m_Pitch.m_MinPitch, m_Pitch.m_MaxPitch)},
                         Audio_DistancePrm{m_Distance.m_Distance}};
    if (m_Loop) {
        m_AudioParameters.emplace_back(Audio_Loop{});
    }
    if (m_Gui) {
        m_AudioParameters.emplace_back(Audio_Gui{});
    }
    m_AudioParameters.emplace_back(Audio_Delay{rng().range(m_DelayMin, m_DelayMax)});
    // Only a loop is given this time; for other sounds `m_StartPauseStopTime` has no effect.
    if (m_Loop) {
        m_AudioParameters.emplace_back(Audio_PauseStopTime{m_StartPauseStopTime});
    }
    if (m_Music) {
        m_AudioParameters.emplace_back(Audio_Music{});
    }
}

// Stops this player's latest sound wherever it is, then the controllers on the destination's
// direct children. Those include sounds that other players started there.
void AudioPlayer::cutEarlierSounds(Handle<Transform> destination) const {
    if (m_AudioElement) {
        m_AudioElement->Stop();
    }
    if (!destination) {
        return;
    }
    for (const SceneObject* child : destination->sceneObject().children()) {
        for (AudioController* controller : child->components<AudioController>()) {
            controller->Stop();
        }
    }
}

} // namespace dv::services
