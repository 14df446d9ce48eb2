#pragma once

// What a character's record and its editor's forms hold of a character without the character itself: its variables and
// shared colours, the baby that it carries, and the reference to a character's template.

#include "game/characters/forward.h"
#include "game/figures/names.h"
#include "game/figures/palettes.h"
#include "game/objects/references.h"

namespace dv::game {

using SpineCharacterAddressableRef = PropertyBundleAssetRef<SpineCharacter>;

/// The baby that a character carries; null when there is none.
using Baby = std::shared_ptr<const BabySaveDataResolved>;

/// A character's variables and shared colours.
struct CharacterVariables {
    OrderedMap<Handle<TovoSpineEnumTypeAsset>, Handle<TovoSpineEnumCaseAsset>> enums;
    PaletteChoices sharedPalettes;
    OrderedMap<Handle<TovoSpineBoolAsset>, bool> bools;
    OrderedMap<TovoSpineFloat, float> floats;
};

} // namespace dv::game
