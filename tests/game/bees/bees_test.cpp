// The beehive: its bees are made one after another and fly about it, wider and faster while its lid is open.

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/bees/bees.h"
#include "game/saving/spawning.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using Init = InteractableObjectBaseInit;

// Opens one hive per scene under the name Hive and reads the swarm through it. The helpers look
// the hive up anew on each call, so they stay valid after a test opens another hive or relaunches.
class BeesTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // Registers a template that takes everything from bees/hive except the members given.
        // Tests can then open it by address, so this has to happen before openHive.
        const auto hive = [&](const std::string& address, std::string_view members) {
            addTemplate(address, format(R"({{"extends": "bees/hive", {}}})", members));
        };
        hive("test/hive_of",
             R"("InteractableObjectHolder": {"interactableObject": {"BeeHiveBuilding": {"beeCount": 4}}})");
        hive("test/big_hive",
             R"("InteractableObjectHolder": {"interactableObject": {"BeeHiveBuilding": {"beeCount": 20}}})");
        hive("test/empty_hive",
             R"("InteractableObjectHolder": {"interactableObject": {"BeeHiveBuilding": {"beeCount": 0}}})");
        // Bees that may only go straight up and down, and bees whose box lies far to the left.
        hive("test/upright_hive", R"("BeeMovementController": {"defaultZone": {"min": [0, 1, 0], "max": [0, 3, 0]}})");
        // Minimum and maximum are the same point, so a bee's destination can only be three units
        // to the left, at height 1.
        hive(
            "test/leftward_hive",
            R"("BeeMovementController": {"defaultZone": {"min": [-3, 1, 0], "max": [-3, 1, 0]}, "defaultSpeed": 0.5})");
        // This one is addressed as a spawnable object, because its test spawns it into an empty
        // scene and destroys it again.
        hive("test/loose_hive", R"("InteractableObjectHolder": {"addressType": "SpawnableObjectId",
            "interactableObject": {"BeeHiveBuilding": {"beeCount": 20}}})");
    }
    void openHive(std::string_view base) {
        open(format(R"({{"Hive": {{"extends": "{}", "position": [0, -2.5]}}}})", base));
    }
    // The cast is to a reference, so an object of another type throws instead of giving null.
    BeeHiveBuildingInit& hive() const { return dynamic_cast<BeeHiveBuildingInit&>(object("Hive")); }
    BeeMovementControllerInit& swarm() const { return *hive().beeMovementController(); }
    // Counts scene objects rather than the controller's list, so the tests can check that the two
    // agree.
    int beesInTheScene() const { return part("Bees").childCount(); }
    engine::SceneObject& part(std::string_view name) const { return *hive().sceneObject().find(name); }
    bool isOpen() const { return part("OpenedLid").isActiveSelf(); }
    // Invokes the hive's action directly, without a finger, then steps one frame so that the
    // change can be seen.
    void click() {
        hive().InvokeAction({}).forget();
        step();
    }
    static bool sameZone(const MinMaxVector3& a, const MinMaxVector3& b) { return a == b; }
};

TEST_F(BeesTest, TheBeesAreMadeOneAfterAnotherAndAHiveOfNoneMakesNone) {
    openHive("test/hive_of");
    ASSERT_TRUE(stepUntil([&] { return swarm().bees().size() == 4; }, 90)) << "Four bees take 0.6 s.";
    // Six seconds let the bees settle by the hive and would also reveal a fifth bee being made.
    stepSeconds(6);
    EXPECT_EQ(swarm().bees().size(), 4);
    EXPECT_EQ(beesInTheScene(), 4);
    for (const auto& bee : swarm().bees()) {
        // Local coordinates keep the hive's own height of -2.5 out of the bounds.
        const Vector3 place = bee->backing().transform().localPosition();
        EXPECT_TRUE(place.y >= 0.9f && place.y <= 2.3f && std::abs(place.x) <= 1.2f)
            << "Once out of the hive, calm bees stay by it.";
    }

    openHive("test/empty_hive");
    stepSeconds(1);
    EXPECT_TRUE(swarm().bees().empty());
    EXPECT_EQ(beesInTheScene(), 0);
}

TEST_F(BeesTest, OpeningTheHiveIrritatesEveryBeeAlsoThoseMadeAfterAndClosingItCalmsThem) {
    openHive("test/big_hive");
    EXPECT_FALSE(isOpen());
    // The click has to come while bees are still missing, or the test would say nothing about
    // those made after the opening.
    ASSERT_LT(swarm().bees().size(), 20) << "The hive is still making its bees.";
    click();
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(part("Honey").isActiveSelf());
    EXPECT_FALSE(part("ClosedLid").isActiveSelf());
    ASSERT_TRUE(stepUntil([&] { return swarm().bees().size() == 20; }, 120));
    const float irritated = swarm().currentSpeed();
    EXPECT_FLOAT_EQ(irritated, 2.6f);
    // Speed and zone are kept by each bee as well as by the swarm, so a bee made late must have
    // been given the irritated values too.
    for (const auto& bee : swarm().bees()) {
        EXPECT_FLOAT_EQ(bee->currentSpeed(), irritated);
        EXPECT_TRUE(sameZone(bee->currentZone(), swarm().currentZone()));
    }

    click();
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(part("Honey").isActiveSelf());
    // Checked one frame after the click: the speed drops at once, while the bees may still be far
    // out.
    for (const auto& bee : swarm().bees()) {
        EXPECT_FLOAT_EQ(bee->currentSpeed(), 0.8f) << "Two taps calm them again.";
    }
    // A bee may still be somewhere in the wider box, so its position is allowed 0.4 to 3.1, while
    // its next destination must already lie within 0.99 to 2.21.
    stepSeconds(6);
    for (const auto& bee : swarm().bees()) {
        const Vector3 place = bee->backing().transform().localPosition();
        EXPECT_TRUE(place.y >= 0.4f && place.y <= 3.1f) << "They stay in the wider box at most.";
        EXPECT_TRUE(bee->destination().y >= 0.99f && bee->destination().y <= 2.21f)
            << "Their next paths lead back into the calm box.";
    }
}

TEST_F(BeesTest, ABeeTurnsToTheWayItFliesAndKeepsItsFacingGoingStraightUp) {
    openHive("test/leftward_hive");
    // Indexing the first bee below needs a list that is not empty.
    ASSERT_TRUE(stepUntil([&] { return !swarm().bees().empty(); }, 60));
    stepSeconds(0.5f);
    const SingleBeeInit& leftward = *swarm().bees()[0];
    EXPECT_TRUE(leftward.isToTheLeft());
    // A bee faces left by having its x scale mirrored, not by being rotated.
    EXPECT_EQ(leftward.backing().transform().localScale(), Vector3(-1, 1, 1));

    openHive("test/upright_hive");
    ASSERT_TRUE(stepUntil([&] { return swarm().bees().size() == 5; }, 90));
    // The zone has no width, so nothing may turn a bee round. Every frame is checked, as a brief
    // flip would be missed by looking at the end alone, and the assertions stop at the first
    // failure.
    for (int frame = 0; frame < 120; ++frame) {
        step();
        for (const auto& bee : swarm().bees()) {
            ASSERT_FALSE(bee->isToTheLeft());
            ASSERT_EQ(bee->backing().transform().localScale(), Vector3(1, 1, 1));
        }
    }
}

TEST_F(BeesTest, EveryVisitFindsTheHiveClosedAndItsPlaceInTheDrawOrderIsKnown) {
    openHive("bees/hive");
    EXPECT_TRUE(hive().sortingPosition().isSet) << "The hive's own post-load runs the common one too.";
    EXPECT_TRUE(hive().canBeClicked());
    // A real tap, unlike click, also shows that input reaches the hive.
    tap("Hive");
    ASSERT_TRUE(stepUntil([&] { return isOpen(); }, 30)) << "A finger opens it.";
    // Relaunched with the lid open, so a closed lid afterwards shows that the open state is not
    // carried over.
    relaunch();
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(part("ClosedLid").isActiveSelf());
    EXPECT_FLOAT_EQ(swarm().currentSpeed(), 0.8f);
}

TEST_F(BeesTest, AHiveDestroyedWhileItMakesItsBeesStopsMakingThem) {
    open("");
    Init& loose = spawn("test/loose_hive", {0, -2.5f});
    // Both references name the same hive and must not be used once it is destroyed.
    auto& built = dynamic_cast<BeeHiveBuildingInit&>(loose);
    // A weak pointer does not keep the bee alive, so it expires when the last owner lets go.
    std::weak_ptr<SingleBeeInit> first;
    ASSERT_TRUE(stepUntil([&] { return !built.beeMovementController()->bees().empty(); }, 30));
    first = built.beeMovementController()->bees()[0];
    Spawning::Destroy(loose, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    // Gives any making of bees still under way time to run on after the hive is gone.
    stepSeconds(2);
    EXPECT_TRUE(first.expired()) << "The bees end with their hive.";
    EXPECT_TRUE(objects("loose_hive").empty());
}

} // namespace
} // namespace dv::game
