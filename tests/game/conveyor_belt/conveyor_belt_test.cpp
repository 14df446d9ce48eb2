#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/clickables/toggle_clickable.h"
#include "game/conveyor_belt/conveyor_belt.h"
#include "game/culling/object_culling_manager.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;
using Item = ConveyorBelt::Item;

/// Runs the packing until nothing moves any more; gives where the things came to rest, and which fell off.
ConveyorBelt::Step packFully(std::vector<Item> items, float speed) {
    ConveyorBelt::Step step;
    for (int frame = 0; frame < 1000; ++frame) {
        step = ConveyorBelt::PackStep(items, speed, std::abs(speed) / 60, -3, 3);
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].x = step.x[i];
        }
    }
    return step;
}

TEST(ConveyorBeltPackingTest, ThingsPackSideBySideAgainstTheFarEndAndWhatDoesNotFitFallsOffTheNearOne) {
    struct Case {
        std::string name;
        std::vector<Item> items;
        float speed;
        std::vector<float> x;
        std::vector<bool> fallsOff;
    };
    const std::vector<Case> cases{
        {"one to the right", {{0, 1}}, 2, {2.5f}, {false}},
        {"two to the left", {{1, 1}, {-1, 2}}, -1, {-0.5f, -2}, {false, false}},
        // The third is sent on to -3.25, which lies past the left end.
        {"three too many", {{-2, 2.5f}, {0, 2.5f}, {2, 2.5f}}, 2, {-3.25f, -0.75f, 1.75f}, {true, false, false}},
    };
    for (const Case& c : cases) {
        const ConveyorBelt::Step step = packFully(c.items, c.speed);
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_NEAR(step.x[i], c.x[i], 1e-4f) << c.name << " " << i;
        }
        EXPECT_EQ(step.fallsOff, c.fallsOff) << c.name;
    }

    // One step moves a thing by no more than the belt's speed allows.
    EXPECT_FLOAT_EQ(ConveyorBelt::PackStep({{0, 1}}, 2, 0.1f, -3, 3).x[0], 0.1f);
    // A still belt moves nothing, but what lies past its end falls all the same.
    const ConveyorBelt::Step still = ConveyorBelt::PackStep({{0, 1}, {3.2f, 0.2f}}, 0, 0, -3, 3);
    EXPECT_EQ(still.x, (std::vector<float>{0, 3.2f}));
    EXPECT_EQ(still.fallsOff, (std::vector<bool>{false, true}));
}

class ConveyorBeltTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // A belt 6 wide that runs to the right at 2 a second, with its switch at its left end.
        addTemplate("belt", R"({
          "extends": "test/table",
          "InteractableObjectHolder": {"interactableObject": {"sortingData": {"size": {"x": 6}}, "properties": {
            "Surface": {},
            "ConveyorBelt": {"speed": 2, "toggleClickableForwarder": "Switch"}
          }}},
          "BoxCollider": {"size": [6, 1]},
          "children": {
            "Top": {"BoxCollider": {"size": [6, 0.3]}},
            "Switch": {
              "position": [-3.6, 0.3],
              "InteractableObjectHolder": {"interactableObject": {"properties": {"ToggleClickable": {}}}},
              "BoxCollider": {"size": [0.5, 0.5]},
              "TriggerForwarder": {},
              "ToggleClickableForwarder": {}
            }
          }
        })");
        const auto parcel = [](float width) {
            return format(R"({{"extends": "test/toy", "InteractableObjectHolder": {{"interactableObject": {{
                               "sortingData": {{"size": [{}, 0.5, 0.01], "centerOffset": [0, 0.25, 0]}}}}}}}})",
                          width);
        };
        addTemplate("parcel", parcel(1));
        addTemplate("crate", parcel(2.5f));
    }
    void openBelt() { open(R"({"Belt": {"extends": "belt", "position": [0, -2.5]}})"); }
    ConveyorBelt& belt() const { return property<ConveyorBelt>("Belt"); }
    bool onBelt(const InteractableObjectBaseInit& object) const {
        const Handle<ISurface> surface = object.IsSnappedToSurface();
        return surface && &surface->GetInit() == &this->object("Belt");
    }
    /// Where the parcel lies along the belt.
    float along() const { return object("parcel").transform().localPosition().x; }
    /// Carries a thing by its middle to a place in the world.
    void carry(const InteractableObjectBaseInit& thing, Vector2 to) {
        player.drag(screen(thing.position2D() + Vector2(0, 0.25f)), screen(to));
        settle();
    }
    void flipSwitch() {
        player.tap(screen(Vector2(sceneObject("Switch").transform().position()) + Vector2(0, 0.1f)));
        step(2);
    }
};

TEST_F(ConveyorBeltTest, TheSwitchRunsItAndWhatLiesOnItMovesAtItsSpeedUntilItIsPacked) {
    openBelt();
    spawn("parcel", {-5, -2.5f});
    carry(object("parcel"), {0, -1.3f});
    ASSERT_TRUE(onBelt(object("parcel")));
    const float start = along();
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(along(), start) << "It stands still until it is switched on.";

    flipSwitch();
    ASSERT_TRUE(belt().isRunning());
    EXPECT_GT(along(), start);
    const float running = along();
    stepSeconds(0.5f);
    EXPECT_NEAR(along() - running, 1, 0.04f) << "2 a second";
    flipSwitch();
    EXPECT_FALSE(belt().isRunning());
    const float stopped = along();
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(along(), stopped) << "Switched off, it stops where it is.";

    flipSwitch();
    stepSeconds(3);
    EXPECT_NEAR(along(), 2.5f, 1e-3f) << "Its right edge at the belt's end.";

    // Taken off, it is left alone; dropped on again while the belt runs, it is carried again.
    carry(object("parcel"), {-5, -2.5f});
    ASSERT_FALSE(onBelt(object("parcel")));
    const float aside = object("parcel").position2D().x;
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(object("parcel").position2D().x, aside);
    carry(object("parcel"), {-1, -1.3f});
    ASSERT_TRUE(onBelt(object("parcel")));
    stepSeconds(3);
    EXPECT_NEAR(along(), 2.5f, 1e-3f);

    // The switch keeps its state across a visit; the belt then runs again.
    reopen();
    EXPECT_TRUE(belt().isRunning());
    EXPECT_NEAR(along(), 2.5f, 1e-3f);
}

TEST_F(ConveyorBeltTest, WhatIsPushedPastTheNearEndFallsToTheGround) {
    openBelt();
    for (float x : {-2.f, 0.f, 2.f}) {
        const std::size_t before = objects("crate").size();
        spawn("crate", {-5, -2.5f});
        ASSERT_EQ(objects("crate").size(), before + 1);
        const Handle<InteractableObjectBaseInit> crate = objects("crate").back();
        carry(*crate, {x, -1.3f});
    }
    const auto crates = objects("crate");
    int lying = 0;
    for (const auto& crate : crates) {
        lying += onBelt(*crate) ? 1 : 0;
    }
    ASSERT_EQ(lying, 3);

    flipSwitch();
    stepSeconds(4);
    std::vector<float> packed;
    for (const auto& crate : crates) {
        if (onBelt(*crate)) {
            packed.push_back(crate->transform().localPosition().x);
        } else {
            EXPECT_LT(crate->position2D().x, -3) << "It fell off the left end.";
            EXPECT_LT(crate->position2D().y, -1.6f) << "onto the ground";
        }
    }
    std::ranges::sort(packed);
    ASSERT_EQ(packed.size(), 2u) << "Two fit side by side.";
    EXPECT_NEAR(packed[0], -0.75f, 1e-3f);
    EXPECT_NEAR(packed[1], 1.75f, 1e-3f);
}

// What the running belt carries from beyond the view into it is switched on on the frame that it reaches a segment of
// the view, as what a finger carries is, and not only when the culling next looks at its segments. Three parcels,
// each brought in on its own frame, so that the culling's own round cannot switch all of them on in time by chance.
TEST_F(ConveyorBeltTest, WhatItCarriesIntoTheViewIsSwitchedOnOnTheFrameItComesIn) {
    using Range = ObjectCullingManager::SegmentRange;
    // A belt that reaches from x = -10 to 10, with its switch at its right end.
    addTemplate("long belt", R"({
      "extends": "belt",
      "InteractableObjectHolder": {"interactableObject": {"sortingData": {"size": {"x": 20}}}},
      "BoxCollider": {"size": [20, 1]},
      "children": {"Top": {"BoxCollider": {"size": [20, 0.3]}}, "Switch": {"position": [10.6, 0.3]}}
    })");
    open(R"({"Belt": {"extends": "long belt", "position": [0, -2.5]}})");
    for (const float x : {-6.f, -7.5f, -9.f}) {
        spawn("parcel", {x, -1.3f});
    }
    const auto parcels = objects("parcel");
    ASSERT_EQ(parcels.size(), 3u);
    for (const auto& parcel : parcels) {
        ASSERT_TRUE(onBelt(*parcel));
    }

    // The view from x = 0.6 to 13.4; its segments, with their margin, begin at -2.
    lookAt(7);
    ObjectCullingManager& culling = commonArgs().cullingManager();
    const Range view = Range::around(7, 0.75f * 12.8f);
    const auto inView = [&](const InteractableObjectBaseInit& parcel) {
        const ObjectCullingManager::ObjectState* state = culling.ContainsObject(parcel);
        const Range range = Range::around(parcel.position2D().x, state ? state->extents : 0);
        return range.last >= view.first && range.first <= view.last;
    };
    for (const auto& parcel : parcels) {
        ASSERT_TRUE(culling.ContainsObject(*parcel));
        ASSERT_FALSE(inView(*parcel));
        ASSERT_FALSE(parcel->sceneObject().isActiveSelf()) << "Beyond the view, it is switched off.";
    }

    player.tap(screen(Vector2(sceneObject("Switch").transform().position()) + Vector2(0, 0.1f)));
    std::vector<bool> cameIn(parcels.size(), false);
    for (int frame = 0; frame < 240; ++frame) {
        step(1);
        for (std::size_t i = 0; i < parcels.size(); ++i) {
            const InteractableObjectBaseInit& parcel = *parcels[i];
            ASSERT_EQ(parcel.sceneObject().isActiveSelf(), inView(parcel))
                << "parcel " << i << " at " << parcel.position2D().x << " in frame " << frame;
            cameIn[i] = cameIn[i] || inView(parcel);
        }
    }
    EXPECT_TRUE(belt().isRunning());
    EXPECT_EQ(cameIn, std::vector<bool>(parcels.size(), true)) << "All three were carried into the view.";
}

} // namespace
} // namespace dv::game
