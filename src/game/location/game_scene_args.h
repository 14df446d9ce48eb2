#pragma once

#include "game/floors/floor_position.h"
#include "game/forward.h"

namespace dv::game {

/// Asks a location to open the emotions menu of one character, at one set of emotions, once it has loaded.
struct OpenEmotionMenuAndSetCategory {
    static void describe(TypeBuilder<OpenEmotionMenuAndSetCategory>& type);

    std::string emotionSetGuid;
    std::string characterId;
    /// Only while the character is on that object.
    Option<std::string> needsTobeSnappedTo;
};

/// A request to open a location.
struct GameSceneArgs {
    Handle<GameSceneSettings> gameSceneSettings;
    int floor = 0;
    FloorPosition floorPosition;
    Option<OpenEmotionMenuAndSetCategory> openEmotionMenuAndSetCategory;
};

} // namespace dv::game
