#pragma once

#include "core/collections/ordered_map.h"
#include "game/clothing/palette_choices.h"
#include "game/saving/property_save_data.h"

namespace dv::game {

/// The record of a loose garment. All else about it follows from these two.
class ClothingItemSaveData final : public ISerializedInteractableSaveData {
public:
    static PropertySaveDataPtr ReadFromJObject(const Json& obj);

    /// "p": the id of the chosen entry, by the address of each palette.
    OrderedMap<std::string, std::string> palettes;
    /// "a": the garment's address; None for an item that never got one.
    Option<std::string> asset;

    SerializedPropertyType GetDataType() const override { return SerializedPropertyType::SpineClothingItem; }
    void WriteToJObject(Json& obj) const override;
    void restore(const PropertyRestore& restore) const override;
};

/// The palettes of a record, by their addresses, with their chosen entries. One that does not exist is logged and left
/// out.
PaletteChoices LoadPaletteChoices(const OrderedMap<std::string, std::string>& palettes, const IBundleCache& cache);

} // namespace dv::game
