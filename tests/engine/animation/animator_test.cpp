/*
 * Runs animator graphs written as JSON on an object with a `Gauge`, and checks the state reached
 * and the values written after a counted number of frames. A case calls `run` first, since it
 * fills the handles that the rest uses. The clips `rise` and `spin` take the level from 0 to 10 in
 * one second, so the level is ten times the clip's time, and the rest pose has level 2. A frame is
 * a sixtieth of a second.
 */
#include "animation_fixture.h"
#include "engine/animation/animator.h"

namespace dv::engine {
namespace {

struct Reporter : StateBehaviour {
    static void describe(TypeBuilder<Reporter>& type) { type.field("startAt", &Reporter::startAt); }

    void onStateEnter(Animator& animator) override {
        reports += "enter ";
        animator.seek(startAt);
    }
    void onStateUpdate(Animator&) override { reports += "update "; }
    void onStateExit(Animator&) override { reports += "exit "; }

    float startAt = 0;
    std::string reports;
};

class AnimatorTest : public AnimationFixture {
protected:
    void registerTypes(TypeRegistry& types) override {
        AnimationFixture::registerTypes(types);
        types.add<Reporter>("Reporter");
    }

    void SetUp() override {
        AnimationFixture::SetUp();

        addAsset("rise", "AnimationClip", R"({"tracks": {"Gauge.level": [[0, 0], [1, 10]]}})");
        addAsset("spin", "AnimationClip", R"({"wrap": "Loop", "tracks": {"Gauge.level": [[0, 0], [1, 10]]}})");
    }

    // The graph is added before the object, whose `Animator` names it.
    void run(std::string_view graph) {
        addAsset("graph", "AnimatorGraph", graph);
        object = test::makeObject(R"({"Gauge": {"level": 2}, "Animator": {"graph": "graph"}})");
        gauge = object->component<Gauge>();
        animator = object->component<Animator>();
    }

    Handle<SceneObject> object;
    Handle<Gauge> gauge;
    Handle<Animator> animator;
};

// `Rattle` leaves without a condition, once its clip of half a second is over. To enter it, both
// the trigger and the variant are needed.
constexpr std::string_view DOOR = R"({
    "parameters": {"Open": false, "Knock": "trigger", "Variant": 0, "Speed": 1.0},
    "states": [
        {"name": "Shut", "transitions": [["Open", "Open"]]},
        {"name": "Open", "clip": "rise", "transitions": [{"to": "Shut", "when": "!Open", "duration": 0.5}]},
        {"name": "Rattle", "transitions": "Shut", "ownClip": {"length": 0.5, "tracks": {"Gauge.label": "knock"}}}],
    "fromAnyState": [{"to": "Rattle", "when": ["Knock", "Variant >= 2"]}]})";

TEST_F(AnimatorTest, AFlagMovesBetweenStatesAndAnEmptyStateIsTheRestPose) {
    run(DOOR);
    step();
    EXPECT_EQ(gauge->level, 2);
    animator->setBool("Open", true);
    stepSeconds(1.5f);
    EXPECT_EQ(animator->stateName(), "Open");
    EXPECT_EQ(gauge->level, 10);

    animator->setBool("Open", false);
    // One frame takes the transition, and 15 more are 0.25 of its 0.5 seconds, so the level is
    // halfway from 10 to 2.
    step(1 + 15);
    EXPECT_NEAR(gauge->level, 6, 1e-3);
    stepSeconds(0.3f);
    EXPECT_EQ(gauge->level, 2);
}

TEST_F(AnimatorTest, ATriggerWaitsUntilItIsUsedAndIsUsedOnce) {
    run(DOOR);
    animator->setTrigger("Knock");
    step(3);
    EXPECT_EQ(animator->stateName(), "Shut");
    animator->setInt("Variant", 2);
    step();
    EXPECT_EQ(gauge->label, "knock");
    EXPECT_FALSE(animator->getBool("Knock"));
    // The clip lasts 30 frames, so 29 keep the state and the next one leaves it.
    step(29);
    EXPECT_EQ(animator->stateName(), "Rattle");
    step();
    EXPECT_EQ(animator->stateName(), "Shut");
    EXPECT_EQ(gauge->label, "");
}

TEST_F(AnimatorTest, DeactivationResetsItUnlessItKeepsItsState) {
    run(DOOR);
    EXPECT_EQ(animator->findParameter("Speed")->kind, AnimatorParameterKind::Float);
    // `Variant` is written as 0, not 0.0, so it is a whole number and no float of that name
    // exists.
    animator->setFloat("Variant", 1);
    EXPECT_EQ(log.take("no parameter `Variant`"), 1);

    animator->setBool("Open", true);
    step(5);
    object->setActive(false);
    EXPECT_EQ(animator->stateName(), "Shut");
    EXPECT_FALSE(animator->getBool("Open"));

    animator->setKeepStateWhenInactive(true);
    animator->setBool("Open", true);
    object->setActive(true);
    step(1 + 30);
    object->setActive(false);
    step(10);
    object->setActive(true);
    // The 30 frames before the pause and these 6 make 0.6 seconds, so level 6; the 10 inactive
    // ones do not count.
    step(6);
    EXPECT_NEAR(gauge->level, 6, 1e-3);
}

TEST_F(AnimatorTest, SpeedsMultiplyAndANegativeOnePlaysFromTheEnd) {
    run(R"({"parameters": {"Pace": 0.5},
            "states": [{"name": "Fall", "clip": "rise", "speed": -2, "speedParameter": "Pace"}]})");
    // -2 * 0.5 * 0.5 is -0.5, so 0.4 seconds go back 0.2 from the end, to level 8.
    animator->setSpeed(0.5f);
    stepSeconds(0.4f);
    EXPECT_NEAR(gauge->level, 8, 1e-3);

    // The share counts along the way it plays: three quarters of the way backwards is 0.25 in the
    // clip, so level 2.5.
    animator->sampleAt(0.75f);
    animator->setEnabled(false);
    step(5);
    EXPECT_NEAR(gauge->level, 2.5, 1e-3);
}

TEST_F(AnimatorTest, ALoopIsLeftOnlyAtItsExitTime) {
    run(R"({"parameters": {"Stop": false}, "states": [
        {"name": "Spin", "clip": "spin", "transitions": [{"to": "Idle", "when": "Stop", "exitTime": 1}]},
        {"name": "Idle"}]})");
    stepSeconds(1.5f);
    animator->setBool("Stop", true);
    // The flag is set at 1.5 seconds, and the next loop ends at 2, which is 30 frames on.
    step(29);
    EXPECT_EQ(animator->stateName(), "Spin");
    step();
    EXPECT_EQ(animator->stateName(), "Idle");
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehaviours) {
    run(R"({"states": [{"name": "Spin", "clip": "spin", "behaviours": [{"Reporter": {"startAt": 0.5}}]},
                       {"name": "Idle"}]})");
    const Reporter& reporter = *animator->behaviours<Reporter>().at(0);
    EXPECT_EQ(reporter.stateName(), "Spin");
    step(3);
    // Entering seeks to 0.5, and three frames add 0.05. The frame that enters gives no update,
    // hence two in the reports.
    EXPECT_NEAR(gauge->level, 5.5, 1e-3);
    EXPECT_TRUE(animator->play("Idle"));
    step();
    EXPECT_EQ(reporter.reports, "enter update update exit ");
    EXPECT_EQ(instantiate(*animator).behaviours<Reporter>().at(0)->reports, "");
}

TEST_F(AnimatorTest, AWrongNameIsReportedAndItsTransitionNeverTaken) {
    run(R"({"states": [{"name": "Only", "clip": "rise", "transitions": "Missing"}]})");
    // The graph still runs after the report, with the state left in place, so the clip plays to
    // its end.
    EXPECT_EQ(log.take("there is no state \"Missing\""), 1);
    stepSeconds(2);
    EXPECT_EQ(gauge->level, 10);
}

} // namespace
} // namespace dv::engine
