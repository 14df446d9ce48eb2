/*
 * Registers the audio types under fixed names and installs a loader for `.sound` assets.
 */
#include "engine/assets/asset_loader.h"
#include "game/audio/audio_container.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_players.h"

namespace dv::game {

void registerGameAudioTypes(TypeRegistry& types) {
    types.add<AudioContainer>("AudioContainer");
    types.add<AudioContainerPlayer>("AudioContainerPlayer");
    types.add<AudioManager>("AudioManager");
    types.add<AudioRangeDistance>("AudioRangeDistance");
    types.add<AudioRangeMultiplier>("AudioRangeMultiplier");
    types.add<AudioTrackerBehavior>("AudioTrackerBehavior");

    // The container gets a clip reference made from the asset's address; this loader does not read
    // the recipe's contents.
    addAssetLoader<AudioContainer>(types, ".sound", [](const AssetFile& recipe) {
        return makeOwned<AudioContainer>(AudioClipRef(recipe.address()));
    });
}

} // namespace dv::game
