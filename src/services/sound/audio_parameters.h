#pragma once

#include <variant>

namespace dv::services {

/// What is heard is the product of one level of each type.
enum class AudioVolumeType { Clip, Master, Distance };

/// How loud a sound is at a place in the world.
using AudioControllerDistanceMethod = std::function<float(Vector3 position, float distancePrm)>;

namespace AudioDistanceMethods {
inline float Distance_OnDistance_AudioMethod(Vector3, float) {
    return 1;
}
} // namespace AudioDistanceMethods

struct Audio_Pitch {
    float Value;
};

struct Audio_Volume {
    float Value;
    AudioVolumeType VolumeType = AudioVolumeType::Clip;
};

/// Seconds for a level of that type to fade all the way.
struct Audio_VolumeTime {
    float Value;
    AudioVolumeType VolumeType = AudioVolumeType::Clip;
};

/// Seconds before the sound starts.
struct Audio_Delay {
    float Value;
};

/// Seconds to fade for a pause, a stop and the start of a loop.
struct Audio_PauseStopTime {
    float Value;
};

struct Audio_Loop {
    bool Value = true;
};

struct Audio_Music {
    bool Value = true;
};

/// Equally loud wherever it is.
struct Audio_Gui {
    bool Value = true;
};

struct Audio_DistancePrm {
    float Value;
};

struct Audio_DistanceMethod {
    AudioControllerDistanceMethod m_Method;
};

using Audio_Parameter = std::variant<Audio_Pitch, Audio_Volume, Audio_VolumeTime, Audio_Delay, Audio_PauseStopTime,
                                     Audio_Loop, Audio_Music, Audio_Gui, Audio_DistancePrm, Audio_DistanceMethod>;

/// The name of its class, followed by its volume type if it has one: "Audio_VolumeClip".
std::string GetParameterType(const Audio_Parameter& parameter);

} // namespace dv::services
