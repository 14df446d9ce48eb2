/*
 * Taps the switches of a stage and checks which decorations show, where moving parts stand and
 * which numbers are saved. Each switch keeps the number of its current state, and a tap goes on to
 * the next one and from the last back to the first. The numbers are saved together in the record's
 * dec array, in the order of stateData. Slides and moves take time, so the tests step past their
 * duration to see the end, or stop within it to see them under way.
 */
#include "core/json/json.h"
#include "game/stage/stage_controller.h"
#include "support/game/location_test.h"
#include "support/game/near.h"

namespace dv::game {
namespace {

using namespace dv::test;

/// Lights with three decorations (red, blue, a curtain that slides down) and a star that moves between two marks.
constexpr auto STAGE = R"({"extends": "test/thing",
  "InteractableObjectHolder": {"interactableObject": {"StageController": {
    "settings": {"appearDuration": 1, "disappearDuration": 1, "appearEase": "Linear", "disappearEase": "Linear",
                 "moveDuration": 0.2},
    "stateData": [
      {"clickablePart": "Lights", "states": [{"states": ["Red"]}, {"states": ["Blue"]}, {"states": ["Curtain"]}]},
      {"clickablePart": "Wand", "states": [{"states": ["ToLeft"]}, {"states": ["ToRight"]}]}
    ]}}},
  "BoxCollider": null, "TriggerForwarder": null,
  "children": {
    "Lights": {"position": [-1, 0.5], "BoxCollider": {"size": [0.6, 0.6]}, "TriggerForwarder": {}, "ClickablePart": {}},
    "Wand": {"position": [1, 0.5], "BoxCollider": {"size": [0.6, 0.6]}, "TriggerForwarder": {}, "ClickablePart": {}},
    "Red": {"EnableDisableState": {"enableDisableObject": "Lamp"}, "children": {"Lamp": {}}},
    "Blue": {"EnableDisableState": {"enableDisableObject": "Lamp"}, "children": {"Lamp": {"active": false}}},
    "Curtain": {"TweenState": {"sceneParts": [{"transform": "Cloth", "showPosition": [0, 1, 0], "hidePosition": [0, 3, 0]}]},
                "children": {"Cloth": {"position": [0, 3]}}},
    "Star": {"position": [0, 2]},
    "MarkLeft": {"position": [-2, 2]},
    "MarkRight": {"position": [2, 2]},
    "ToLeft": {"MoveTransformState": {"object": "../Star", "position": "../MarkLeft"}},
    "ToRight": {"MoveTransformState": {"object": "../Star", "position": "../MarkRight"}}
  }})";

class StageTest : public LocationTest {
protected:
    // The template is added here, ahead of any openStage(), because the location's object extends
    // it by name.
    void SetUp() override {
        LocationTest::SetUp();
        addTemplate("test/stage", STAGE);
    }
    void openStage() { open(R"({"Stage": {"extends": "test/stage", "position": [0, -2.5]}})"); }
    StageControllerInit& stage() const { return dynamic_cast<StageControllerInit&>(object("Stage")); }
    // Index 0 is the first entry of stateData, Lights. Wand is index 1.
    StateChanger& lights() const { return *stage().stateChangers()[0]; }
    // The path must name a child that exists, since the result of find is dereferenced as it is.
    SceneObject& part(const std::string& path) const { return *object("Stage").sceneObject().find(path); }
    bool shows(const std::string& path) const { return part(path).isActiveSelf(); }
    float clothY() const { return part("Curtain/Cloth").transform().localPosition().y; }
    void tapLights() {
        player.tap(screen({-1, -2}));
        // Outlasts the appear and disappear durations of 1 second, so the curtain is at rest when
        // the next check or tap comes.
        stepSeconds(1.2f);
    }
    std::vector<int> savedNumbers() const {
        std::vector<int> numbers;
        const Json record = SaveDataConverter::WriteJson(*stage().CreateSaveData());
        for (const Json& number : record.at("dec").elements()) {
            numbers.push_back(number.asInt());
        }
        return numbers;
    }
    // Replaces only dec in a freshly written record, so the rest stays valid, and applies it to
    // the stage that is already open, without a relaunch.
    void restore(const std::string& numbers) {
        Json record = SaveDataConverter::WriteJson(*stage().CreateSaveData());
        record["dec"] = Json::parse(numbers);
        // A lookup of any other object's data gets a null pointer, so the restore works from this
        // one record.
        const SaveDataLookup noOthers = [](const IObjectId&) { return SaveDataPtr(); };
        SetStateFromSaveResult later;
        SaveDataConverter::ReadFromJObject(record)->restore({stage(), *stage().maybeCommonArgs(), noOthers, later});
    }
};

// Four taps on three states run 1, 2, 0, 1. Both switches start at 0 although no state has been
// applied yet, so the first tap shows Blue and not Red.
TEST_F(StageTest, EachTapShowsTheNextDecorationAndTheNumbersAreSavedAndRestored) {
    openStage();
    EXPECT_EQ(savedNumbers(), (std::vector<int>{0, 0}));
    EXPECT_EQ(SaveDataConverter::WriteJson(*stage().CreateSaveData()).at("t").asInt(), 5);

    tapLights();
    EXPECT_EQ(lights().currentDecoration(), 1);
    EXPECT_TRUE(shows("Blue/Lamp"));
    EXPECT_TRUE(shows("Red/Lamp")) << "What the scene shows and no switch has shown is not hidden by the first tap.";
    tapLights();
    EXPECT_EQ(lights().currentDecoration(), 2);
    EXPECT_FALSE(shows("Blue/Lamp"));
    EXPECT_NEAR(clothY(), 1, 1e-3f) << "The curtain has come down.";
    tapLights();
    EXPECT_EQ(lights().currentDecoration(), 0);
    EXPECT_NEAR(clothY(), 3, 1e-3f);
    tapLights();
    EXPECT_EQ(savedNumbers(), (std::vector<int>{1, 0}));

    player.tap(screen({1, -2}));
    stepSeconds(0.5f);
    EXPECT_EQ(savedNumbers(), (std::vector<int>{1, 1}));

    relaunch();
    EXPECT_EQ(savedNumbers(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(shows("Blue/Lamp"));
    EXPECT_FALSE(shows("Red/Lamp")) << "A restore applies every state at once.";
    // Two taps lead from the restored 1 through the curtain at 2 to Red at 0.
    tapLights();
    tapLights();
    EXPECT_TRUE(shows("Red/Lamp"));
    EXPECT_FALSE(shows("Blue/Lamp"));
}

// The curtain slides from 3 to 1 in one second, so it is near 2 after half of it. Turned back
// there, it must start from 2 and not jump to either end.
TEST_F(StageTest, ASwitchInTheMiddleOfASlideTurnsBackFromWhereTheCurtainIs) {
    openStage();
    lights().SetDecorationsToSpecific(2, false);
    stepSeconds(0.5f);
    const float halfway = clothY();
    EXPECT_GT(halfway, 1.5f);
    EXPECT_LT(halfway, 2.5f);

    lights().SetDecorationsToSpecific(0, false);
    // At 2 units a second the cloth rises by about 0.5 to 2.5, which is above the turning point
    // and still short of 3.
    stepSeconds(0.25f);
    EXPECT_GT(clothY(), halfway) << "It goes back up from where it was.";
    EXPECT_LT(clothY(), 3 - 1e-3f);
    // This makes 0.6 seconds on the way back, enough for the 0.5 it needs. Stretched over the full
    // second, the cloth would only be at about 2.6.
    stepSeconds(0.35f);
    EXPECT_NEAR(clothY(), 3, 1e-3f) << "in about the half of its duration that the way back takes.";
}

// The switch has states 0 to 2, so 7 matches none and all are hidden. The third number, 4, has no
// switch and is dropped with a log entry.
TEST_F(StageTest, ANumberOutsideTheSwitchHidesAllAndSurplusNumbersArePassedOver) {
    openStage();
    restore("[7, 1, 4]");
    EXPECT_EQ(log.take("saved 3 decorations, but it has 2 switches"), 1);
    EXPECT_FALSE(shows("Red/Lamp"));
    EXPECT_FALSE(shows("Blue/Lamp"));
    EXPECT_NEAR(clothY(), 3, 1e-3f);
    EXPECT_EQ(savedNumbers(), (std::vector<int>{7, 1})) << "The number is kept as it was.";
    // From 7 the tap goes to the first state. Plain counting on with (7 + 1) mod 3 would give 2,
    // the curtain.
    tapLights();
    EXPECT_EQ(lights().currentDecoration(), 0);
    EXPECT_TRUE(shows("Red/Lamp"));

    restore("[-1]");
    EXPECT_FALSE(shows("Red/Lamp"));

    Json record = SaveDataConverter::WriteJson(*stage().CreateSaveData());
    record["dec"] = Json();
    // EXPECT_THROW checks only the type, so the inner catch compares the message and throws again
    // for the outer check to see.
    EXPECT_THROW(
        {
            try {
                StageControllerSaveData::ReadFromJObject(record);
            } catch (const std::exception& error) {
                EXPECT_STREQ(error.what(), "saved array is wrong");
                throw;
            }
        },
        std::exception);
}

// The mark is moved after the stage has opened but before the tap, so a target remembered at the
// opening would send the star to (2, 2).
TEST_F(StageTest, AMoveGoesToWhereTheMarkIsWhenItIsShown) {
    openStage();
    part("MarkRight").transform().setLocalPosition({3, 2.5f, 0});
    player.tap(screen({1, -2}));
    stepSeconds(0.5f);
    EXPECT_TRUE(near(XY(part("Star").transform().localPosition()), {3, 2.5f}, 1e-3f));
}

// The sorting sets the stage's depth after the garden has opened, while a move shown at the opening may still run:
// the moved part keeps to the stage's depth, and is not left at the depth the stage had when the move began, where the
// spotlight shone in front of everybody on the lawn.
TEST_F(StageTest, AMovedPartKeepsToTheStagesDepthWhenTheStageIsSortedDuringTheMove) {
    openStage();
    player.tap(screen({1, -2}));
    // Only two steps, so that the move of 0.2 seconds is still running when the depth changes.
    step(2);
    Transform& stageTransform = object("Stage").transform();
    Vector3 deeper = stageTransform.position();
    deeper.z = 40;
    stageTransform.setPosition(deeper);
    stepSeconds(0.5f);
    EXPECT_TRUE(near(XY(part("Star").transform().localPosition()), {2, 2}, 1e-3f));
    EXPECT_NEAR(part("Star").transform().position().z, part("MarkRight").transform().position().z, 1e-3f);
    // The comparison with the mark would also hold if both had kept the old depth, so the value
    // itself is checked too.
    EXPECT_NEAR(part("Star").transform().position().z, 40, 1e-3f);
}

} // namespace
} // namespace dv::game
