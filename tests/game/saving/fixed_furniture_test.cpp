// Furniture that stood in a floor's template and is now spawned: a save that knew it as fixed furniture opens with it
// as the spawned piece, holding what it held, and a save that never recorded it gets the shipped one.

#include "core/json/json.h"
#include "core/text/strings.h"
#include "game/register_types.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/save_file.h"
#include "support/engine/app_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace GamePlaySaving;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

const IObjectId SOFA = SpawnableObjectId("living_room/sofa%Sofa");
const IObjectId CUSHIONS = NestedObjectId{NestedId{"Cushions"}, SpawnableInstanceId{"Sofa"}};
const IObjectId CUSHION = SpawnableObjectId("living_room/cushion_sun%cushion_sun");
const IObjectId BALL = SpawnableObjectId("playroom/ball%ball");

/// A record of `location` that holds, on a shelf, the things named by `held`, each a reference as the save writes it.
std::string record(const std::string& location, const std::string& held = "") {
    std::string quoted;
    for (const char c : held) {
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    }
    const std::string shelf = held.empty() ? "" : format(R"({{"t":12,"srf":"[{}]"}})", quoted);
    return format(R"({{"t":1,"loc":{},"pos":{{"x":1,"y":2}},"prs":[{}]}})", location, shelf);
}

SaveFile file(const std::vector<std::string>& records) {
    return SaveFile::ReadFromJsonSync(format(R"({{"saveDatas":[{}]}})", MkStr(records, ",")), "test");
}

// As shipped: the sofa stands on the floor with a cushion on it, and a ball lies about.
SaveFile shipped() {
    return file({
        record(R"({"t":1,"id":"living_room/sofa%Sofa"})"),
        record(R"({"t":2,"nid":"Cushions","sp":"Sofa"})", R"({"t":0,"v":"living_room/cushion_sun%cushion_sun"})"),
        record(R"({"t":1,"id":"living_room/cushion_sun%cushion_sun"})"),
        record(R"({"t":1,"id":"playroom/ball%ball"})"),
    });
}

std::vector<IObjectId> idsOf(const SaveFile& saved) {
    std::vector<IObjectId> ids;
    for (const SaveDataPtr& data : saved.saveDatas) {
        ids.push_back(data->GetLocation().GetObjectId());
    }
    return ids;
}

/// What the record of `id` holds.
std::vector<IObjectId> heldBy(const SaveFile& saved, const IObjectId& id) {
    for (const SaveDataPtr& data : saved.saveDatas) {
        if (data->GetLocation().GetObjectId() == id) {
            std::vector<IObjectId> held = data->GetReferencedObjectIds();
            std::erase(held, id);
            return held;
        }
    }
    throw std::runtime_error("no record of " + id.ToString());
}

class FixedFurnitureTest : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }
};

TEST_F(FixedFurnitureTest, TheFixedSofaAndItsPartsBecomeTheSpawnedOnesWhereverTheSaveNamesThem) {
    SaveFile saved = file({
        record(R"({"t":0,"id":"Ground"})", R"({"t":1,"v":"Sofa"},{"t":1,"v":"Bookcase"})"),
        record(R"({"t":0,"id":"Sofa"})"),
        record(R"({"t":0,"id":"Sofa/Cushions"})", R"({"t":0,"v":"playroom/ball%ball"})"),
        record(R"({"t":0,"id":"Bookcase"})"),
        record(R"({"t":1,"id":"playroom/ball%ball"})"),
    });
    EXPECT_THAT(MoveFixedFurnitureToSpawnedIn(saved, shipped(), false), ElementsAre("Sofa", "Sofa/Cushions"));

    // Same places, same order; only the names changed. The ball stays on the cushions and the cushion the child took
    // away does not come back: the save knew the sofa, so it gets none of the shipped records.
    EXPECT_THAT(idsOf(saved), ElementsAre(IObjectId(SceneObjectId{"Ground"}), SOFA, CUSHIONS,
                                          IObjectId(SceneObjectId{"Bookcase"}), BALL));
    EXPECT_THAT(heldBy(saved, IObjectId(SceneObjectId{"Ground"})),
                ElementsAre(SOFA, IObjectId(SceneObjectId{"Bookcase"})));
    EXPECT_THAT(heldBy(saved, CUSHIONS), ElementsAre(BALL));
}

TEST_F(FixedFurnitureTest, ASaveOfTheOldHouseThatNeverRecordedTheSofaGetsTheShippedOneAndNothingTwice) {
    // Before the floors were built of wall pieces: the sofa has no record, its cushion none either.
    SaveFile saved = file({record(R"({"t":0,"id":"Ground"})", R"({"t":0,"v":"playroom/ball%ball"})"),
                           record(R"({"t":1,"id":"playroom/ball%ball"})")});
    EXPECT_THAT(MoveFixedFurnitureToSpawnedIn(saved, shipped(), true), ElementsAre());
    EXPECT_THAT(idsOf(saved), ElementsAre(IObjectId(SceneObjectId{"Ground"}), BALL, SOFA, CUSHIONS));

    // Its cushions would hold a cushion the save has already put elsewhere: the sofa comes bare.
    saved = file({record(R"({"t":1,"id":"living_room/cushion_sun%cushion_sun"})")});
    MoveFixedFurnitureToSpawnedIn(saved, shipped(), true);
    EXPECT_THAT(idsOf(saved), ElementsAre(CUSHION, SOFA));
}

TEST_F(FixedFurnitureTest, ASaveOfTodaysHouseIsLeftAsItIs) {
    // The sofa went into the trash can, and the ball is on the floor.
    const std::vector<std::string> records{record(R"({"t":0,"id":"Ground"})", R"({"t":0,"v":"playroom/ball%ball"})"),
                                           record(R"({"t":1,"id":"playroom/ball%ball"})")};
    SaveFile saved = file(records);
    EXPECT_THAT(MoveFixedFurnitureToSpawnedIn(saved, shipped(), false), ElementsAre());
    EXPECT_EQ(saved.WriteToJsonString(false), file(records).WriteToJsonString(false));

    // And a sofa spawned already is never renamed onto, though an old record of it lingers.
    saved = file({record(R"({"t":1,"id":"living_room/sofa%Sofa"})"), record(R"({"t":0,"id":"Sofa"})")});
    EXPECT_THAT(MoveFixedFurnitureToSpawnedIn(saved, shipped(), false), ElementsAre());
    EXPECT_THAT(idsOf(saved), UnorderedElementsAre(SOFA, IObjectId(SceneObjectId{"Sofa"})));
}

const IObjectId BOAT = SpawnableObjectId("home/picture_boat%BoatPicture");
const IObjectId RUG = SpawnableObjectId("bedroom/rug_lilac%BedroomRug");
const IObjectId SWITCH = SpawnableObjectId("room_editor/parts/room_switch%switch");

/// A straight wall at `x`, `width` wide, with the things named by `hung` hanging on it.
std::string wall(const std::string& id, float x, float width, const std::string& hung = "") {
    std::string quoted;
    for (const char c : hung) {
        quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    }
    const std::string holder = hung.empty() ? "" : format(R"(,{{"t":3,"snp":"[{}]"}})", quoted);
    return format(R"({{"t":1,"loc":{{"t":1,"id":"{}"}},"pos":{{"x":{},"y":3.6}},)"
                  R"("prs":[{{"t":30,"w":{},"h":5.4,"b":-1,"e":true,"ed":false}}{}]}})",
                  id, x, width, holder);
}

/// The ground floor, built of the walls named by `walls`.
std::string groundFloor(const std::vector<std::string>& walls) {
    std::string held;
    for (const std::string& id : walls) {
        held += format(R"({}{{\"t\":0,\"v\":\"{}\"}})", held.empty() ? "" : ",", id);
    }
    return format(R"({{"t":1,"loc":{{"t":0,"id":"GroundFloorWalls"}},"pos":{{"x":0,"y":0}},"prs":[{{"t":32,)"
                  R"("x":-14.0,"clx":-15.0,"crx":15.0,"sh":{{"snp":"[{}]"}},"fp":[],"bfv1":-5.0,"bfv2":5.0}}]}})",
                  held);
}

std::string placed(const std::string& location, float x, float y) {
    return format(R"({{"t":1,"loc":{},"pos":{{"x":{},"y":{}}},"prs":[]}})", location, x, y);
}

// As shipped: the boat hangs on the living room's wall, 4.5 left of its middle, and the bedroom's rug lies upstairs.
SaveFile shippedWallThings() {
    return file({
        groundFloor({"home/walls/kitchen%kitchen", "home/walls/living_room%living-room"}),
        wall("home/walls/kitchen%kitchen", -8.05f, 11.7f),
        placed(R"({"t":1,"id":"home/picture_boat%BoatPicture"})", -4.5f, -1.65f),
        wall("home/walls/living_room%living-room", 8.05f, 11.7f, R"({"t":0,"v":"home/picture_boat%BoatPicture"})"),
        placed(R"({"t":1,"id":"bedroom/rug_lilac%BedroomRug"})", -10.8f, 4.85f),
    });
}

Vector2 placeOf(const SaveFile& saved, const IObjectId& id) {
    for (const SaveDataPtr& data : saved.saveDatas) {
        if (data->GetLocation().GetObjectId() == id) {
            Json json = Json::object();
            data->WriteToJObject(json);
            return {json.at("pos").at("x").asFloat(), json.at("pos").at("y").asFloat()};
        }
    }
    throw std::runtime_error("no record of " + id.ToString());
}

TEST_F(FixedFurnitureTest, APictureThatHungFixedHangsOnTheWallAtItsPlaceAndARugLiesWhereHomeShipsIt) {
    // The old records give their places on their floors: the boat's on the ground floor, the rug's on the first.
    const std::vector<std::string> old{
        placed(R"({"t":0,"id":"BoatPicture"})", 3.55f, 1.95f),
        placed(R"({"t":0,"id":"BedroomRug"})", -10.8f, -2.95f),
    };
    struct Case {
        const char* name;
        std::vector<std::string> walls;
        std::string livingRoom;
        std::vector<IObjectId> hung;
        Vector2 onTheWall;
    };
    const IObjectId livingRoom = SpawnableObjectId("home/walls/living_room%living-room");
    const IObjectId preset = SpawnableObjectId("home/walls/living_room%spId-2");
    const std::vector<Case> cases{
        // A switch that a child hung on the wall stays, and the boat comes after it.
        {"walls as shipped",
         {groundFloor({"home/walls/kitchen%kitchen", "home/walls/living_room%living-room"}),
          wall("home/walls/kitchen%kitchen", -8.05f, 11.7f),
          wall("home/walls/living_room%living-room", 8.05f, 11.7f,
               R"({"t":0,"v":"room_editor/parts/room_switch%switch"})")},
         "living-room",
         {SWITCH, BOAT},
         {-4.5f, -1.65f}},
        // A preset's walls have ids of their own, and stand a little apart: the boat keeps its place in the room.
        {"walls of a preset",
         {groundFloor({"home/walls/kitchen%spId-0", "home/walls/living_room%spId-2"}),
          wall("home/walls/kitchen%spId-0", -8.1f, 11.8f), wall("home/walls/living_room%spId-2", 8.1f, 11.8f)},
         "spId-2",
         {BOAT},
         {-4.55f, -1.65f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> records = test.walls;
        records.insert(records.end(), old.begin(), old.end());
        SaveFile saved = file(records);
        EXPECT_THAT(MoveFixedFurnitureToSpawnedIn(saved, shippedWallThings(), false),
                    UnorderedElementsAre("BoatPicture", "BedroomRug"));
        const IObjectId wallId = test.livingRoom == "spId-2" ? preset : livingRoom;
        EXPECT_EQ(heldBy(saved, wallId), test.hung);
        const Vector2 boat = placeOf(saved, BOAT);
        EXPECT_NEAR(boat.x, test.onTheWall.x, 1e-4f);
        EXPECT_NEAR(boat.y, test.onTheWall.y, 1e-4f);
        EXPECT_NEAR(placeOf(saved, RUG).y, 4.85f, 1e-4f);
        for (const IObjectId& id : idsOf(saved)) {
            EXPECT_FALSE(id.as<SceneObjectId>() && id.as<SceneObjectId>()->v != "GroundFloorWalls") << id.ToString();
        }
        // Opened again, the save is left as it is: nothing twice.
        const std::string once = saved.WriteToJsonString(false);
        EXPECT_THAT(MoveFixedFurnitureToSpawnedIn(saved, shippedWallThings(), false), ElementsAre());
        EXPECT_EQ(saved.WriteToJsonString(false), once);
    }
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

const IObjectId MACHINE_PIECE = SpawnableObjectId("laundry/washing_machine%WashingMachine");
const IObjectId MACHINE = NestedObjectId{NestedId{"Machine"}, SpawnableInstanceId{"WashingMachine"}};
const IObjectId TRACK = SpawnableObjectId("snail_race/track%SnailTrack");
const IObjectId SAFE = SpawnableObjectId("keypads/safe%Safe");
const IObjectId CABINET = SpawnableObjectId("locks/cabinet%TreasureCabinet");
const IObjectId FRAME = SpawnableObjectId("timed_toggle/photo_frame%PhotoFrame");
const IObjectId SOCK = SpawnableObjectId("laundry/sock%dirty_sock");
const IObjectId GROUND = SceneObjectId{"Ground"};

Json jsonOf(const SaveFile& saved, const IObjectId& id) {
    for (const SaveDataPtr& data : saved.saveDatas) {
        if (data->GetLocation().GetObjectId() == id) {
            return SaveDataConverter::WriteJson(*data);
        }
    }
    throw std::runtime_error("no record of " + id.ToString());
}

// As shipped: the machine's cabinet and the snail race stand on the floor where Home has them, and the photo frame and
// the treasure cabinet hang on the living room's wall.
SaveFile shippedLastPieces() {
    return file({
        groundFloor({"home/walls/kitchen%kitchen", "home/walls/living_room%living-room"}),
        wall("home/walls/kitchen%kitchen", -8.05f, 11.7f),
        placed(R"({"t":1,"id":"timed_toggle/photo_frame%PhotoFrame"})", -3.1f, -1.5f),
        R"({"t":14,"loc":{"t":1,"id":"locks/cabinet%TreasureCabinet"},"pos":{"x":-4.5,"y":-2.8},"drs":[false,false]})",
        wall("home/walls/living_room%living-room", 8.05f, 11.7f,
             R"({"t":0,"v":"timed_toggle/photo_frame%PhotoFrame"},{"t":0,"v":"locks/cabinet%TreasureCabinet"})"),
        placed(R"({"t":1,"id":"laundry/washing_machine%WashingMachine"})", 1.95f, 5.7f),
        R"({"t":100,"loc":{"t":1,"id":"snail_race/track%SnailTrack"},"pos":{"x":9.4,"y":12.3}})",
        placed(R"({"t":1,"id":"keypads/safe%Safe"})", -9.15f, 12.3f),
    });
}

TEST_F(FixedFurnitureTest, YesterdaysFixedMachineRaceSafeAndCabinetOpenMovableWithAllTheyHadAndTheFrameComesHung) {
    // A save of yesterday's Home: its walls are built of pieces already, with no photo frame on them. The machine is
    // open with a sock in it, the treasure cabinet's doors are open, and the safe stands where the child left it.
    SaveFile saved = file({
        groundFloor({"home/walls/kitchen%kitchen", "home/walls/living_room%living-room"}),
        wall("home/walls/kitchen%kitchen", -8.05f, 11.7f),
        wall("home/walls/living_room%living-room", 8.05f, 11.7f),
        record(R"({"t":0,"id":"Ground"})",
               R"({"t":1,"v":"WashingMachine"},{"t":1,"v":"SnailTrack"},{"t":1,"v":"Safe"})"),
        R"({"t":3,"door":true,"loc":{"t":0,"id":"WashingMachine"},"snap":{"t":3,"snp":"[{\"t\":0,\"v\":\"laundry/sock%dirty_sock\"}]"}})",
        record(R"({"t":1,"id":"laundry/sock%dirty_sock"})"),
        R"({"t":100,"loc":{"t":0,"id":"SnailTrack"}})",
        placed(R"({"t":0,"id":"Safe"})", 4.f, 0.5f),
        R"({"t":14,"loc":{"t":0,"id":"TreasureCabinet"},"pos":{"x":3.55,"y":0.8},"drs":[true,true]})",
    });
    EXPECT_THAT(MoveFixedFurnitureToSpawnedIn(saved, shippedLastPieces(), false),
                UnorderedElementsAre("WashingMachine", "SnailTrack", "Safe", "TreasureCabinet"));

    // The machine's record is its part's, still open on the sock; the piece comes as shipped and lands where Home has
    // it, as does the race, whose record kept no place. The safe keeps its place on the floor.
    const Json machine = jsonOf(saved, MACHINE);
    EXPECT_TRUE(machine.at("door").asBool());
    EXPECT_THAT(heldBy(saved, MACHINE), ElementsAre(SOCK));
    EXPECT_NEAR(jsonOf(saved, MACHINE_PIECE).at("pos").at("x").asFloat(), 1.95f, 1e-4f);
    EXPECT_NEAR(jsonOf(saved, TRACK).at("pos").at("y").asFloat(), 12.3f, 1e-4f);
    EXPECT_THAT(heldBy(saved, GROUND), ElementsAre(SAFE));
    EXPECT_NEAR(jsonOf(saved, SAFE).at("pos").at("x").asFloat(), 4.f, 1e-4f);

    // Both hang on the living room's wall at their places there, and the cabinet's doors are still open.
    const IObjectId livingRoom = SpawnableObjectId("home/walls/living_room%living-room");
    EXPECT_THAT(heldBy(saved, livingRoom), UnorderedElementsAre(CABINET, FRAME));
    const Json cabinet = jsonOf(saved, CABINET);
    EXPECT_EQ(cabinet.at("drs").write(), "[true,true]");
    EXPECT_NEAR(cabinet.at("pos").at("x").asFloat(), -4.5f, 1e-4f);
    EXPECT_NEAR(jsonOf(saved, FRAME).at("pos").at("x").asFloat(), -3.1f, 1e-4f);
    for (const IObjectId& id : idsOf(saved)) {
        EXPECT_FALSE(id.as<SceneObjectId>() && id != GROUND && id.as<SceneObjectId>()->v != "GroundFloorWalls")
            << id.ToString();
    }

    // Opened again, the save is left as it is.
    const std::string once = saved.WriteToJsonString(false);
    EXPECT_THAT(MoveFixedFurnitureToSpawnedIn(saved, shippedLastPieces(), false), ElementsAre());
    EXPECT_EQ(saved.WriteToJsonString(false), once);
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

const IObjectId BIN = SpawnableObjectId("home/movable/bin%KitchenBin");
const IObjectId BOOK = SpawnableObjectId("books/picture_book%PictureBook");
const IObjectId TOMATO = SpawnableObjectId("food/tomato%tomato");
const IObjectId KITCHEN_GROUND = SceneObjectId{"GroundFloorGround"};
const IObjectId BEDROOM_GROUND = SceneObjectId{"FirstFloorGround"};

TEST_F(FixedFurnitureTest, YesterdaysFixedBinAndPictureBookOpenMovableWithTheTomatoInTheBinAndTheBookAtItsPage) {
    // As the game saved them while both stood fixed: a tomato has gone into the bin, the book lies open at its last
    // page, and each stands on its floor's ground, which gives their places.
    SaveFile saved = file({
        R"({"t":1,"loc":{"t":0,"id":"GroundFloorGround"},"pos":{"x":0.0,"y":-2.7},"prs":[{"t":12,"srf":"[{\"t\":0,\"v\":\"kitchen/munch%munch\"},{\"t\":1,\"v\":\"KitchenBin\"}]"}]})",
        R"({"t":1,"loc":{"t":0,"id":"KitchenBin"},"pos":{"x":-5.75,"y":-0.29999995},"prs":[{"t":13,"bfr":"[{\"t\":0,\"v\":\"food/tomato%tomato\"}]"}]})",
        R"({"t":1,"loc":{"t":1,"id":"food/tomato%tomato"},"pos":{"x":0.0,"y":0.0},"prs":[{"t":24,"f":false},{"t":3,"snp":"[]"},{"t":17},{"t":20}]})",
        R"({"t":1,"loc":{"t":0,"id":"FirstFloorGround"},"pos":{"x":0.0,"y":-2.7},"prs":[{"t":12,"srf":"[{\"t\":1,\"v\":\"PictureBook\"}]"}]})",
        R"({"t":1,"loc":{"t":0,"id":"PictureBook"},"pos":{"x":-1.95,"y":-0.60000014},"prs":[{"t":10,"i":2}]})",
    });
    const SaveFile shipped = file({
        placed(R"({"t":1,"id":"home/movable/bin%KitchenBin"})", -5.75f, -3.f),
        placed(R"({"t":1,"id":"books/picture_book%PictureBook"})", -1.95f, 4.5f),
    });
    EXPECT_THAT(MoveFixedFurnitureToSpawnedIn(saved, shipped, false),
                UnorderedElementsAre("KitchenBin", "PictureBook"));

    // Each is the spawned piece now, on the ground that held it and at its place there, with all it had.
    EXPECT_THAT(heldBy(saved, KITCHEN_GROUND), ElementsAre(SpawnableObjectId("kitchen/munch%munch"), BIN));
    EXPECT_THAT(heldBy(saved, BIN), ElementsAre(TOMATO));
    EXPECT_NEAR(jsonOf(saved, BIN).at("pos").at("y").asFloat(), -0.3f, 1e-4f);
    EXPECT_THAT(heldBy(saved, BEDROOM_GROUND), ElementsAre(BOOK));
    const Json book = jsonOf(saved, BOOK);
    EXPECT_EQ(book.at("prs").write(), R"([{"t":10,"i":2}])");
    EXPECT_NEAR(book.at("pos").at("x").asFloat(), -1.95f, 1e-4f);
    EXPECT_NEAR(book.at("pos").at("y").asFloat(), -0.6f, 1e-4f);
    EXPECT_THAT(idsOf(saved), ElementsAre(KITCHEN_GROUND, BIN, TOMATO, BEDROOM_GROUND, BOOK)) << "and nothing twice";

    // Opened again, the save is left as it is.
    const std::string once = saved.WriteToJsonString(false);
    EXPECT_THAT(MoveFixedFurnitureToSpawnedIn(saved, shipped, false), ElementsAre());
    EXPECT_EQ(saved.WriteToJsonString(false), once);
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

// A swing let go away from every wall was laid on the floor, which cannot keep it: the save that lists it there hangs
// it back on the wall that spans its shipped place, and leaves a swing on a wall, or a picture on the floor, alone. So
// is one that hangs on nothing, once its wall was taken away.
TEST_F(FixedFurnitureTest, ASwingThatASaveLaysOnTheFloorHangsOnItsWallAgain) {
    const IObjectId swing = SpawnableObjectId("playroom/swing%Swing");
    const std::string swingRef = R"({"t":0,"v":"playroom/swing%Swing"})";
    const std::string boatRef = R"({"t":0,"v":"home/picture_boat%BoatPicture"})";
    const auto ground = [](const std::string& lying) { return record(R"({"t":0,"id":"GroundFloorGround"})", lying); };
    const auto house = [&](const std::string& onTheWall, const std::string& onTheFloor) {
        return file({
            groundFloor({"home/walls/kitchen%kitchen", "home/walls/living_room%living-room"}),
            wall("home/walls/kitchen%kitchen", -8.05f, 11.7f),
            wall("home/walls/living_room%living-room", 8.05f, 11.7f, onTheWall),
            placed(R"({"t":1,"id":"playroom/swing%Swing"})", 6.f, -0.6f),
            placed(R"({"t":1,"id":"home/picture_boat%BoatPicture"})", 2.f, -2.9f),
            ground(onTheFloor),
        });
    };
    const SaveFile shipped = house(swingRef, boatRef);

    SaveFile saved = house("", swingRef + "," + boatRef);
    EXPECT_THAT(HangWallGroupsLeftOnSurfaces(saved, shipped), ElementsAre("playroom/swing%Swing"));
    const IObjectId livingRoom = SpawnableObjectId("home/walls/living_room%living-room");
    EXPECT_THAT(heldBy(saved, livingRoom), ElementsAre(swing));
    EXPECT_THAT(heldBy(saved, SceneObjectId{"GroundFloorGround"}), ElementsAre(BOAT));
    // Shipped 6 right of the wall's middle, at 8.05, on a save whose wall stands there too.
    EXPECT_NEAR(placeOf(saved, swing).x, 6.f, 1e-4f);
    EXPECT_NEAR(placeOf(saved, swing).y, -0.6f, 1e-4f);

    // Hung already, it stays as it is.
    const std::string once = saved.WriteToJsonString(false);
    EXPECT_THAT(HangWallGroupsLeftOnSurfaces(saved, shipped), ElementsAre());
    EXPECT_EQ(saved.WriteToJsonString(false), once);

    // Its wall was taken away in the room editor, and nothing holds it: it hangs on the wall that is left, within that
    // wall's width, at its shipped height.
    SaveFile loose = file({
        groundFloor({"home/walls/kitchen%kitchen"}),
        wall("home/walls/kitchen%kitchen", -8.05f, 11.7f),
        placed(R"({"t":1,"id":"playroom/swing%Swing"})", 6.f, 2.5f),
        placed(R"({"t":1,"id":"home/picture_boat%BoatPicture"})", 2.f, -2.9f),
        ground(boatRef),
    });
    EXPECT_THAT(HangWallGroupsLeftOnSurfaces(loose, shipped), ElementsAre("playroom/swing%Swing"));
    EXPECT_THAT(heldBy(loose, SpawnableObjectId("home/walls/kitchen%kitchen")), ElementsAre(swing));
    EXPECT_NEAR(placeOf(loose, swing).x, 11.7f / 2, 1e-4f);
    EXPECT_NEAR(placeOf(loose, swing).y, -0.6f, 1e-4f);
}

} // namespace
} // namespace dv::game
