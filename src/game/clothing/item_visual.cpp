/*
 * Declares which fields of a garment's resting look can be authored and which values they may
 * hold. Each concrete kind first takes over the scales and the collider offset through type.base,
 * then adds its own pictures. The material override and the palette are stored in ItemVisual, but
 * a kind offers them for authoring only by listing them here.
 */
#include "game/clothing/item_visual.h"

#include "core/types/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/figures/skin_assets.h"
#include "game/figures/textures_provider.h"

namespace dv::game {

void ItemVisual::describe(TypeBuilder<ItemVisual>& type) {
    // The picture's own scale must not be 0, while the three scales relative to it may be 0 but
    // not negative.
    type.field("_scale", &ItemVisual::_scale).nonZero();
    type.field("_colliderScale", &ItemVisual::_colliderScale).nonNegative();
    type.field("_sortingDataScale", &ItemVisual::_sortingDataScale).nonNegative();
    type.field("_visualBoundsScale", &ItemVisual::_visualBoundsScale).nonNegative();
    type.field("_colliderOffset", &ItemVisual::_colliderOffset);
}

void SingleSprite::describe(TypeBuilder<SingleSprite>& type) {
    type.base<ItemVisual>();
    type.field("_sprite", &SingleSprite::_sprite).notNull();
    type.field("_materialOverride", &SingleSprite::_materialOverride);
}

void TwoSprites::describe(TypeBuilder<TwoSprites>& type) {
    type.base<ItemVisual>();
    type.field("_left", &TwoSprites::_left).notNull();
    // May stay empty: sprites() then returns the left sprite in both places.
    type.field("_right", &TwoSprites::_right);
    type.field("_materialOverride", &TwoSprites::_materialOverride);
    type.field("_maybePalette", &TwoSprites::_maybePalette);
}

void UseSpine::describe(TypeBuilder<UseSpine>& type) {
    type.base<ItemVisual>();
    type.field("_additionalSkinAssets", &UseSpine::_additionalSkinAssets);
}

void SingleTexture::describe(TypeBuilder<SingleTexture>& type) {
    type.base<ItemVisual>();
    type.field("_texture", &SingleTexture::_texture).notNull();
    type.field("_materialOverride", &SingleTexture::_materialOverride);
    type.field("_maybePalette", &SingleTexture::_maybePalette);
}

void TwoTextures::describe(TypeBuilder<TwoTextures>& type) {
    type.base<ItemVisual>();
    type.field("_left", &TwoTextures::_left).notNull();
    // Optional like the right sprite above, since textures() falls back to the left one.
    type.field("_right", &TwoTextures::_right);
    type.field("_materialOverride", &TwoTextures::_materialOverride);
    type.field("_maybePalette", &TwoTextures::_maybePalette);
}

} // namespace dv::game
