#include "engine/storage/data_folder.h"
#include "game/premium/premium_item_spawner.h"
#include "game/saving/gameplay_saving.h"
#include "game/snapping/snapper_holder.h"
#include "support/game/finger_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using namespace dv::test;

class PremiumSpawnerTest : public FingerTest {
protected:
    void SetUp() override {
        FingerTest::SetUp();
        for (const std::string name : {"one", "two", "three"}) {
            addTemplate(name, objectWith("test/toy",
                                         R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})"));
        }
        addTemplate("spawner", R"({
          "InteractableObjectHolder": {"interactableObject": {"PremiumItemSpawner": {
            "sortingData": {"size": [1, 1, 0.01], "centerOffset": [0, 0.5, 0], "bottomAreaYSize": 0.1},
            "objectsToSpawn": ["one", "two", "three"],
            "properties": {"SnapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}], "snapParent": "Slot"}}
          }}},
          "BoxCollider": {"size": [1, 1], "offset": [0, 0.5]},
          "TriggerForwarder": {},
          "children": {"Slot": {"position": [0, 0.6]}}
        })");
    }

    PremiumItemSpawnerInit& spawner() { return dynamic_cast<PremiumItemSpawnerInit&>(object("Spawner")); }
    std::string held() {
        const auto inits = spawner().holder().TryGetSnappedInits();
        return inits.empty() ? "" : inits[0]->name();
    }
    void takeOut() {
        player.down(0, screen(Vector2(spawner().holder().GetSnapParent().position())));
        hover(0, {-3, 0});
        player.up(0);
        stepSeconds(0.5f);
    }
};

TEST_F(PremiumSpawnerTest, ItHandsOutItsRowOneAtATimeAndGoesOnWhereItStoppedAfterAReopen) {
    open(R"({"Spawner": {"extends": "spawner", "position": [2, -2.5]}})");
    step(2);
    // It is sorted among what stands beside it by where it stands, as everything else is.
    EXPECT_LT(glm::distance(spawner().sortingPosition().worldPos(), Vector2(2, -2.5f)), 0.06f);
    EXPECT_EQ(held(), "one");
    takeOut();
    EXPECT_EQ(held(), "two");

    reopen();
    EXPECT_NE(savedText().find(R"("indx":2)"), std::string::npos);
    EXPECT_EQ(held(), "two");
    EXPECT_EQ(objects("one").size(), 1u);
    takeOut();
    EXPECT_EQ(held(), "three");
    takeOut();
    EXPECT_EQ(held(), "") << "The row is used up";
    EXPECT_EQ(spawner().spawnedObjectsCount(), 3);
    reopen();
    step(2);
    EXPECT_EQ(held(), "");
    EXPECT_EQ(objects("three").size(), 1u);
}

// A record of what its slot holds that cannot be read is lost alone, with an error: the spawner goes on where it
// stopped, rather than handing out its row from the start again.
TEST_F(PremiumSpawnerTest, AnUnreadableRecordOfItsSlotCostsOnlyThat) {
    open(R"({"Spawner": {"extends": "spawner", "position": [2, -2.5]}})");
    step(2);
    takeOut();
    close();
    Json saved = Json::parse(savedText());
    bool damaged = false;
    for (Json& record : saved["saveDatas"].elements()) {
        if (Json* hold = record.find("hold"); hold && record.contains("indx")) {
            *hold = Json::parse(R"({"t": 9999})");
            damaged = true;
        }
    }
    ASSERT_TRUE(damaged);
    engine::dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), saved.write());
    restart();
    open();
    step(2);
    EXPECT_THAT(log.takeErrors(), ::testing::Contains(::testing::HasSubstr("cannot be read")));
    // It goes on with the next of its row, and hands out none again.
    EXPECT_EQ(spawner().spawnedObjectsCount(), 3);
    EXPECT_EQ(held(), "three");
    EXPECT_EQ(objects("one").size(), 1u);
    EXPECT_EQ(objects("two").size(), 1u);
}

} // namespace
} // namespace dv::game
