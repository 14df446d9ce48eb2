/*
 * Registers the audio source component and the loader for sounds. The recipe only supplies the
 * path: `a/hit.sound` loads `a/hit.wav` from the generated folder.
 */
#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/loop/application.h"

#include <filesystem>

namespace dv::engine {

void registerAudioTypes(TypeRegistry& types) {
    types.add<AudioSource>("AudioSource");
    addAssetLoader<AudioClip>(types, ".sound", [](const AssetFile& recipe) {
        const auto clip = app().generatedFolder() / std::filesystem::path(recipe.path()).replace_extension(".wav");
        return AudioClip::fromFile(clip);
    });
}

} // namespace dv::engine
