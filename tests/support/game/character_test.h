#pragma once

#include "engine/assets/asset_catalogue.h"
#include "game/characters/character.h"
#include "support/game/location_test.h"

namespace dv::test {

/// A `LocationTest` with a plain doll, which keeps still so that fingers find its parts.
///
///     open();
///     spawnDoll();
///     spawn("test/rattle", {3, GROUND_Y});
///     dragToPart("rattle", "NearHand");
///     EXPECT_EQ(doll().itemsInHands().size(), 1u);
///
/// - "test/doll" is 2.3 high. Its colliders do not overlap, but for "Whole": "Hat", "Head" (its grip), "Mouth", "Top",
///   "FarHand", "NearHand" and "Lap". Its save tags are "head", "hat", "top", "far", "near" and "lap". It wears a shirt
///   that cannot be pulled off, and its lap takes the snap type `Small`.
/// - Its assets are in "test/doll/": `wardrobe/{cap, shirt, glove, gloves}`, `variables`, `colors`, and `moves`, whose
///   controller has the tracks "body", "far_hand" and "near_hand". `addFile` can replace any of them.
/// - "test/trinket" is a small toy that stays under the finger, and "test/rattle" one that can be held.
/// - "test/chair" is a scene object with a seat.
class CharacterTest : public LocationTest {
protected:
    CharacterTest();

    game::SpineCharacter& spawnDoll(float x = 0, const std::string& address = "test/doll");
    /// The first object of that name.
    game::SpineCharacter& doll(std::string_view name = "doll") const { return property<game::SpineCharacter>(name); }
    game::BodyPart& bodyPart(const std::string& saveTag) const;
    /// Where that child of the doll is in the world.
    Vector2 place(std::string_view part) const;

    /// Picks the object up with finger 0 and carries it there. The finger stays down.
    void carry(const std::string& name, Vector2 to);
    void letGo();
    void dragToPart(const std::string& name, std::string_view part);

    /// Puts a new "test/rattle" into the near hand of the character, wherever it is, and gives the rattle.
    game::InteractableObjectBaseInit& giveRattle(game::SpineCharacter& character);
    /// Puts the object far off every floor, where things wait for their place, as the drawer's dolls may.
    static void putFarOff(game::InteractableObjectBaseInit& init);
    /// Expects the one rattle to lie out of the drawer on the lower floor's ground, about at that x.
    void expectRattleOnTheGroundAt(float x) const;
    /// Puts a garment of "test/doll/wardrobe" on that body part, without any effect.
    void wear(const std::string& saveTag, const std::string& garment, int skinIndex = 0);
    /// The name of what that body part wears; empty when it is bare.
    std::string worn(const std::string& saveTag) const;
    /// The animation on that track of the doll; empty for none.
    std::string playing(int track) const;

    /// An asset of "test/doll/".
    template <class T>
    static Handle<T> dollAsset(const std::string& path) {
        return engine::assets().load<T>("test/doll/" + path);
    }
};

} // namespace dv::test
