/*
 * Makes the clothing types known to the type registry under fixed names, and gives the save
 * converter the function that reads a clothing item's saved data.
 */
#include "core/types/type_registry.h"
#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_item.h"
#include "game/clothing/clothing_item_save_data.h"
#include "game/clothing/clothing_support.h"

namespace dv::game {

void registerClothingTypes(TypeRegistry& types) {
    types.add<BodyPart>("BodyPart");
    types.add<ClothingSupport>("ClothingSupport");
    types.add<EquipData>("EquipData");
    // A nested type, registered under its short name without the outer one.
    types.add<EquipData::ActionsForEquippingSpecificItem>("ActionsForEquippingSpecificItem");

    types.add<ClothesSettings>("ClothesSettings");
    types.add<ClothingLibrarySingleSpineAsset>("ClothingLibrarySingleSpineAsset");
    types.add<ClothingLibrarySpineComboAsset>("ClothingLibrarySpineComboAsset");
    types.add<ClothingLibrarySpineMultiSlotAsset>("ClothingLibrarySpineMultiSlotAsset");

    // ItemVisual has a pure virtual kind(), so its five concrete kinds are registered and the base
    // is not.
    types.add<SingleSprite>("SingleSprite");
    types.add<SingleTexture>("SingleTexture");
    types.add<TwoSprites>("TwoSprites");
    types.add<TwoTextures>("TwoTextures");
    types.add<UseSpine>("UseSpine");

    types.add<SpineCharacterClothingItem>("SpineCharacterClothingItem");
    SerializedInteractableConverter::add(SerializedPropertyType::SpineClothingItem,
                                         ClothingItemSaveData::ReadFromJObject);
}

} // namespace dv::game
