#pragma once

#include "services/sound/audio_parameters.h"

namespace dv::engine {
class SceneObject;
class Transform;
} // namespace dv::engine

namespace dv::services {

class AudioController;

/// A sound that was asked for. Keep it to change or stop the sound; once that has ended, it does nothing.
class AudioElement : public std::enable_shared_from_this<AudioElement> {
public:
    void SetInitialParameters(std::string audioName, Handle<Transform> destinationTransform,
                              const std::vector<Audio_Parameter>& parameters);
    /// Makes the object "Audio_<name>" under the destination.
    void CreateAudioController(const SceneObject& controllerTemplate);

    void SetParameter(const Audio_Parameter& parameter);

    template <class T>
    std::vector<T> GetParameters() const {
        std::vector<T> found;
        for (const Audio_Parameter& parameter : m_Parameters) {
            if (const T* match = std::get_if<T>(&parameter)) {
                found.push_back(*match);
            }
        }
        return found;
    }

    void Stop();
    void Pause(bool pause);
    bool IsFinished() const { return m_WasCreated && !m_Audio; }
    /// Starts the clip now. Empty if the sound has ended.
    Handle<AudioController> PrecacheController();

    /// For the controller, as it goes.
    void SelfDestroy();

private:
    bool m_WasCreated = false;
    Handle<AudioController> m_Audio;
    Handle<Transform> m_DestinationTransform;
    std::string m_AudioName;
    std::vector<Audio_Parameter> m_Parameters;
};

} // namespace dv::services
