/*
 * Adds `SpriteRendererWithPalette` to the type registry under the name that matches its class.
 */
#include "core/types/type_registry.h"
#include "game/palette_sprites/sprite_renderer_with_palette.h"

namespace dv::game {

void registerPaletteSpriteTypes(TypeRegistry& types) {
    types.add<SpriteRendererWithPalette>("SpriteRendererWithPalette");
}

} // namespace dv::game
