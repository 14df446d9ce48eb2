/*
 * Drives the examination machines as a player would: a location written as JSON is opened, things
 * are spawned and dragged onto a machine, time is stepped, and then displays, active flags and
 * save records are read. Scales and testing machine both hold things through a snapper holder, so
 * their tests check that holder along with what the machine makes of its content. Fixtures add
 * their templates in SetUp, after the base has set up, and a location has to be open before
 * anything is spawned. Rounding, tinting and the probe's relative position are plain functions,
 * tested without a scene.
 */
#include "core/json/json.h"
#include "engine/loop/clocks.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "game/dragging/draggable.h"
#include "game/examination/drip_holder.h"
#include "game/examination/holder_machine_save_data.h"
#include "game/examination/scales.h"
#include "game/examination/testing_machine.h"
#include "game/examination/ultrasound.h"
#include "game/liquids/liquid_container.h"
#include "game/saving/save_data.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapper_holder_save_data.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using namespace dv::test;

/// Scales with a pan that takes small things, and a display.
constexpr std::string_view SCALES = R"({
  "InteractableObjectHolder": {"interactableObject": {"Scales": {
    "sortingData": {"size": [2, 1, 0.01], "centerOffset": [0, 0.5, 0]},
    "snapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}], "snapParent": "Pan/Top",
                      "simultaneouslySnapped": 3},
    "textMesh": "Display",
    "movablePart": "Pan"
  }}},
  "BoxCollider": {"size": [2, 1], "offset": [0, 0.5]},
  "TriggerForwarder": {},
  "children": {
    "Pan": {"children": {"Top": {"position": [0, 1]}}},
    "Display": {"position": [0, 0.5], "TextMesh": {}}
  }
})";

// The two weights and the feather have the same kind of snapper, which the pan accepts, so they
// differ only in what they weigh.
class ScalesTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addTemplate("scales", std::string(SCALES));
        // The number is joined into the template text, so one lambda makes a toy of any whole
        // weight.
        const auto weight = [](int kilos) {
            return objectWith("test/toy", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]},
                                             "Weighable": {"weight": )" +
                                              std::to_string(kilos) + "}");
        };
        addTemplate("weight25", weight(25));
        addTemplate("weight80", weight(80));
        // It can be snapped but has no Weighable at all, which is a different case from a weight
        // of zero.
        addTemplate("feather", objectWith("test/toy",
                                          R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]})"));
    }
    void openScales() {
        open(R"({"Scales": {"extends": "scales", "position": [2, -2.5]}})");
        // Gives the scales time to start up before a test reads them.
        stepSeconds(0.6f);
    }
    // Looked up by name at each call, so it stays right after a location is reopened. A cast to a
    // reference throws if the object is of another kind, and the test then fails there.
    ScalesInit& scales() const { return dynamic_cast<ScalesInit&>(object("Scales")); }
    std::string display() const { return sceneObject("Display").component<engine::TextMesh>()->text(); }
    // The template gives the pan no position, so it rests at 0 and a sinking pan reads below zero.
    float panY() const { return sceneObject("Pan").transform().localPosition().y; }
    // The place where things snap is 1 above the pan's origin, so a thing let go at 1.2 is just
    // over it.
    void snapOnto(const std::string& name) { drag(name, scales().position2D() + Vector2{0, 1.2f}); }
};

TEST_F(ScalesTest, TheDisplayCountsToTheTotalAndThePanSinksInTheTimeTheChangeTakes) {
    openScales();
    EXPECT_EQ(display(), "0");
    spawn("weight25", {-3, -2.5});
    snapOnto("weight25");
    ASSERT_EQ(scales().snapperHolder().currentlySnapped().value().size(), 1u);
    // Counting takes longer for a larger change: the test allows 1.3 seconds for 25 here and 2.1
    // seconds for the 80 below.
    stepSeconds(1.3f);
    EXPECT_EQ(display(), "25");
    EXPECT_NEAR(panY(), -0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(scales().currentWeight(), 25);

    // A thing with no weight of its own adds none; a heavy one sends the pan to the end of its way.
    spawn("feather", {-4, -2.5});
    snapOnto("feather");
    stepSeconds(0.6f);
    // The feather has taken a place on the pan, but the total stays at 25.
    EXPECT_EQ(display(), "25");
    spawn("weight80", {-5, -2.5});
    snapOnto("weight80");
    stepSeconds(2.1f);
    // 25 and 0 and 80 make 105. The three things also use up the three places that the holder
    // allows at once.
    EXPECT_EQ(display(), "105");
    // The pan went down 0.5 for 25. In the same proportion 105 would take it down 2.1, but its way
    // ends at 1.
    EXPECT_NEAR(panY(), -1, 1e-4f);
}

TEST_F(ScalesTest, WhatLiesOnItIsFoundThereAgainAndWeighedAnew) {
    openScales();
    spawn("weight25", {-3, -2.5});
    snapOnto("weight25");
    stepSeconds(1.3f);

    const Json record = SaveDataConverter::WriteJson(*scales().CreateSaveData());
    // This 25 is the number of the record's kind and has nothing to do with the weight on the pan;
    // the testing machine writes 24 in the same field.
    EXPECT_EQ(record.at("t").asInt(), 25);
    ASSERT_TRUE(record.contains("prs"));
    ASSERT_TRUE(record.contains("loc"));
    // The field is removed from a copy, so the whole record stays as it was written.
    Json withoutHolder = record;
    withoutHolder.erase("prs");
    EXPECT_ANY_THROW(SaveDataConverter::ReadFromJObject(withoutHolder)) << "A record needs what the holder held.";

    reopen();
    ASSERT_EQ(scales().snapperHolder().currentlySnapped().value().size(), 1u);
    // Half a second is less than counting to 25 takes, so the weight is caught on its way between
    // the two ends.
    stepSeconds(0.5f);
    EXPECT_GT(scales().currentWeight(), 0) << "The display starts from nothing and counts up to what it holds.";
    EXPECT_LT(scales().currentWeight(), 25);
    stepSeconds(0.8f);
    // With the 0.8 seconds more, the scales have had the same 1.3 seconds as when the weight was
    // first put on, and they end at the same number and depth.
    EXPECT_EQ(display(), "25");
    EXPECT_NEAR(panY(), -0.5f, 1e-4f);
}

TEST_F(ScalesTest, ARecordOfAnotherKindOfMachineIsNotTakenInAndItsKindIsNamed) {
    openScales();
    InteractableObjectBaseInit& weight25 = spawn("weight25", {-3, -2.5});
    stepSeconds(0.5f);
    // As it is while a location loads, before it lands anywhere.
    weight25.TrySurfaceUnsnap();
    const IObjectId weight = weight25.objectId();
    // A lookup that finds no record for any id, so the restoring has to work with the object that
    // is already in the scene.
    const SaveDataLookup none = [](const IObjectId&) { return SaveDataPtr(); };
    // Only the kind changes between calls: the location, the id held and the machine restored are
    // the same. The number of things snapped afterwards tells whether the record was taken in.
    const auto restore = [&](SaveDataType type) {
        const HolderMachineSaveData record(type, scales().objectLocation(),
                                           makeShared<SnapperHolderSaveData>(std::vector{weight}));
        SetStateFromSaveResult later;
        record.restore({scales(), commonArgs(), none, later});
        return scales().snapperHolder().currentlySnapped().value().size();
    };
    // The wrong kind has to be tried first. Once the right record has put the weight on the pan, a
    // refused one would still find a thing there and the count would not show the refusal.
    EXPECT_EQ(restore(SaveDataType::TestingMachine), 0u);
    // The message names the kind that the record asks for, not the kind of the machine it was
    // given to.
    EXPECT_EQ(log.take("Init is not of TestingMachine type."), 1);
    EXPECT_EQ(restore(SaveDataType::Scale), 1u);
}

TEST_F(ScalesTest, AThingLetGoOverTheWeighingScaleFallsAsAnywhereElseAndTheScaleKeepsNothing) {
    // A tall scale, so that the thing is over it while it is held high above the ground.
    addTemplate("weighing", R"({
      "InteractableObjectHolder": {"interactableObject": {"WeighingScale": {
        "sortingData": {"size": [2, 0.4, 0.01], "centerOffset": [0, 0.2, 0]}}}},
      "BoxCollider": {"size": [2, 5], "offset": [0, 2.5]},
      "TriggerForwarder": {}
    })");
    // Standing at -2.5 with a collider 5 high, the scale covers heights from -2.5 to 2.5, so the
    // drop at 1.5 below is well inside it.
    open(R"({"Weighing": {"extends": "weighing", "position": [2, -2.5]}})");
    spawn("weight25", {-3, -2.5});
    drag("weight25", {2, 1.5f});
    stepSeconds(2);
    // The thing is let go at 1.5. Being below -1.5 after two seconds means that it fell nearly all
    // the way to the ground at -2.5.
    EXPECT_LT(object("weight25").position2D().y, -1.5f) << "It does not hang in the air over the scale.";
    EXPECT_NEAR(object("weight25").position2D().x, 2, 0.3f);
    // With no holder in its template, the machine can still write a record, under a kind of its
    // own.
    EXPECT_EQ(SaveDataConverter::WriteJson(*object("Weighing").CreateSaveData()).at("t").asInt(), 100);
}

TEST(ScalesDisplayTest, AHalfGoesToTheEvenNumber) {
    // 2.5 lies between 2 and 3 and goes to 2, while 3.5 goes to 4; rounding halves up would give 3
    // for the first. Minus a half goes to zero and must be shown without a minus sign.
    const std::vector<std::pair<float, std::string>> cases{
        {2.5f, "2"}, {3.5f, "4"}, {0.49f, "0"}, {24.6f, "25"}, {-0.5f, "0"}};
    for (const auto& [weight, shown] : cases) {
        EXPECT_EQ(ScalesInit::DisplayedWeight(weight), shown) << weight;
    }
}

TEST(TestingMachineColourTest, TheGermsTakeTheSamplesHueTurnedByTheirOwnAndKeepTheirShade) {
    // Red turned by a quarter is yellow-green, at the germ's own saturation and value of a half.
    const Color tinted = TestingProcessVirus::WithHueOf(Color(1, 0, 0), 0.25f, Color(0.5f, 0.25f, 0.25f));
    // Red has hue 0, and a quarter turn gives 0.25, halfway between yellow and green. The germ's
    // value is 0.5 and its saturation (0.5 - 0.25) / 0.5 = 0.5, so the channels run from 0.25 to
    // 0.5: green is at the top, blue at the bottom, and red midway at 0.375.
    EXPECT_NEAR(tinted.r, 0.375f, 1e-5f);
    EXPECT_NEAR(tinted.g, 0.5f, 1e-5f);
    EXPECT_NEAR(tinted.b, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(tinted.a, 1);
    // A whole turn and more wraps round; a value above 1 is kept.
    const Color bright = TestingProcessVirus::WithHueOf(Color(0, 0, 1), 1.5f, Color(2, 0, 0));
    // Blue has hue 2/3. Adding 1.5 gives about 2.167, and without the whole turns 1/6 is left,
    // which is yellow. The germ's value of 2 is not cut to 1, so red and green both come out as 2.
    EXPECT_NEAR(bright.r, 2, 1e-5f) << "blue turned by half is yellow";
    EXPECT_NEAR(bright.g, 2, 1e-5f);
    EXPECT_NEAR(bright.b, 0, 1e-5f);
}

/// A testing machine whose germs show while its sample holds anything, and a sample tube.
class TestingMachineTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // Each set of actions switches a child of its own, so a test can tell which one ran: Light
        // for the holder's snapping, Germs for the testing process, and Tapped for the click. All
        // three start inactive.
        addTemplate("tester", R"({
          "InteractableObjectHolder": {"interactableObject": {"TestingMachine": {
            "sortingData": {"size": [2, 1, 0.01], "centerOffset": [0, 0.5, 0]},
            "snapperHolder": {"snapTypes": [{"DefaultHolderType": "snap/types/Small"}], "snapParent": "Slot",
                              "onSnapActions": [{"EnablerDisablerAction": {"objects": {"enableObjects": ["Light"]}}}]},
            "testActions": {"TestingProcessVirus": {
              "actionsEnable": [{"EnablerDisablerAction": {"objects": {"enableObjects": ["Germs"]}}}],
              "actionsDisable": [{"EnablerDisablerAction": {"objects": {"disableObjects": ["Germs"]}}}],
              "spriteColorPresets": [{"hueDifference": 0.5, "spriteRenderers": ["Germs"]}]
            }},
            "properties": {"Clickable": {"actions": [{"EnablerDisablerAction": {"objects": {"enableObjects": ["Tapped"]}}}]}}
          }}},
          "BoxCollider": {"size": [2, 1], "offset": [0, 0.5]},
          "TriggerForwarder": {},
          "children": {
            "Slot": {"position": [0, 1]},
            "Light": {"active": false},
            "Tapped": {"active": false},
            "Germs": {"active": false, "SpriteRenderer": {"color": "#ff8080"}}
          }
        })");
        addTemplate("tube",
                    objectWith("test/toy", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "snap/types/Small"}]},
                                                      "LiquidContainer": {})"));
    }
    void openTester() { open(R"({"Tester": {"extends": "tester", "position": [2, -2.5]}})"); }
    TestingMachineInit& tester() const { return dynamic_cast<TestingMachineInit&>(object("Tester")); }
    bool germsShow() const { return sceneObject("Germs").isActiveSelf(); }
    // Sets what the tube holds directly instead of pouring, then steps so that the machine can
    // react. The tube has to be spawned first.
    void fill(const Color& color) {
        object("tube").GetProperty<LiquidContainer>()->setState({LiquidsState::fullOf(color)});
        step(2);
    }
};

TEST_F(TestingMachineTest, TheGermsShowWhileTheSampleHoldsADrinkInItsColourAndTheHolderRunsItsOwnSteps) {
    openTester();
    spawn("tube", {-3, -2.5});
    drag("tube", tester().position2D() + Vector2{0, 1.2f});
    ASSERT_EQ(tester().snapperHolder().currentlySnapped().value().size(), 1u);
    EXPECT_TRUE(sceneObject("Light").isActiveSelf()) << "The holder's own snap actions run.";
    EXPECT_FALSE(germsShow()) << "An empty sample shows nothing.";

    fill(Color(1, 0, 0));
    EXPECT_TRUE(germsShow());
    const Color tint = sceneObject("Germs").component<engine::SpriteRenderer>()->color();
    // The preset turns the sample's hue by 0.5 and keeps the germs' own shade. The germs' #ff8080
    // has full value and about half saturation, so cyan comes out near (0.5, 1, 1), with more blue
    // than red.
    EXPECT_GT(tint.b, tint.r) << "Red turned half round the wheel is cyan.";
    fill(Color(0, 0, 0, 0));
    // A default state is an empty container, which is what ends the showing here.
    object("tube").GetProperty<LiquidContainer>()->setState({});
    step(2);
    EXPECT_FALSE(germsShow()) << "Each change of the sample plays the matching actions.";

    fill(Color(0, 1, 0));
    EXPECT_TRUE(germsShow());
    // The tube still holds its green drink when it is pulled out, so the germs can only vanish
    // because the sample has left the holder.
    drag("tube", {-3, -2.5f});
    EXPECT_TRUE(tester().snapperHolder().currentlySnapped().value().empty());
    EXPECT_FALSE(germsShow()) << "Taking the sample away.";

    // What it holds comes back with it, and the testing follows it again.
    drag("tube", tester().position2D() + Vector2{0, 1.2f});
    // Nothing is filled after this, so germs that show again prove that the drink, the snapping
    // and the watching of the sample were all restored.
    reopen();
    ASSERT_EQ(tester().snapperHolder().currentlySnapped().value().size(), 1u);
    step(2);
    EXPECT_TRUE(germsShow());
    const Json record = SaveDataConverter::WriteJson(*tester().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 24);
    EXPECT_EQ(SaveDataConverter::ReadFromJObject(record)->GetReferencedObjectIds().size(), 2u)
        << "Itself and the tube.";
}

TEST_F(TestingMachineTest, ATapRunsItsOwnPropertiesAndTheHolderStillTakesTheSample) {
    openTester();
    tap("Tester");
    step(2);
    EXPECT_TRUE(sceneObject("Tapped").isActiveSelf());

    spawn("tube", {-3, -2.5});
    drag("tube", tester().position2D() + Vector2{0, 1.2f});
    EXPECT_EQ(tester().snapperHolder().currentlySnapped().value().size(), 1u);
    // The template's own property, the click, is added beside the holder and does not take its
    // place.
    EXPECT_TRUE(tester().HasProperty<SnapperHolder>());
}

TEST(UltrasoundTest, ThePictureFollowsTheProbeFromTheTopRightCorner) {
    struct Case {
        float probe, topRight, bottomLeft, relative;
    };
    // The value is the way from the right edge divided by the width: a probe at 1 between 3 and -1
    // gives (3 - 1) / 4 = 0.5. Beyond the left edge it stays at 1 and beyond the right at 0. In
    // the last case the zone has no width, and the answer is 0 instead of a division by zero.
    for (const Case& c :
         std::vector<Case>{{3, 3, -1, 0}, {1, 3, -1, 0.5f}, {-5, 3, -1, 1}, {9, 3, -1, 0}, {2, 2, 2, 0}}) {
        EXPECT_FLOAT_EQ(Ultrasound::RelativeAlong(c.probe, c.topRight, c.bottomLeft), c.relative) << c.probe;
    }
}

/// An ultrasound beside a chair, its probe lying on the ground; the scanning rectangle from (-1, -2) to (3, 0).
class UltrasoundFixtureTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addTemplate("scanner", R"({
          "InteractableObjectHolder": {"interactableObject": {"Ultrasound": {
            "sortingData": {"size": [1, 1, 0.01], "centerOffset": [0, 0.5, 0]},
            "topRightUltrasoundZone": "TopRight",
            "bottomLeftUltrasoundZone": "BottomLeft",
            "image": {"movingRoot": "Screen/ScanPicture", "monitorIdle": "Screen/MonitorIdle", "monitorWorking": "Screen/MonitorWorking",
                      "pregnantUltrasoundImage": "Screen/ScanPicture/ScanBaby", "defaultUltrasoundImage": "Screen/ScanPicture/ScanTummy",
                      "imagePosition": {"min": [-0.2, -0.1], "max": [0.2, 0.1]}}
          }}},
          "BoxCollider": {"size": [1, 1], "offset": [0, 0.5]},
          "TriggerForwarder": {},
          "children": {
            "TopRight": {"position": [-1, 2.5]},
            "BottomLeft": {"position": [-5, 0.5]},
            "Screen": {"position": [0, 1.5], "children": {
              "MonitorIdle": {},
              "MonitorWorking": {"active": false},
              "ScanPicture": {"children": {"ScanBaby": {"active": false}, "ScanTummy": {"active": false}}}
            }}
          }
        })");
    }
    void openScanner(bool linked = true) {
        // Without the links both fields are left out altogether, so the machine starts with
        // neither a chair nor a probe.
        const std::string links =
            linked ? R"("ultrasoundChairForwarder": "../Chair", "draggableForwarder": "../Probe")" : "";
        // The scanner's entry adds only the links; its zones and its image come from the template
        // it extends.
        open(R"({
          "Chair": {"extends": "test/chair", "position": [-3, -2.5], "ISnapperHolderForwarder": {}},
          "Probe": {"extends": "test/toy", "position": [4, -2.5], "IDraggableForwarder": {},
                    "InteractableObjectHolder": {"addressType": "StaticObjectId"}},
          "Scanner": {"extends": "scanner", "position": [2, -2.5],
                      "InteractableObjectHolder": {"interactableObject": {"Ultrasound": {)" +
             links + "}}}}}");
    }
    UltrasoundInit& scanner() const { return dynamic_cast<UltrasoundInit&>(object("Scanner")); }
    bool shows(std::string_view path) const { return sceneObject(path).isActiveSelf(); }
};

TEST_F(UltrasoundFixtureTest, WithNobodyOnTheChairTheDraggedProbeLeavesTheMonitorIdle) {
    openScanner();
    EXPECT_TRUE(shows("MonitorIdle"));
    EXPECT_FALSE(shows("MonitorWorking"));
    player.down(0, screen(object("Probe").position2D() + Vector2(0, 0.5f)));
    step(20);
    // The pointer stays down from here to the end of the checks, over a point that lies inside the
    // scanning zone. Only the missing patient can then be what keeps the monitor idle.
    player.move(0, screen({0, -1}));
    step(20);
    // Without a probe in hand the idle monitor would prove nothing, so the test stops here if the
    // drag did not start.
    ASSERT_TRUE(object("Probe").GetProperty<IDraggable>()->IsDragged());
    EXPECT_FALSE(scanner().isScanning());
    EXPECT_TRUE(shows("MonitorIdle"));
    EXPECT_FALSE(shows("ScanTummy"));
    // Lets go and waits, so that the test does not end in the middle of a drag.
    player.up(0);
    settle();
}

TEST_F(UltrasoundFixtureTest, WithoutItsChairOrProbeItSaysSoOnce) {
    openScanner(false);
    EXPECT_EQ(log.take("Ultrasound machine doesn't have link to the chair, or chair is not yet initialized"), 1);
    // The missing links are logged and no more than that: the machine still stands there with its
    // idle picture.
    EXPECT_TRUE(shows("MonitorIdle"));
}

// Nothing is placed in the location. It is opened for its clock, because a filling step depends on
// the length of the frame.
class DripFillTest : public LocationTest {};

TEST_F(DripFillTest, TheBagFillsWithBloodAtTheRateUntilItIsFull) {
    open();
    step();
    const Color blood(0.8f, 0.1f, 0.2f, 1);
    const float dt = clocks().deltaTime();
    // With a frame of no length the expected amount and its tolerance would both be zero, and the
    // test would say nothing about the rate.
    ASSERT_GT(dt, 0);
    // An empty bag takes at most the rate's share of a full one in a frame.
    auto [next, changed] = DripHolder::FillStep({}, blood, 0.2f);
    EXPECT_TRUE(changed);
    // One frame adds the rate times its length, and the tolerance is one hundredth of that amount.
    EXPECT_NEAR(next.liquids.fillAmount(), 0.2f * dt, 0.2f * dt * 0.01f);
    EXPECT_TRUE(next.liquids.hasDrinkOf(blood));
    // A full bag of blood stays as it is, and the filling stops.
    const LiquidContainerState full{LiquidsState::fullOf(blood)};
    const auto [same, more] = DripHolder::FillStep(full, blood, 0.2f);
    // The second value says whether the step changed anything, so for a full bag it is false and
    // the state comes back equal to the one passed in.
    EXPECT_FALSE(more);
    EXPECT_EQ(same, full);
}

} // namespace
} // namespace dv::game
