/*
 * Creates sounds by name and loads clips from audio resources. `CreateAudioElement` makes the
 * element, gives it its parameters and then has it create a controller from the manager's
 * template. `LoadObject` is the fallback of the base class's `GetObject`, for a name that is in no
 * list or an entry without a clip.
 */
#include "services/sound/sound_manager.h"

#include "core/types/type_builder.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_source.h"

namespace dv::services {

void CustomSound::describe(TypeBuilder<CustomSound>& type) {
    type.field("m_SoundEnum", &CustomSound::m_SoundEnum).nonEmpty();
    type.field("m_AudioClip", &CustomSound::m_AudioClip);
    type.field("m_FileName", &CustomSound::m_FileName);
    type.field("m_FileId", &CustomSound::m_FileId);
}

void SoundManager::describe(TypeBuilder<SoundManager>& type) {
    type.base<Component>();
    type.field("m_NullSounds", &SoundManager::m_NullSounds);
    type.field("m_AudioResourceTemplate", &SoundManager::m_AudioResourceTemplate);
    type.field("m_AudioControllerTemplate", &SoundManager::m_AudioControllerTemplate).notNull();
}

std::shared_ptr<AudioElement> SoundManager::CreateAudioElement(std::string path, Handle<Transform> destinationTransform,
                                                               const std::vector<Audio_Parameter>& parameters) const {
    // It has to be owned by a `shared_ptr` before `CreateAudioController`, which calls
    // `shared_from_this`.
    const auto element = std::make_shared<AudioElement>();
    element->SetInitialParameters(std::move(path), destinationTransform, parameters);
    element->CreateAudioController(*m_AudioControllerTemplate);
    return element;
}

// An empty name, a missing resource and a template without an `AudioSource` all give null. Only a
// resource that exists but does not load as a `SceneObject` throws.
Handle<Object> SoundManager::LoadObject(const std::string& fileName) const {
    const std::string address = AssetCatalogue::resourceAddress("Audio/" + fileName);
    if (fileName.empty() || !assets().contains(address)) {
        return nullptr;
    }
    const Handle<SceneObject> resource = assets().load<SceneObject>(address);
    if (!resource) {
        throw std::runtime_error("SoundManager: the resource `Audio/" + fileName + "` is not a template.");
    }
    const AudioSource* source = resource->component<AudioSource>();
    return source ? source->clip() : nullptr;
}

} // namespace dv::services
