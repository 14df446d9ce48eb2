#include "game/consumers/object_consumer.h"
#include "game/objects/interactable_object.h"
#include "support/game/finger_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

class ObjectConsumerTest : public FingerTest {
protected:
    void SetUp() override {
        FingerTest::SetUp();
        addTemplate("can", objectWith("test/toy", ""));
        openWith({thing("Bin", {3, GROUND_Y}, R"("ObjectConsumerV2": {"openActions": [{"Note": "open"}],
            "closeActions": [{"Note": "close"}], "activeActions": [{"Note": ["done", 0.5]}]})")});
    }

    ObjectConsumerV2& bin() { return property<ObjectConsumerV2>("Bin"); }
};

TEST_F(ObjectConsumerTest, AThingLetGoOverItShrinksAwayAndItIsBusyUntilItsActionsHavePlayed) {
    Handle<InteractableObjectBaseInit> can(&spawn("can", {-3, GROUND_Y}));
    player.down(0, "can");
    carry(0, "can", {3, GROUND_Y + 0.5f});
    EXPECT_EQ(notes(), "open");

    player.up(0);
    stepSeconds(0.1f);
    EXPECT_TRUE(bin().isBusy());
    ASSERT_TRUE(can) << "It shrinks before it goes";
    EXPECT_LT(can->transform().localScale().x, 1);
    EXPECT_FALSE(can->IsSnappedToSurface()) << "It is not dropped";
    stepSeconds(0.3f);
    EXPECT_FALSE(can);
    // The release closes it, and so may the contact that ends with the thing.
    EXPECT_TRUE(notes().ends_with("close done"));
    EXPECT_TRUE(bin().isBusy()) << "Its active actions are still playing";
    stepSeconds(0.5f);
    EXPECT_FALSE(bin().isBusy());
}

TEST_F(ObjectConsumerTest, AThingCarriedAwayAgainClosesItAndStays) {
    Handle<InteractableObjectBaseInit> can(&spawn("can", {-3, GROUND_Y}));
    player.down(0, "can");
    carry(0, "can", {3, GROUND_Y + 0.5f});
    carry(0, "can", {-2, GROUND_Y + 0.5f});
    player.up(0);
    stepSeconds(1);
    ASSERT_TRUE(can);
    EXPECT_TRUE(can->IsSnappedToSurface());
    EXPECT_EQ(notes(), "open close");
    EXPECT_FALSE(bin().isBusy());
}

} // namespace
} // namespace dv::game
