// Furniture that stood in a floor's template and is now spawned: a save that knew it as fixed furniture opens with it
// as the spawned piece, holding what it held, and a save that never recorded it gets the shipped one.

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

} // namespace
} // namespace dv::game
