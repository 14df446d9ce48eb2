#pragma once

// Putting a loose garment on a character. Whatever has to make way for it drops to the floor, and the item is used up.
// `SpineCharacter` has the operations that decide whether, and where, a garment goes on.

#include "game/characters/forward.h"

namespace dv::game {

/// Also takes off what that slot covers, and what covers that slot.
void EquipSingleSlotClothingItem(SpineCharacter& character, ClothingSupport& clothingSupport,
                                 SpineCharacterClothingItem& clothingItem, const PostLoadInitCommonArgs& commonArgs);
void EquipMultiSlotClothingItem(SpineCharacter& character, ClothingSupport& clothingSupport, int assetIndex,
                                SpineCharacterClothingItem& clothingItem, const PostLoadInitCommonArgs& commonArgs);
/// The pieces for which the character has no slot drop as items of their own.
void EquipComboClothingItem(SpineCharacter& character, SpineCharacterClothingItem& clothingItem,
                            const PostLoadInitCommonArgs& commonArgs);

/// Lets fall what is stacked on it, and destroys it in a puff.
void CommonDestroyClothingItemMethod(SpineCharacterClothingItem& clothingItem,
                                     const PostLoadInitCommonArgs& commonArgs);

} // namespace dv::game
