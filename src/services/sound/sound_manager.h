#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/transform.h"
#include "services/sound/audio_element.h"
#include "services/sound/category_manager.h"

namespace dv::services {

/// A named sound: its clip, or else the name of the resource to load.
class CustomSound {
public:
    static void describe(TypeBuilder<CustomSound>& type);

    const std::string& GetName() const { return m_SoundEnum; }
    const Handle<AudioClip>& GetObject() const { return m_AudioClip; }
    const std::string& GetFileName() const { return m_FileName; }

private:
    std::string m_SoundEnum;
    Handle<AudioClip> m_AudioClip;
    std::string m_FileName;
    std::string m_FileId;
};

/// Plays the service layer's short sounds by name. A name that it does not know is silent.
///
///     SoundManager::Instance()->CreateAudioElement("ButtonClick", transform());
class SoundManager final : public CategoryManagerBase<SoundManager, CustomSound> {
public:
    static void describe(TypeBuilder<SoundManager>& type);

    /// The sound is a child of the destination, and ends with it.
    std::shared_ptr<AudioElement> CreateAudioElement(std::string path, Handle<Transform> destinationTransform,
                                                     const std::vector<Audio_Parameter>& parameters = {}) const;

    Handle<AudioClip> GetAudioClip(const std::string& name) const { return GetObject(name).as<AudioClip>(); }
    /// The clip of the resource template "Audio/<fileName>". Throws if that resource is no template.
    Handle<Object> LoadObject(const std::string& fileName) const override;
    const Handle<SceneObject>& GetAudioResourceTemplate() const { return m_AudioResourceTemplate; }

private:
    std::vector<CustomSound> m_NullSounds;
    Handle<SceneObject> m_AudioResourceTemplate;
    Handle<SceneObject> m_AudioControllerTemplate;
};

} // namespace dv::services
