#include "engine/skeleton/bone_link.h"
#include "figure_test.h"
#include "game/figures/layered_controller.h"

namespace dv::game {
namespace {

using namespace testing;

class FigureAnimationTest : public FigureTest {
protected:
    std::string playing() { return figure->animationsController().runningAnims(); }
    TrackEntryRef track(int index) { return figure->skeletonAnimationState().current(index); }
    void fire(std::string trigger) { figure->onTrigger().Push(TovoAnimationTrigger(std::move(trigger))); }

    /// What plays in that time, each thing once.
    std::vector<std::string> watch(float seconds) {
        std::vector<std::string> seen;
        for (int frame = 0; frame < seconds * Clocks::FRAMES_PER_SECOND; ++frame) {
            step();
            if (seen.empty() || seen.back() != playing()) {
                seen.push_back(playing());
            }
        }
        return seen;
    }

    /// A puppet whose only enabled layer is "own/layer".
    void addPuppetWithLayer(std::string_view entries, std::string_view fields = "") {
        addAssets(format(R"({{"off": {{"TovoSpineAnimationLayer": {{"disable": true}}}},
            "layer": {{"TovoSpineAnimationLayer": [{}]}},
            "controller": {{"TovoSpineAnimationController": {{"layers": ["off", "layer"]}}}}}})",
                         entries));
        addPuppet(format(R"("animationControllerRef": "puppet/own/controller", {})", fields));
    }
};

TEST_F(FigureAnimationTest, StatesPlayInLoopAndOutUnlessTheNextComesInstantly) {
    addPuppet();
    setBool("asleep", true);
    EXPECT_THAT(watch(0.75f), ElementsAre("yawn", "sleep"));
    setBool("asleep", false);
    EXPECT_THAT(watch(0.75f), ElementsAre("wake", "idle"));

    setBool("asleep", true);
    step();
    fire("startle");
    EXPECT_THAT(watch(1.1f), ElementsAre("wave", "yawn"));
    fire("wave");
    EXPECT_THAT(watch(0.75f), ElementsAre("wake", "wave"));
}

TEST_F(FigureAnimationTest, ATriggerLivesForOneUpdateAndItsEntryCoolsDown) {
    addPuppet();
    fire("wave");
    EXPECT_THAT(watch(2.5f), ElementsAre("wave", "idle"));
    fire("wave");
    EXPECT_THAT(watch(0.75f), ElementsAre("idle"));
    fire("wave");
    EXPECT_THAT(watch(0.1f), ElementsAre("wave"));
}

TEST_F(FigureAnimationTest, BlinksByItselfOnATrackOfItsOwn) {
    addPuppet();
    EXPECT_THAT(watch(3.9f), ElementsAre("idle"));
    EXPECT_THAT(watch(1.5f), ElementsAre("idle", "idle + blink", "idle"));
}

TEST_F(FigureAnimationTest, WithoutAnAlternativeTheTrackFadesOut) {
    addPuppetWithLayer(R"({"exitStateIfConditionsNotMet": true, "tracksToPlay": [
        {"animationLoop": "sleep", "conditions": [{"BoolCondition": {"variable": "moves/cold", "negate": true}}]}]})");
    const auto headAfter = [&](int frames) {
        step(frames);
        return figure->skeletonAnimation().skeleton().pose().bones[2].rotation;
    };
    EXPECT_NEAR(headAfter(20), -20, 0.01f);
    EXPECT_FALSE(figure->skeletonAnimationState().hasTrack(1));
    setBool("cold", true);
    EXPECT_NEAR(headAfter(6), -10, 0.1f);
    EXPECT_NEAR(headAfter(7), 0, 0.01f);
}

TEST_F(FigureAnimationTest, AlternativesAreTakenInTurnWithTheirOwnTiming) {
    addPuppetWithLayer(R"({"trigger": "go", "trackChooseMode": "Sequential", "tracksToPlay": [
        {"animationIn": "blink", "weightToRoll": 0, "holdInAnimationForExtraTime": 0.1},
        {"animationIn": "wave", "useOrLogic": true},
        {"animationIn": "yawn", "speedOverride": 2, "animationOut": "missing"}]},
        {"tracksToPlay": [{"animationLoop": "idle", "limitLoopAnimationTime": 0.5}]})");
    EXPECT_FLOAT_EQ(track(0)->animationEnd, 0.5f);
    for (const auto& [name, end] : {std::pair("yawn", 0.5f), {"blink", 0.3f}, {"yawn", 0.5f}}) {
        fire("go");
        step();
        EXPECT_FLOAT_EQ(track(0)->animationEnd, end);
        EXPECT_THAT(watch(0.4f), ElementsAre(name, "idle"));
    }
    EXPECT_EQ(log.take("Animation `missing` not found in `puppet`."), 1);
}

TEST_F(FigureAnimationTest, AStateMayHoldItsLastPoseAndAskWhatIsQueued) {
    addPuppetWithLayer(R"({"trigger": "go", "conditions": [{"AnimationIsPlayingCondition": "sleep"}],
                           "tracksToPlay": [{"animationIn": "blink"}]},
        {"trigger": "hold", "tracksToPlay": [{"animationIn": "wake", "exitStateWhenInAnimationEnds": false}]},
        {"tracksToPlay": [{"animationIn": "yawn", "animationLoop": "sleep"}]})");
    fire("go");
    step();
    EXPECT_EQ(playing(), "blink");
    fire("hold");
    EXPECT_THAT(watch(1), ElementsAre("wake"));
}

TEST_F(FigureAnimationTest, AForcedUpdateSettlesEvenAnInactiveFigure) {
    SceneObject& shelf = test::makeObject(R"({"active": false, "children": {"Puppet": "puppet/puppet"}})");
    start(shelf);
    setBool("asleep", true);
    figure->ForcedManualUpdate(tracker);
    EXPECT_EQ(playing(), "sleep");
    EXPECT_FLOAT_EQ(track(0)->trackTime(), 6) << "no time went on yawning";
    EXPECT_EQ(figure->skeletonAnimation().mesh().pieces().size(), 4);
    EXPECT_FLOAT_EQ(shelf.find("Puppet/Hand")->transform().position().y, 0.5f);
    step(5);
    EXPECT_FLOAT_EQ(track(0)->trackTime(), 6);
}

TEST_F(FigureAnimationTest, StandsStillThroughAStallAndOutOfSight) {
    addPuppet();
    step(7);
    EXPECT_NEAR(track(0)->trackTime(), 0.1f, 1e-4f);
    timeSource().skip(1.5);
    step();
    EXPECT_NEAR(track(0)->trackTime(), 0.1f, 1e-4f);

    figure->root().setPosition({40, 0, 0});
    step();
    const float leftAt = track(0)->trackTime();
    step(10);
    EXPECT_EQ(track(0)->trackTime(), leftAt);
    figure->root().setPosition({1, 0, 0});
    step(2);
    EXPECT_GT(track(0)->trackTime(), leftAt);
}

TEST_F(FigureAnimationTest, AnEventMayDestroyTheFigure) {
    addPuppet();
    figure->skeletonAnimationState().events().Subscribe(tracker, [this] {
        figure->backing().sceneObject().destroyNow();
        figure->expire();
    });
    fire("wave");
    EXPECT_TRUE(stepUntil([&] { return !figure; }));
    step(2);
}

TEST_F(FigureAnimationTest, FloatsDriveTransformsAndLayers) {
    addPuppetWithLayer(R"({"tracksToPlay": [{"animationLoop": "idle"}]})", R"("floatVariablesAndEffects": {
        "size": {"defaultValue": 0.5, "effects": [
            {"LocalScale": "Bag"},
            {"LocalPositionY": {"transform": "Bag", "remapFrom2": 1, "remapTo2": 3, "clamp": true}},
            {"SetAnimationLayerAlpha": "puppet/own/layer"}]}})");
    const Transform& bag = figure->backing().sceneObject().find("Bag")->transform();
    step();
    EXPECT_EQ(bag.localScale(), Vector3(0.5f, 0.5f, 1));
    EXPECT_EQ(track(0)->alpha, 0.5f);

    figure->SetFloat(TovoSpineFloat("size"), 1.7f);
    step();
    EXPECT_EQ(bag.localPosition(), Vector3(-0.4f, 3, 0));
    EXPECT_EQ(track(0)->alpha, 1);
    figure->SetFloatToDefault(TovoSpineFloat("size"));
    EXPECT_EQ(bag.localPosition().y, 2);
    EXPECT_EQ(figure->GetFloat(TovoSpineFloat("other")).value(), -1);
}

TEST_F(FigureAnimationTest, EnumsGoBackToTheirFirstCase) {
    addPuppet();
    const auto mood = [](const char* name) { return load<TovoSpineEnumCaseAsset>(format("moves/{}", name)); };
    int changes = 0;
    figure->variables().variablesChanged().Subscribe(tracker, [&] { ++changes; });
    figure->SetEnum(mood("glad"));
    figure->SetEnum(mood("glad"));
    figure->SetEnumToDefaultIfSame(mood("sad"));
    EXPECT_THAT(figure->getEnums(), ElementsAre(mood("glad")));
    figure->SetEnumToDefaultIfSame(mood("glad"));
    EXPECT_THAT(figure->getEnums(), ElementsAre(mood("calm")));
    EXPECT_EQ(changes, 2);

    addPuppet(R"("enumVariables": {})").SetEnumToDefault(mood("sad")->enumType());
    EXPECT_EQ(log.take("Enum `mood` not found in"), 1);
}

TEST_F(FigureAnimationTest, ListedBonesGetLinksWithTheirAncestors) {
    SceneObject& puppet =
        addPuppet(R"("bonesAsTransforms": [["head", ["Rotation", "Override"]]])").backing().sceneObject();
    step();
    EXPECT_FALSE(puppet.findDescendant("Hand"));
    SceneObject* head = puppet.find("root/body/head");
    ASSERT_TRUE(head);
    EXPECT_FLOAT_EQ(head->transform().localPosition().y, 0.9f);
    EXPECT_TRUE(head->parent()->requireComponent<BoneLink>().linksScale());
    head->transform().setLocalEulerAngles({0, 0, 45});
    step();
    EXPECT_NEAR(figure->skeletonAnimation().skeleton().pose().bones[2].rotation, 45, 0.01f);
}

TEST_F(FigureAnimationTest, DoesNotStartWithoutItsController) {
    EXPECT_ANY_THROW(addPuppet(R"("animationControllerRef": "puppet/moves/cold")"));
    EXPECT_EQ(log.take("Failed to load animation controller for"), 1);
    log.takeErrors();
}

} // namespace

} // namespace dv::game
