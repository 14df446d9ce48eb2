// Dirt that a sponge rubs away, and the controller's record of the spots.

#include "core/json/json.h"
#include "engine/render/sprite_renderer.h"
#include "game/dirt/dirt.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

class DirtTest : public test::LocationTest {
protected:
    static constexpr auto ROOM = R"({"Mud": {"extends": "dirt/dirt", "position": [1, -3]},
                                     "Controller": {"extends": "dirt/dirt_controller"}})";

    DirtInit& mud() const { return dynamic_cast<DirtInit&>(object("Mud")); }
    float alpha() const {
        return object("Mud").sceneObject().find("Picture")->component<engine::SpriteRenderer>()->color().a;
    }
    void rub(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame) {
            mud().OnStayInteractionZone({}, {});
        }
    }
    bool isSavedDirty() const { return SaveDataConverter::WriteJson(*mud().CreateSaveData()).at("state").asBool(); }
};

TEST_F(DirtTest, ASavedSmudgeFadesWhileRubbedAndVanishesForGoodBelowTheThreshold) {
    open(ROOM);
    EXPECT_EQ(alpha(), 0) << "Clean, it is not seen.";
    EXPECT_FALSE(isSavedDirty());
    mud().SetStateFromSave(true);
    EXPECT_EQ(alpha(), 1);
    rub(1);
    EXPECT_NEAR(alpha(), 0.5f, 0.01f);
    EXPECT_TRUE(isSavedDirty());
    save();
    rub(0.32f);
    EXPECT_EQ(alpha(), 0);
    EXPECT_FALSE(mud().isDirtEnabled());
    EXPECT_FALSE(isSavedDirty());
    rub(1);
    EXPECT_EQ(mud().currentDirtProgress(), 0) << "Rubbing a clean spot does nothing.";
}

TEST_F(DirtTest, HalfRubbedMudComesBackWholeAndCleanMudStaysClean) {
    open(ROOM);
    mud().SetStateFromSave(true);
    rub(0.5f);
    reopen();
    EXPECT_EQ(alpha(), 1) << "Any mud that is left is whole again.";
    EXPECT_EQ(mud().currentDirtProgress(), 1);
    rub(2);
    reopen();
    EXPECT_EQ(alpha(), 0);
    EXPECT_FALSE(mud().isDirtEnabled());
}

TEST_F(DirtTest, AFingerWithTheSpongeRubsIt) {
    open(ROOM);
    mud().SetStateFromSave(true);
    spawn("kitchen/sponge", {-2, 0});
    player.down(0, std::string("sponge"));
    step(15);
    // The sponge rides above the finger.
    player.move(0, screen(mud().position2D() - Vector2(0, 0.45f)));
    ASSERT_TRUE(stepUntil([&] { return !mud().activeDraggables().value().empty(); }, 60))
        << "The sponge is in its zone.";
    for (int wiggle = 0; wiggle < 150 && mud().isDirtEnabled(); ++wiggle) {
        player.move(0, screen(mud().position2D() + Vector2(wiggle % 2 ? 0.1f : 0, -0.45f)));
        step();
    }
    player.up(0);
    EXPECT_FALSE(mud().isDirtEnabled());
    EXPECT_EQ(alpha(), 0);
}

TEST_F(DirtTest, TheControllerKeepsItsSpotsAndBothRecordsNeedAllTheirKeys) {
    open(ROOM);
    const Json record = Json::parse(
        R"({"t":22,"drt":{"0":{"t":1,"v":"Mud"},"3":{"t":0,"v":"dirt/dirt%other"}},"loc":{"t":0,"id":"Controller"}})");
    const SaveDataPtr read = SaveDataConverter::ReadFromJObject(record);
    EXPECT_EQ(SaveDataConverter::WriteJson(*read), record);
    EXPECT_EQ(read->GetReferencedObjectIds().size(), 3);
    auto& controller = dynamic_cast<DirtControllerInit&>(object("Controller"));
    controller.SetStateFromSave(std::static_pointer_cast<const DirtControllerSaveData>(read)->spawnedDirtIndexes);
    reopen();
    auto& again = dynamic_cast<DirtControllerInit&>(object("Controller"));
    EXPECT_EQ(again.spawnedDirtIndexes(), (std::set<int>{0, 3}));
    EXPECT_EQ(SaveDataConverter::WriteJson(*again.CreateSaveData()), record);

    EXPECT_THROW(SaveDataConverter::ReadFromJObject(Json::parse(R"({"t":23,"loc":{"t":0,"id":"Mud"}})")),
                 std::exception);
    EXPECT_THROW(SaveDataConverter::ReadFromJObject(Json::parse(R"({"t":22,"loc":{"t":0,"id":"Controller"}})")),
                 std::exception);
}

} // namespace
} // namespace dv::game
