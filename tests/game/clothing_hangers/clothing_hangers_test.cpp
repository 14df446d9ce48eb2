/*
 * Tests how hangers on a rail spread apart, follow a finger and give up their clothes. Each test
 * starts with the same opened rail, whose two hangers have already moved apart. Input goes in as
 * screen positions of a finger, and results are read as world positions or as offsets along the
 * rail. A hanger needs a shirt from hang() before a finger can take it along.
 */
#include "game/clothing_hangers/clothing_hangers.h"
#include "game/dragging/draggable.h"
#include "game/snapping/snapper_holder.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

/// A rail from x = -2 to 2, one unit above the ground, with two hangers 0.2 apart.
class ClothingHangersTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // The rail stands at (0, -3), so these child positions put its bar at y = -1 in the world.
        // With Start at x = -2, a hanger's x is its offset minus 2.
        addTemplate("rail", R"({
            "extends": "test/thing",
            "InteractableObjectHolder": {"interactableObject": {"properties": {"ClothingHangers": {"rackPoints": {"Left": {
                "startPoint": "Start", "endPoint": "End", "hangers": ["A", "B"]
            }}}}}},
            "children": {
                "Start": {"position": [-2, 2]},
                "End": {"position": [2, 2]},
                "A": {"extends": "/clothing_hangers/hanger", "position": [-1, 2]},
                "B": {"extends": "/clothing_hangers/hanger", "position": [-0.8, 2]}
            }
        })");
        open(R"({"Rail": {"extends": "rail", "position": [0, -3]}})");
    }
    ClothingHanger& hanger(std::string_view name) const { return *object(name).GetProperty<ClothingHanger>(); }
    float x(std::string_view name) const { return object(name).transform().position().x; }
    /// Puts the shirt on the hanger, as a finger would.
    void hang(const std::string& shirt, const std::string& on) {
        spawn("bedroom/shirt", {x(on), -3});
        dragOnto(shirt, on);
        // A failed ASSERT leaves only this helper, so the calling test runs on after it.
        ASSERT_FALSE(hanger(on).snapperHolder().currentlySnapped().value().empty()) << shirt << " hangs on " << on;
    }
};

TEST_F(ClothingHangersTest, HangersOnARailMakeRoomForEachOther) {
    // A starts at offset 1 and B at 1.2. They lack 0.3 of room and share it: 1 - 0.15 = 0.85 and
    // 1.2 + 0.15 = 1.35.
    EXPECT_FLOAT_EQ(hanger("A").offset, 0.85f) << "Each moved by 0.15, to 0.5 apart.";
    EXPECT_FLOAT_EQ(hanger("B").offset, 1.35f);
    // The offset is the goal and the transform lags behind it: offset 0.85 means x = -1.15, yet A
    // stands 0.05 short of that.
    EXPECT_NEAR(x("A"), -1.1f, 1e-4f) << "Three steps at 2 a second.";
    EXPECT_NEAR(x("B"), -0.7f, 1e-4f);
    settle();
    EXPECT_NEAR(x("A"), -1.1f, 1e-4f) << "Nothing moves them on while nothing is hung.";
}

TEST_F(ClothingHangersTest, OnlyAHangerWithClothesCanBeTakenAlongTheRailAndItStopsAtTheEnd) {
    player.drag(screen({x("A"), -1.5f}), screen({0, -1.5f}));
    settle();
    EXPECT_NEAR(x("A"), -1.1f, 1e-4f) << "An empty hanger stays.";

    hang("shirt", "A");
    const auto& shirt = object("shirt");
    EXPECT_TRUE(shirt.AreInteractionsBlockedBy("hanger")) << "Clothes on a hanger answer no finger of their own.";

    player.down(0, screen({x("A"), -1.6f}));
    // Slower than the hanger may move, or the shirt would stay behind in the finger.
    for (float to = x("A"); to < 2.3f; to += 0.02f) {
        player.move(0, screen({to, -1.6f}));
    }
    stepSeconds(2);
    // The finger went on to about 2.3, past the end at x = 2, but the offset stops at the rail's
    // length, 2 - (-2) = 4.
    EXPECT_FLOAT_EQ(hanger("A").offset, 4) << "At the end of the rail.";
    EXPECT_FALSE(object("shirt").GetProperty<IDraggable>()->IsDragged());
    EXPECT_NEAR(x("A"), 2, 1e-3f);
    EXPECT_LT(x("B"), x("A")) << "The other one made room.";
    EXPECT_TRUE(hanger("A").draggable().IsDragged());
    player.up(0);
    settle();
    EXPECT_NEAR(x("A"), 2, 1e-3f);
    EXPECT_EQ(&object("A").transform().parent()->sceneObject(), &sceneObject("Rail")) << "Back on its rack.";

    player.down(0, screen({x("A"), -1.6f}));
    for (float to = x("A"); to > 1.5f; to -= 0.02f) {
        player.move(0, screen({to, -1.6f}));
    }
    step(2);
    EXPECT_TRUE(hanger("A").draggable().IsDragged()) << "It can be taken along again.";
    player.up(0);
}

TEST_F(ClothingHangersTest, PullingTheClothesAwayFromTheRailGivesThemToTheFinger) {
    hang("shirt", "B");
    player.down(0, screen({x("B"), -1.6f}));
    step(2);
    ASSERT_TRUE(hanger("B").draggable().IsDragged());
    // Pulls straight down by almost a unit with x unchanged, so it is the distance from the rail
    // that makes the hanger let go.
    for (float y = -1.6f; y > -2.6f; y -= 0.1f) {
        player.move(0, screen({x("B"), y}));
    }
    step(2);
    EXPECT_FALSE(hanger("B").draggable().IsDragged());
    EXPECT_TRUE(object("shirt").GetProperty<IDraggable>()->IsDragged()) << "The finger has the shirt now.";
    EXPECT_NEAR(
        glm::length(Vector2(hanger("B").draggable().GetTransform().position()) - Vector2(hanger("B").snapPoint())), 0,
        1e-3f)
        << "The hanger's handle is back at its bar.";
    player.up(0);
    settle();
    EXPECT_FALSE(object("shirt").AreInteractionsBlockedBy("hanger"));
}

} // namespace
} // namespace dv::game
