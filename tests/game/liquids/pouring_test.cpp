// The game's own cups, jugs and machines, in a small room.

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "game/food/food.h"
#include "game/liquids/liquid_container.h"
#include "game/snapping/snapping.h"
#include "support/game/character_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using PourState = IsPouringLiquidCondition::PourState;

constexpr Color RED{1, 0, 0};
constexpr Color WATER = Color::fromHex(0x8ecbea);

class PouringTest : public test::CharacterTest {
protected:
    LiquidContainer& container(std::string_view name) const { return property<LiquidContainer>(name); }
    float level(std::string_view name) const { return container(name).fillAmount(); }
    LiquidsState liquids(std::string_view name) const { return container(name).state().liquids; }
    // Replaces the whole state with a single layer, so earlier layers and floaters are gone.
    void fill(std::string_view name, Color color, float amount = 1) const {
        container(name).setState({LiquidsState(DrinkState{color, Percentage(amount)})});
    }
    SceneObject& part(std::string_view name, std::string_view path) const {
        return *Handle(object(name).sceneObject().find(path));
    }
    void put(std::string_view name, std::string_view onto, bool isImmediate = true) {
        // A refused snap ends this helper, not the test that called it.
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(property<ICustomSnapperHolder>(onto), object(name),
                                                           commonArgs(), {.isImmediate = isImmediate}));
    }
};

TEST_F(PouringTest, AJugWaitsThenTiltsAndPoursWithItsFloatersAndBothAreSaved) {
    open();
    spawn("kitchen/glass", {0, GROUND_Y});
    spawn("kitchen/jug", {3, GROUND_Y});
    fill("glass", RED);
    player.down(0, "jug");
    step(15);
    // The jug is held to the right of the glass, so it will tilt to the left. It waits first: 29
    // frames later nothing has flowed.
    player.move(0, screen({0.3f, GROUND_Y + 0.7f}));
    step(29);
    EXPECT_EQ(liquids("glass"), LiquidsState::fullOf(RED));
    EXPECT_EQ(level("jug"), 1);

    ASSERT_TRUE(stepUntil([&] { return level("jug") < 0.8f; }, 60));
    EXPECT_EQ(container("jug").isPouring().value().pourState, PourState::PouringToTheLeft);
    EXPECT_GT(part("jug", "Tilt").transform().localEulerAngles().z, 20);
    stepSeconds(1.5f);
    // Both began full, so the flow stops by itself at equal shares while the jug is still held.
    // The glass keeps 0.5 of RED, and the 0.5 it gained is what the jug lost.
    EXPECT_EQ(container("jug").isPouring().value().pourState, PourState::NotPouring);
    letGo();
    EXPECT_NEAR(liquids("glass").drink1->percentage.value(), 0.5, 0.03);
    EXPECT_NEAR(liquids("glass").drink2->percentage.value(), 0.5, 0.03);
    EXPECT_NEAR(level("jug"), 0.5, 0.03);

    // Copied before reopening, which makes the objects anew. `fill` gave the glass no floaters, so
    // the bubbles came over with the jug's liquid.
    const LiquidContainerState glass = container("glass").state();
    const float left = level("jug");
    EXPECT_EQ(glass.floater->floaterName, "bubbles");
    reopen();
    EXPECT_EQ(container("glass").state(), glass);
    EXPECT_EQ(level("jug"), left);
}

TEST_F(PouringTest, ATapPoursOnlyWhileItIsOpenAndNeverEmpties) {
    open(R"({"Tap": {"extends": "kitchen/tap", "position": [0, -2.5]}})");
    spawn("kitchen/glass", {3, GROUND_Y});
    carry("glass", {0, -2.1f});
    stepSeconds(1.5f);
    EXPECT_EQ(level("glass"), 0);
    // The glass is put down away from the tap, which leaves the hand free to open it.
    player.move(0, screen({3, -2}));
    letGo();

    tap("Tap");
    carry("glass", {0, -2.1f});
    stepSeconds(1.5f);
    EXPECT_EQ(liquids("glass").topColor(), WATER);
    EXPECT_FLOAT_EQ(level("glass"), 1);
    EXPECT_EQ(liquids("Tap"), LiquidsState::fullOf(WATER));
}

TEST_F(PouringTest, ADrinkerTakesItAllAndAnEmptySavedJugRemembersItsColor) {
    open();
    spawn("kitchen/jug", {0, GROUND_Y});
    InteractableObjectBaseInit& drinker = spawn("test/toy", {3, GROUND_Y});
    const Color lemonade = liquids("jug").topColor();
    // The first call is refused and moves nothing; after 0.6 s the jug is ready. Rates are per
    // second, so 30 for one frame of 1/60 s takes 0.5. Draining at 60 could take 1 but gets the
    // 0.5 that is left, and the next call finds nothing and returns false.
    EXPECT_FALSE(container("jug").pourInto(drinker, 30));
    stepSeconds(0.6f);
    EXPECT_TRUE(container("jug").pourInto(drinker, 30));
    EXPECT_NEAR(level("jug"), 0.5, 0.001);
    EXPECT_TRUE(container("jug").drain(60));
    EXPECT_FALSE(container("jug").drain(60));
    reopen();
    EXPECT_EQ(container("jug").state(), (LiquidContainerState{{None, None, None, lemonade}}));
}

TEST_F(PouringTest, EachKindOfFillShowsTheLevelAndTheColor) {
    open();
    for (const std::string name : {"cup_sky", "pot", "blender"}) {
        spawn("kitchen/" + name, {0, GROUND_Y});
        fill(name, RED, 0.5f);
    }
    // The cup and the pot show their level by the height of the drink's sprite and tint that
    // sprite; the blender uses the _Cutoff and colour of its material instead.
    EXPECT_NEAR(part("cup_sky", "Tilt/Drink").transform().localPosition().y, 0.16, 0.001);
    EXPECT_NEAR(part("pot", "Tilt/Drink").transform().localPosition().y, 0.19, 0.001);
    EXPECT_EQ(part("cup_sky", "Tilt/Drink").component<SpriteRenderer>()->color(), RED);
    EXPECT_EQ(part("pot", "Tilt/Drink").component<SpriteRenderer>()->color(), RED);
    const Material& material = part("blender", "Tilt/Picture/Drink").component<SpriteRenderer>()->sharedMaterial();
    EXPECT_EQ(material.color(), RED);
    EXPECT_EQ(material.number("_Cutoff"), 0.5f);
}

TEST_F(PouringTest, AShakenSurfaceSwingsBackALittleLessEachTime) {
    open();
    spawn("kitchen/jug", {-3, GROUND_Y});
    player.down(0, "jug");
    step(15);
    for (int frame = 0; frame < 20; ++frame) {
        player.move(0, screen({-3 + 0.3f * static_cast<float>(frame), GROUND_Y + 0.5f}));
    }
    // Held by reference so that `swing` reads the current angle at each call. The shader value is
    // in radians.
    const PropertyBlock& block = part("jug", "Tilt/Drink").component<SpriteRenderer>()->properties();
    const auto swing = [&] { return glm::degrees(*block.get<float>("_Rot")); };
    EXPECT_NEAR(swing(), -25, 0.01);

    std::vector<float> turns;
    // A turn is found where the last change and the new one have opposite signs. Readings of 5, 8,
    // 6 change by 3 and -2, whose product is negative, so 8 is recorded. Still frames are skipped,
    // since storing their 0 in `rise` would hide a turn, and the initial 0 keeps the first
    // movement from counting as one.
    for (float before = swing(), rise = 0; turns.size() < 4;) {
        step();
        const float now = swing();
        if (now != before && std::exchange(rise, now - before) * (now - before) < 0) {
            turns.push_back(before);
        }
        before = now;
        // Ends the test if the surface comes to rest before its fourth turn.
        ASSERT_LT(clocks().gameTime(), 60);
    }
    // Each of these swings goes to the other side with 0.8 of the size: 10 degrees, then -8, then
    // 6.4.
    EXPECT_NEAR(turns[2] / turns[1], -0.8, 0.01);
    EXPECT_NEAR(turns[3] / turns[2], -0.8, 0.01);
}

TEST_F(PouringTest, TheBlenderTakesTheColorOfNewFoodAndUsesItUpUnlessItIsTakenOut) {
    open();
    spawn("kitchen/blender", {0, GROUND_Y});
    spawn("food/tomato", {3, GROUND_Y});
    const Color tomato = property<Food>("tomato").GetColor();
    fill("blender", WATER, 0.2f);
    put("tomato", "blender");
    // New food recolours the contents at once but leaves the amount at 0.2.
    EXPECT_EQ(liquids("blender"), LiquidsState(DrinkState{tomato, Percentage(0.2f)}));

    player.tap(screen({0, GROUND_Y + 0.2f}));
    ASSERT_TRUE(stepUntil([&] { return level("blender") > 0.4f; }));
    // Taking the tomato out stops the filling shortly after 0.4 and leaves the tomato whole, so it
    // can go back in below. Left in to the end, it is used up and the blender is full.
    SnappingExts::UnsnapThisFromEverythingAndFall(object("tomato"));
    stepSeconds(2);
    EXPECT_LT(level("blender"), 0.45f);
    ASSERT_EQ(objects("tomato").size(), 1u);
    EXPECT_FLOAT_EQ(part("blender", "Tilt/Inside").transform().localPosition().y, -0.04f);

    put("tomato", "blender");
    player.tap(screen({0, GROUND_Y + 0.2f}));
    EXPECT_TRUE(stepUntil([&] { return objects("tomato").empty(); }));
    EXPECT_FLOAT_EQ(level("blender"), 1);
}

TEST_F(PouringTest, AJuicerPoursIntoItsCupAndLeavesWhatIsNoFood) {
    // The braces in this pattern are doubled for format. Text passed as `more` is inserted as it
    // stands, so its braces are single.
    const auto holder = [](std::string_view type, std::string_view more) {
        return format(
            R"("SnapperHolder": {{"simultaneouslySnapped": 2, "snapTypes": [{{"DefaultHolderType": "{}"}}]}}{})", type,
            more);
    };
    // The snapper type gets the stone into the Hopper although it is no food, so it is the
    // conversion that turns it down, not the snapping. The Hopper takes two things at once, which
    // leaves a place for the orange.
    addTemplate("stone",
                objectWith("test/trinket", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Food"}]})"));
    open(format(R"({{"Hopper": {}, "Stand": {}}})",
                objectWith("test/thing", holder("snap/types/Food", ""),
                           R"("position": [-4, -2.5], "SnapperHolderForwarder": {})"),
                objectWith("test/thing",
                           holder("snap/types/Cup",
                                  R"(, "Clickable": {"actions": [{"TurnSnappedItemIntoLiquidAndPourIntoSnappedItem": {
                    "sourceHolder": {"SnapperHolderForwarder": "../Hopper"}, "targetHolder": {"SnapperHolderForwarder": "."}, "conversionRate": 4}}]})"),
                           R"("position": [-2, -2.5], "SnapperHolderForwarder": {})")));
    for (const char* address : {"stone", "food/orange", "kitchen/glass"}) {
        spawn(address, {3, GROUND_Y});
    }
    put("stone", "Hopper");
    put("orange", "Hopper");
    put("glass", "Stand");
    player.tap(screen({-2.42f, -1.55f}));
    EXPECT_TRUE(stepUntil([&] { return objects("orange").empty(); }));
    EXPECT_FLOAT_EQ(level("glass"), 1);
    EXPECT_EQ(objects("stone").size(), 1u);
    EXPECT_EQ(log.take("Snapped object is not supported: "), 1);
}

TEST_F(PouringTest, TheCocoaMachineFillsItsCupUntilThatIsTakenAway) {
    open(R"({"Machine": {"extends": "cafe/cocoa_machine", "position": [0, -2.5]}})");
    spawn("kitchen/cup_sky", {3, GROUND_Y});
    // Snapping the cup in is enough to start the machine; nothing has to be tapped.
    put("cup_sky", "Machine", false);
    ASSERT_TRUE(stepUntil([&] { return level("cup_sky") > 0.3f; }));
    SnappingExts::UnsnapThisFromEverythingAndFall(object("cup_sky"));
    // A second is long enough to fill the cup from here, as the end of the test shows, so a level
    // still below 0.4 means that the flow has stopped.
    stepSeconds(1);
    EXPECT_LT(level("cup_sky"), 0.4f);
    put("cup_sky", "Machine", false);
    stepSeconds(1);
    EXPECT_FLOAT_EQ(level("cup_sky"), 1);
}

} // namespace
} // namespace dv::game
