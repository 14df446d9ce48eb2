/*
 * Holds what was asked of one sound and passes commands on to the controller that plays it.
 * `SetInitialParameters` comes first, because `CreateAudioController` reads the name, destination
 * and parameters that it stored. From then on commands go through the controller's handle, and
 * reach nothing once `SelfDestroy` has emptied it.
 */
#include "services/sound/audio_element.h"

#include "engine/assets/instantiate.h"
#include "engine/scene/transform.h"
#include "services/sound/audio_controller.h"

namespace dv::services {

void AudioElement::SetInitialParameters(std::string audioName, Handle<Transform> destinationTransform,
                                        const std::vector<Audio_Parameter>& parameters) {
    m_AudioName = std::move(audioName);
    m_DestinationTransform = destinationTransform;
    m_Parameters.insert(m_Parameters.end(), parameters.begin(), parameters.end());
}

void AudioElement::CreateAudioController(const SceneObject& controllerTemplate) {
    SceneObject* parent = m_DestinationTransform ? &m_DestinationTransform->sceneObject() : nullptr;
    SceneObject& object = instantiate(controllerTemplate, {.parent = parent});
    object.setName("Audio_" + m_AudioName);
    m_Audio = object.requireComponent<AudioController>();
    // `shared_from_this` throws unless a `shared_ptr` already owns this element, so it cannot be
    // created on the stack.
    m_Audio->Construct(shared_from_this(), m_AudioName);
    for (const Audio_Parameter& parameter : m_Parameters) {
        m_Audio->apply(parameter);
    }
    // Tells a sound that has ended from one not yet created: the handle is empty in both cases.
    m_WasCreated = true;
}

void AudioElement::SetParameter(const Audio_Parameter& parameter) {
    // Recorded even without a controller, so that `CreateAudioController` can apply it later,
    // after the earlier ones.
    m_Parameters.push_back(parameter);
    if (m_Audio) {
        m_Audio->apply(parameter);
    }
}

void AudioElement::Stop() {
    if (m_Audio) {
        m_Audio->Stop();
    }
}

void AudioElement::Pause(bool pause) {
    if (m_Audio) {
        m_Audio->Pause(pause);
    }
}

Handle<AudioController> AudioElement::PrecacheController() {
    if (m_Audio) {
        m_Audio->Precache();
    }
    return m_Audio;
}

void AudioElement::SelfDestroy() {
    m_Audio = nullptr;
    m_DestinationTransform = nullptr;
    m_Parameters.clear();
    m_AudioName.clear();
}

} // namespace dv::services
