// The pieces of floor before Home's rooms once all wore the oak boards of a new floor. A save from then opens with
// each room's own boards where nobody painted the floor, and with a child's paint where one did.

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

/// A floor that holds the pieces named by `pieces`, and a wall.
std::string floorRecord(const std::string& id, const std::vector<std::string>& pieces) {
    std::string held = R"({\"t\":0,\"v\":\"home/walls/kitchen%kitchen\"})";
    for (const std::string& piece : pieces) {
        held += format(R"(,{{\"t\":0,\"v\":\"{}\"}})", piece);
    }
    return format(R"({{"t":1,"loc":{{"t":0,"id":"{}"}},"pos":{{"x":0,"y":0}},"prs":[{{"t":32,"x":-14.0,"clx":-15.0,)"
                  R"("crx":15.0,"sh":{{"snp":"[{}]"}},"fp":[],"bfv1":-5.0,"bfv2":5.0}}]}})",
                  id, held);
}

/// A piece of floor at `x` wearing `paint` in `colours`, or wearing nothing that its record says.
std::string pieceRecord(const std::string& id, float x, const std::string& paint = "",
                        const std::string& colours = "") {
    const std::string worn = paint.empty()
                                 ? ""
                                 : format(R"({{"t":29,"d":[{{"Key":"room_editor/paints/floors","Value":{{"p":"{}","i":)"
                                          R"("room_editor/paints/{}"}}}}]}})",
                                          colours, paint);
    return format(R"({{"t":1,"loc":{{"t":1,"id":"{}"}},"pos":{{"x":{},"y":3.6}},"prs":[{}]}})", id, x, worn);
}

SaveFile file(const std::vector<std::string>& records) {
    return SaveFile::ReadFromJsonSync(format(R"({{"saveDatas":[{}]}})", MkStr(records, ",")), "test");
}

// As shipped: the kitchen's tiles and the living room's boards on the ground floor.
SaveFile shipped() {
    return file({
        floorRecord("GroundFloorWalls", {"home/floor_visual%kitchen-floor", "home/floor_visual%living-room-floor"}),
        pieceRecord("home/floor_visual%kitchen-floor", -8.1f, "kitchen_floor", "kitchen"),
        pieceRecord("home/floor_visual%living-room-floor", 8.1f, "living_room_floor", "living_room"),
    });
}

Json recordOf(const SaveFile& saved, const std::string& id) {
    for (const SaveDataPtr& data : saved.saveDatas) {
        if (data->GetLocation().GetObjectId().ToString() == IObjectId(SpawnableObjectId(id)).ToString()) {
            Json json = Json::object();
            data->WriteToJObject(json);
            return json;
        }
    }
    throw std::runtime_error("no record of " + id);
}

/// "paint/colours" of the piece's record, or "none".
std::string paintOf(const SaveFile& saved, const std::string& id) {
    const Json json = recordOf(saved, id);
    for (const Json& property : json.at("prs").elements()) {
        if (property.at("t").asInt() == 29) {
            const Json& value = property.at("d").at(0).at("Value");
            return value.at("i").asString() + "/" + value.at("p").asString();
        }
    }
    return "none";
}

std::vector<std::string> heldBy(const SaveFile& saved, const std::string& floor) {
    for (const SaveDataPtr& data : saved.saveDatas) {
        if (data->GetLocation().GetObjectId() == IObjectId(SceneObjectId(floor))) {
            std::vector<std::string> held;
            for (const IObjectId& id : data->GetReferencedObjectIds()) {
                if (id == data->GetLocation().GetObjectId()) {
                    continue;
                }
                held.push_back(id.ToString());
            }
            return held;
        }
    }
    throw std::runtime_error("no record of " + floor);
}

std::string spawned(const std::string& id) {
    return IObjectId(SpawnableObjectId(id)).ToString();
}

class FloorBoardsTest : public test::AppTest {
protected:
    void registerTypes(TypeRegistry& types) override { game::registerTypes(types); }
};

TEST_F(FloorBoardsTest, UntouchedOakBoardsBecomeTheRoomsOwnAndAChildsPaintStays) {
    SaveFile saved = file({
        floorRecord("GroundFloorWalls", {"new_house/floor_visual%a", "new_house/floor_visual%b",
                                         "new_house/floor_visual%c", "playroom/ball%ball"}),
        // Left untouched in the kitchen, painted rose in the living room, and one that says nothing of its paint.
        pieceRecord("new_house/floor_visual%a", -8.0f, "boards", "oak"),
        pieceRecord("new_house/floor_visual%b", 8.2f, "tiles", "rose"),
        pieceRecord("new_house/floor_visual%c", 6.0f),
        pieceRecord("playroom/ball%ball", 1.0f),
        // A floor that is not shipped so is left alone.
        floorRecord("Elsewhere", {"new_house/floor_visual%d"}),
        pieceRecord("new_house/floor_visual%d", 0.0f, "boards", "oak"),
    });

    EXPECT_THAT(GiveFloorsTheirOwnBoards(saved, shipped()),
                ElementsAre(IObjectId(SceneObjectId("GroundFloorWalls")).ToString()));

    EXPECT_EQ(paintOf(saved, "home/floor_visual%a"), "room_editor/paints/kitchen_floor/kitchen");
    EXPECT_EQ(paintOf(saved, "home/floor_visual%b"), "room_editor/paints/tiles/rose");
    EXPECT_EQ(paintOf(saved, "home/floor_visual%c"), "room_editor/paints/living_room_floor/living_room");
    EXPECT_EQ(paintOf(saved, "new_house/floor_visual%d"), "room_editor/paints/boards/oak");
    // The pieces keep where they were; the floor names them by their new template, and the rest as it did.
    EXPECT_NEAR(recordOf(saved, "home/floor_visual%a").at("pos").at("x").asFloat(), -8.1f, 0.2f);
    EXPECT_NEAR(recordOf(saved, "home/floor_visual%b").at("pos").at("x").asFloat(), 8.2f, 1e-4f);
    EXPECT_THAT(heldBy(saved, "GroundFloorWalls"),
                ElementsAre(spawned("home/walls/kitchen%kitchen"), spawned("home/floor_visual%a"),
                            spawned("home/floor_visual%b"), spawned("home/floor_visual%c"),
                            spawned("playroom/ball%ball")));
    EXPECT_THAT(heldBy(saved, "Elsewhere"),
                ElementsAre(spawned("home/walls/kitchen%kitchen"), spawned("new_house/floor_visual%d")));
    EXPECT_EQ(saved.saveDatas.size(), 7u);

    // Once given, the boards are the child's to change: oak boards chosen now stay oak.
    SaveFile again = file({
        floorRecord("GroundFloorWalls", {"home/floor_visual%a"}),
        pieceRecord("home/floor_visual%a", -8.0f, "boards", "oak"),
    });
    EXPECT_TRUE(GiveFloorsTheirOwnBoards(again, shipped()).empty());
    EXPECT_EQ(paintOf(again, "home/floor_visual%a"), "room_editor/paints/boards/oak");
}

/// A straight wall `width` wide, standing at `x`.
std::string wallRecord(const std::string& id, float x, float width) {
    return format(R"({{"t":1,"loc":{{"t":1,"id":"{}"}},"pos":{{"x":{},"y":3.6}},"prs":[{{"t":30,"w":{},"h":5.4,)"
                  R"("b":-1,"e":true,"ed":false}}]}})",
                  id, x, width);
}

/// The floor's record holding exactly `pieces`.
std::string floorHolding(const std::string& id, const std::vector<std::string>& pieces) {
    std::vector<std::string> held;
    for (const std::string& piece : pieces) {
        held.push_back(format(R"({{\"t\":0,\"v\":\"{}\"}})", piece));
    }
    return format(R"({{"t":1,"loc":{{"t":0,"id":"{}"}},"pos":{{"x":0,"y":0}},"prs":[{{"t":32,"x":-14.0,"clx":-15.0,)"
                  R"("crx":15.0,"sh":{{"snp":"[{}]"}},"fp":[],"bfv1":-5.0,"bfv2":5.0}}]}})",
                  id, MkStr(held, ","));
}

float widthOf(const SaveFile& saved, const std::string& id) {
    return recordOf(saved, id).at("prs").at(0).at("w").asFloat();
}

TEST_F(FloorBoardsTest, AFloorSavedWithoutEndsGetsTheShippedOnesAndKeepsItsSpan) {
    const std::vector<std::string> shippedEnds{"home/walls/end%left-end",          "new_house/side_wall%left-side",
                                               "new_house/side_wall%right-side",   "home/walls/end%right-end",
                                               "home/floor_visual%left-end-floor", "home/floor_visual%right-end-floor"};
    std::vector<std::string> shippedPieces = shippedEnds;
    shippedPieces.insert(shippedPieces.end(), {"home/walls/kitchen%kitchen", "home/walls/living_room%living"});
    const SaveFile shippedFile = file({
        floorHolding("GroundFloorWalls", shippedPieces),
        wallRecord("home/walls/end%left-end", -13.95f, 0.1f),
        R"({"t":1,"loc":{"t":1,"id":"new_house/side_wall%left-side"},"pos":{"x":-13.9,"y":3.6},"prs":[]})",
        R"({"t":1,"loc":{"t":1,"id":"new_house/side_wall%right-side"},"pos":{"x":13.9,"y":3.6},"prs":[]})",
        wallRecord("home/walls/end%right-end", 13.95f, 0.1f),
        pieceRecord("home/floor_visual%left-end-floor", -13.95f, "kitchen_floor", "kitchen"),
        pieceRecord("home/floor_visual%right-end-floor", 13.95f, "living_room_floor", "living_room"),
        wallRecord("home/walls/kitchen%kitchen", -7.05f, 13.7f),
        wallRecord("home/walls/living_room%living", 6.95f, 14.3f),
        // A floor that ends in nothing as shipped is left alone.
        floorHolding("Elsewhere", {"home/walls/kitchen%other"}),
        wallRecord("home/walls/kitchen%other", 0, 28),
    });
    // As saved before the floors had ends: a child widened the living room and pulled a piece of wall out.
    SaveFile saved = file({
        floorHolding("GroundFloorWalls", {"home/walls/living_room%living", "home/walls/kitchen%kitchen",
                                          "new_house/wall%spawned", "home/floor_visual%kitchen-floor"}),
        wallRecord("home/walls/kitchen%kitchen", -8.1f, 11.8f),
        wallRecord("new_house/wall%spawned", -1.2f, 2),
        wallRecord("home/walls/living_room%living", 7.1f, 13.8f),
        pieceRecord("home/floor_visual%kitchen-floor", -8.1f, "tiles", "rose"),
        floorHolding("Elsewhere", {"home/walls/kitchen%other"}),
        wallRecord("home/walls/kitchen%other", 0, 28),
    });

    EXPECT_THAT(GiveFloorsTheirEnds(saved, shippedFile),
                ElementsAre(IObjectId(SceneObjectId("GroundFloorWalls")).ToString()));

    // The outermost walls give up the ends' width on their outer side; the rest stay as they were.
    EXPECT_NEAR(widthOf(saved, "home/walls/kitchen%kitchen"), 11.7f, 1e-4f);
    EXPECT_NEAR(recordOf(saved, "home/walls/kitchen%kitchen").at("pos").at("x").asFloat(), -8.05f, 1e-4f);
    EXPECT_NEAR(widthOf(saved, "home/walls/living_room%living"), 13.7f, 1e-4f);
    EXPECT_NEAR(recordOf(saved, "home/walls/living_room%living").at("pos").at("x").asFloat(), 7.05f, 1e-4f);
    EXPECT_NEAR(widthOf(saved, "new_house/wall%spawned"), 2, 1e-4f);
    EXPECT_EQ(paintOf(saved, "home/floor_visual%kitchen-floor"), "room_editor/paints/tiles/rose");
    // The floor holds the ends after what it held, and their records are the shipped ones.
    std::vector<std::string> held{spawned("home/walls/living_room%living"), spawned("home/walls/kitchen%kitchen"),
                                  spawned("new_house/wall%spawned"), spawned("home/floor_visual%kitchen-floor")};
    for (const std::string& end : shippedEnds) {
        held.push_back(spawned(end));
    }
    EXPECT_EQ(heldBy(saved, "GroundFloorWalls"), held);
    EXPECT_NEAR(widthOf(saved, "home/walls/end%left-end"), 0.1f, 1e-4f);
    EXPECT_EQ(paintOf(saved, "home/floor_visual%right-end-floor"), "room_editor/paints/living_room_floor/living_room");
    EXPECT_NEAR(widthOf(saved, "home/walls/kitchen%other"), 28, 1e-4f);
    EXPECT_EQ(saved.saveDatas.size(), 13u);

    // Once they have ends, nothing changes again.
    EXPECT_TRUE(GiveFloorsTheirEnds(saved, shippedFile).empty());
    EXPECT_NEAR(widthOf(saved, "home/walls/kitchen%kitchen"), 11.7f, 1e-4f);
    EXPECT_EQ(saved.saveDatas.size(), 13u);
}

/// A straight wall of Home at `x`, with the floor paint group `group` when it has one.
std::string groupedWall(const std::string& id, float x, Option<int> group) {
    return format(R"({{"t":1,"loc":{{"t":1,"id":"{}"}},"pos":{{"x":{},"y":3.6}},"prs":[{{"t":30,"w":0.1,"h":5.4,)"
                  R"("b":-1,"e":true,"ed":false{}}}]}})",
                  id, x, group ? format(R"(,"fi":{})", *group) : std::string());
}

Option<int> groupOf(const SaveFile& saved, const std::string& id) {
    const Json record = recordOf(saved, id);
    const Json* group = record.at("prs").at(0).find("fi");
    return group ? Some(group->asInt()) : None;
}

// The ends of a storey, its lift's wall and its thin walls saved before they had a floor paint group take the shipped
// group, so that the floor's picture runs on from the room's beside them; a group that the save has stays, and so does
// a wall of any other kind, or one that the shipped file does not have.
TEST_F(FloorBoardsTest, HomesWallsSavedWithoutAFloorGroupTakeTheShippedOne) {
    const SaveFile shippedFile = file({
        groupedWall("home/walls/end%left-end", -13.95f, 1),
        groupedWall("home/walls/lift%lift", 0, 2),
        groupedWall("home/walls/divider%divider", -7.6f, 1),
        groupedWall("home/walls/end%right-end", 13.95f, 2),
        groupedWall("home/walls/kitchen%kitchen", -8.05f, 1),
    });
    SaveFile saved = file({
        groupedWall("home/walls/end%left-end", -13.95f, None),
        groupedWall("home/walls/lift%lift", 0, None),
        groupedWall("home/walls/divider%divider", -7.6f, None),
        groupedWall("home/walls/end%right-end", 13.95f, 3),
        groupedWall("home/walls/kitchen%kitchen", -8.05f, None),
        groupedWall("home/walls/end%spawned", 2, None),
    });

    EXPECT_THAT(GiveWallsTheirFloorGroups(saved, shippedFile),
                ElementsAre(spawned("home/walls/end%left-end"), spawned("home/walls/lift%lift"),
                            spawned("home/walls/divider%divider")));
    EXPECT_EQ(groupOf(saved, "home/walls/end%left-end"), Some(1));
    EXPECT_EQ(groupOf(saved, "home/walls/lift%lift"), Some(2));
    EXPECT_EQ(groupOf(saved, "home/walls/divider%divider"), Some(1));
    EXPECT_EQ(groupOf(saved, "home/walls/end%right-end"), Some(3));
    EXPECT_EQ(groupOf(saved, "home/walls/kitchen%kitchen"), None);
    EXPECT_EQ(groupOf(saved, "home/walls/end%spawned"), None);
    EXPECT_NEAR(recordOf(saved, "home/walls/lift%lift").at("prs").at(0).at("w").asFloat(), 0.1f, 1e-4f);

    // Once they have them, nothing changes again.
    EXPECT_TRUE(GiveWallsTheirFloorGroups(saved, shippedFile).empty());
}

} // namespace
} // namespace dv::game
