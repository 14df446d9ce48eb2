/*
 * Describes an authored set of sounds and the ranges within which each play varies. The small
 * structs hold the minimum and maximum values, and `AudioPlayer` combines them with flags and an
 * order of play. Its last four fields are the state of playing: they change with each sound, while
 * the settings stay as they were.
 */
#pragma once

#include "services/sound/sound_manager.h"

namespace dv::services {

/// The name of a sound of the `SoundManager`.
class SoundType {
public:
    static void describe(TypeBuilder<SoundType>& type);

    // The default of no name lets the type be made empty and filled in later, through `describe`
    // or `SetValue`.
    explicit SoundType(std::string name = {}) : m_SoundEnum(std::move(name)) {}
    template <class E>
        requires std::is_enum_v<E>
    explicit SoundType(E value) : SoundType(FormatEnumName(value)) {}

    const std::string& GetValue() const { return m_SoundEnum; }
    void SetValue(std::string name) { m_SoundEnum = std::move(name); }

private:
    std::string m_SoundEnum;
};

// `Random` may repeat a sound at once; `Sequential` goes through the list in order and starts
// again after the last.
enum class AudioPlayerOrder { Random, Sequential };

struct VolumeSub {
    static void describe(TypeBuilder<VolumeSub>& type);

    float m_MinVolume = 1;
    float m_MaxVolume = 1;
};

struct PitchSub {
    static void describe(TypeBuilder<PitchSub>& type);

    float m_MinPitch = 1;
    float m_MaxPitch = 1;
};

struct DistanceSub {
    static void describe(TypeBuilder<DistanceSub>& type);

    float m_Distance = 12;
};

/// An authored choice of sounds, each played a little differently.
class AudioPlayer {
public:
    static void describe(TypeBuilder<AudioPlayer>& type);

    AudioPlayer() = default;
    explicit AudioPlayer(SoundType sound) : m_Audios{std::move(sound)} {}
    template <class E>
        requires std::is_enum_v<E>
    explicit AudioPlayer(E value) : AudioPlayer(SoundType(value)) {}

    /// Plays the next sound. Null if it has none.
    std::shared_ptr<AudioElement> Play(Handle<Transform> destination);
    // Plays the sound of this name with this player's settings, whether or not it is in
    // `m_Audios`. It leaves `GetIndex` as it was.
    std::shared_ptr<AudioElement> CreateAudioElement(const std::string& name, Handle<Transform> destination);
    /// Pauses or resumes the latest sound.
    void Pause(bool value) const;

    int GetCount() const { return static_cast<int>(m_Audios.size()); }
    /// Of the sound that was played last; -1 before the first.
    int GetIndex() const { return m_LastIndex; }
    const DistanceSub& GetDistanceSub() const { return m_Distance; }

private:
    void rollParameters();
    void cutEarlierSounds(Handle<Transform> destination) const;

    std::vector<SoundType> m_Audios;
    AudioPlayerOrder m_Order = AudioPlayerOrder::Random;
    VolumeSub m_Volume;
    PitchSub m_Pitch;
    DistanceSub m_Distance;
    float m_DelayMin = 0;
    float m_DelayMax = 0;
    bool m_Loop = false;
    bool m_Gui = false;
    bool m_Music = false;
    // In seconds, and passed on only if `m_Loop` is set.
    float m_StartPauseStopTime = 0.3f;
    bool m_CutPrevAudio = false;

    int m_LastIndex = -1;
    // The sound that `Sequential` plays next, whereas `m_LastIndex` is the one already played.
    int m_Index = 0;
    // Shared with the caller of `Play`. It is kept after the sound has ended, when its commands do
    // nothing.
    std::shared_ptr<AudioElement> m_AudioElement;
    // Rebuilt for each sound by `rollParameters`.
    std::vector<Audio_Parameter> m_AudioParameters;
};

} // namespace dv::services
