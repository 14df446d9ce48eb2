/*
 * Adds the character selection types to the registry that the caller passes in, each under a
 * string equal to its class name. The string is separate from the C++ name, so renaming a class
 * leaves its registered name unchanged.
 */
#include "core/types/type_registry.h"
#include "game/drawer/character_selection.h"

namespace dv::game {

void registerDrawerTypes(TypeRegistry& types) {
    types.add<CharacterSelection>("CharacterSelection");
    types.add<CharacterSelectionButton>("CharacterSelectionButton");
    types.add<CharacterSelectionSettings>("CharacterSelectionSettings");
    types.add<CharacterSelectionSurfaceCollider>("CharacterSelectionSurfaceCollider");
    types.add<CharacterSelectionTriggers>("CharacterSelectionTriggers");
    types.add<CharacterSelectionWorldCanvasPart>("CharacterSelectionWorldCanvasPart");
    types.add<EnterCharacterEditorButtonUI>("EnterCharacterEditorButtonUI");
    types.add<CharacterSelectionLimitedCharactersEditorUI>("CharacterSelectionLimitedCharactersEditorUI");
}

} // namespace dv::game
