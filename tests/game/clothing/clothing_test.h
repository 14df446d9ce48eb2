#pragma once

#include "game/clothing/body_part.h"
#include "game/clothing/clothes_settings.h"
#include "game/clothing/clothing_item.h"
#include "game/clothing/clothing_support.h"
#include "support/game/character_test.h"

namespace dv::test {

/// The test doll, with the game's own loose garment and a few more clothes in "outfits".
class ClothingTest : public CharacterTest {
protected:
    using Item = game::SpineCharacterClothingItem;
    using Names = std::vector<std::string>;

    ClothingTest() { clothesSettingsAddress = "outfits/settings"; }

    static Handle<game::ClothingLibraryAssetSpineBase> garment(const std::string& name) {
        using Garment = game::ClothingLibraryAssetSpineBase;
        const auto own = engine::assets().load<Garment>("outfits/" + name);
        return own ? own : dollAsset<Garment>("wardrobe/" + name);
    }

    static game::PaletteChoices cloth(const std::string& entry) {
        return {{dollAsset<game::TovoAnimationColorsPalette>("colors/cloth"),
                 game::TovoAnimationColorsPaletteIndex(entry)}};
    }

    /// Puts a loose garment on the floor.
    Item& lay(const std::string& name, float x, const std::string& color = "sky") {
        const auto init =
            game::ClothingSupport::CreateClothingItem(commonArgs(), game::SortingPosition({x, GROUND_Y + 0.5f}, {}),
                                                      {garment(name), cloth(color)}, {.randomOffsetX = 0});
        settle();
        return *init->GetProperty<Item>();
    }

    /// The loose garments of that name, or all.
    std::vector<Handle<Item>> items(const std::string& name = "") const;
    /// Their names, sorted.
    Names loose() const;

    /// Carries it with finger 0, which stays down.
    void carryItem(Item& item, Vector2 to) { carryFrom(item.GetInit().position2D(), to); }
    void carryFrom(Vector2 from, Vector2 to);
    void dress(Item& item, std::string_view part) {
        carryItem(item, place(part));
        letGo();
    }
};

} // namespace dv::test
