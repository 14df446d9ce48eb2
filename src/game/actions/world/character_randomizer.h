#pragma once

// How a spawned character gets a random look of a character editor's form, which this folder does not see. The editor
// registers it when the game starts; without it the form is left unused, after an error in the log.

#include "core/async/task.h"
#include "engine/assets/asset.h"
#include "game/forward.h"

namespace dv::game {

class SpineCharacter;

/// Ends once the character wears its new look. The form is a character editor's form, which the editor checks.
using RandomizeCharacterWithForm =
    std::function<Task<>(Handle<SpineCharacter> character, Handle<Asset> form, CommonArgs commonArgs)>;
void RegisterCharacterRandomizer(RandomizeCharacterWithForm randomize);
/// Empty when none is registered.
const RandomizeCharacterWithForm& CharacterRandomizer();

} // namespace dv::game
