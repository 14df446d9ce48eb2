// Dirt that a sponge rubs away, and the controller's record of the spots.

#include "core/json/json.h"
#include "engine/render/sprite_renderer.h"
#include "game/dirt/dirt.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

class DirtTest : public test::LocationTest {
protected:
    static constexpr auto ROOM = R"({"Mud": {"extends": "dirt/dirt", "position": [1, -3]},
                                     "Controller": {"extends": "dirt/dirt_controller"}})";

    // Looks the mud up anew on each call, so it can be used again after a reopen. The cast throws
    // if the object is of another type.
    DirtInit& mud() const { return dynamic_cast<DirtInit&>(object("Mud")); }
    float alpha() const {
        return object("Mud").sceneObject().find("Picture")->component<engine::SpriteRenderer>()->color().a;
    }
    // Stands in for a sponge in the mud's zone: one call for each frame at 60 a second, rounded to
    // the nearest, so 0.32 seconds makes 19 calls. No frame of the game is stepped.
    void rub(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame) {
            mud().OnStayInteractionZone({}, {});
        }
    }
    // Reads the flag from the written record, so it covers what a save would hold. That flag is a
    // plain yes or no and does not tell how far the rubbing has come.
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
    // The 60 calls above took away half, or 1/120 each, so 19 more would leave about 0.34. The mud
    // is gone instead: the threshold lies between that and the 0.5 that still counted as dirty.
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
    // Thirty calls bring it to about 0.75, but the record holds only that it is dirty.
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
    // The finger shifts 0.1 to the side and back on alternate frames. The limit of 150 frames, 2.5
    // seconds at 60 a second, is more than the 2 that whole mud needs, and ends the loop if the
    // rubbing has no effect.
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
    // The two spots and the controller's own location make three.
    EXPECT_EQ(read->GetReferencedObjectIds().size(), 3);
    auto& controller = dynamic_cast<DirtControllerInit&>(object("Controller"));
    // The cast is unchecked and relies on type 22 being read as a controller's record. Indexes 0
    // and 3 leave a gap, so any renumbering on the way would show.
    controller.SetStateFromSave(std::static_pointer_cast<const DirtControllerSaveData>(read)->spawnedDirtIndexes);
    reopen();
    auto& again = dynamic_cast<DirtControllerInit&>(object("Controller"));
    EXPECT_EQ(again.spawnedDirtIndexes(), (std::set<int>{0, 3}));
    // It lies on the ground, and so keeps its place there too.
    const Json written = SaveDataConverter::WriteJson(*again.CreateSaveData());
    EXPECT_EQ(written.at("drt"), record.at("drt"));
    EXPECT_EQ(written.at("loc"), record.at("loc"));

    // A spot without "state" and a controller without "drt" are both refused rather than filled in
    // with a default.
    EXPECT_THROW(SaveDataConverter::ReadFromJObject(Json::parse(R"({"t":23,"loc":{"t":0,"id":"Mud"}})")),
                 std::exception);
    EXPECT_THROW(SaveDataConverter::ReadFromJObject(Json::parse(R"({"t":22,"loc":{"t":0,"id":"Controller"}})")),
                 std::exception);
}

TEST_F(DirtTest, MudAndItsControllerCarriedOffOnWhatTheyLieOnAreLoadedWhereTheyWereCarried) {
    // A floor area of the room editor carries what stands on it when the walls are moved; a table does the same here.
    open(R"({"Table": {"extends": "test/table", "position": [1, -3]},
             "Mud": {"extends": "dirt/dirt", "position": [0.8, -2],
                     "InteractableObjectHolder": {"overrideSurfaceToSnapTo": "../Table/Top"}},
             "Controller": {"extends": "dirt/dirt_controller", "position": [1.4, -2],
                            "InteractableObjectHolder": {"overrideSurfaceToSnapTo": "../Table/Top"}}})");
    // Compares the surface's owner by address, so lying on some other surface does not count.
    const auto onTheTable = [&](std::string_view name) {
        const auto surface = object(name).IsSnappedToSurface();
        return surface && &surface->GetInit() == &object("Table");
    };
    ASSERT_TRUE(onTheTable("Mud"));
    ASSERT_TRUE(onTheTable("Controller"));
    object("Table").transform().setPosition(object("Table").position3D() + Vector3(2.5f, 0, 0));
    // Taken after the move, which brings the mud from 0.8 to 3.3 along with the table. The check
    // on 3.3 makes sure that the reopened room is compared with the carried place and not the
    // authored one.
    const Vector2 mudAt = object("Mud").position2D();
    const Vector2 controllerAt = object("Controller").position2D();
    ASSERT_NEAR(mudAt.x, 3.3f, 0.01f);
    reopen();
    EXPECT_NEAR(glm::distance(object("Table").position2D(), Vector2(3.5f, -3)), 0, 0.01f);
    EXPECT_NEAR(glm::distance(object("Mud").position2D(), mudAt), 0, 0.01f);
    EXPECT_NEAR(glm::distance(object("Controller").position2D(), controllerAt), 0, 0.01f);
    EXPECT_TRUE(object("Mud").IsSnappedToSurface());

    // What lies on nothing keeps no place, and stays where it is authored.
    const Json record = SaveDataConverter::WriteJson(*mud().CreateSaveData());
    EXPECT_TRUE(record.find("pos") != nullptr);
    // Unlike "state", "pos" may be missing: such a record is read, and gains no place when it is
    // written again.
    const Json unplaced = Json::parse(R"({"t":23,"state":true,"loc":{"t":0,"id":"Mud"}})");
    EXPECT_EQ(SaveDataConverter::WriteJson(*SaveDataConverter::ReadFromJObject(unplaced)), unplaced);
}

} // namespace
} // namespace dv::game
