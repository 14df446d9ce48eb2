/*
 * Registers the menu request's fields by name, marking both ids as non-empty.
 */
#include "game/location/game_scene_args.h"

#include "core/types/type_builder.h"

namespace dv::game {

void OpenEmotionMenuAndSetCategory::describe(TypeBuilder<OpenEmotionMenuAndSetCategory>& type) {
    type.field("_emotionSetGuid", &OpenEmotionMenuAndSetCategory::emotionSetGuid).nonEmpty();
    type.field("_characterId", &OpenEmotionMenuAndSetCategory::characterId).nonEmpty();
    // No constraint here, since the Option may be None when no object is required.
    type.field("_needsTobeSnappedTo", &OpenEmotionMenuAndSetCategory::needsTobeSnappedTo);
}

} // namespace dv::game
