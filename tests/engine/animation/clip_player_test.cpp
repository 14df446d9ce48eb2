/*
 * Plays small authored clips on an object built by `play`, steps time forward and compares what
 * the tracks and events did to the gauge, the transform and the child `Arm`. The tests cover
 * interpolation, the order of events under different wrap modes, fading, sampling by hand, tracks
 * that fit nothing and objects destroyed in mid-clip. A key is a time, a value and an optional
 * easing.
 */
#include "animation_fixture.h"
#include "engine/animation/clip_player.h"

namespace dv::engine {
namespace {

class ClipPlayerTest : public AnimationFixture {
protected:
    /// An object that plays the clip, with a gauge and a child.
    void play(std::string_view clip) {
        // The counter gives each clip an address of its own, so a test that calls `play` again
        // does not get the clip of the call before.
        const std::string address = format("clip{}", ++_clipCount);
        addAsset(address, "AnimationClip", clip);
        // No track keys Arm's z, so its 7 shows whether a position key with two numbers leaves z
        // alone.
        object = test::makeObject(format(
            R"({{"Gauge": {{}}, "ClipPlayer": {{"clip": "{}"}}, "children": {{"Arm": {{"position": [0, 0, 7]}}}}}})",
            address));
        gauge = object->component<Gauge>();
        player = object->component<ClipPlayer>();
    }

    Handle<SceneObject> object;
    Handle<Gauge> gauge;
    Handle<ClipPlayer> player;

private:
    int _clipCount = 0;
};

TEST_F(ClipPlayerTest, KeysEveryKindOfFieldAndStopsOnItsLastPose) {
    assets().addFile("hello.txt", "hello");
    play(R"({"tracks": {
        "Arm:position": [[0, [0, 0]], [1, [2, 4]]],
        "Arm:rotation": [[0, 0], [1, 400]],
        "Arm:active": [[0, true], [0.75, false]],
        "scale": [[0, 1], [1, 3, "Step"]],
        "Gauge.level": [[0, 0], [1, 8, "InQuad"]],
        "Gauge.tint": [[0, "#000000"], [1, "#ff0000"]],
        "Gauge.tint.a": 0.25,
        "Gauge.mood": [[0, "Calm"], [0.75, "Cross"]],
        "Gauge.label": [[0, "low"], [0.75, "high"]],
        "Gauge.note": [[0, null], [0.75, "hello"]]}})");
    const Transform& arm = object->find("Arm")->transform();

    stepSeconds(0.5f);
    EXPECT_LT(glm::distance(arm.localPosition(), Vector3(1, 2, 7)), 1e-4);
    EXPECT_NEAR(arm.localEulerAngles().z, 200, 1e-2);
    // An easing belongs to the key that it leads up to: `Step` holds 1 until the second key is
    // reached.
    EXPECT_EQ(object->transform().localScale().x, 1);
    // `InQuad` squares the progress: 0.5 * 0.5 * 8 = 2.
    EXPECT_NEAR(gauge->level, 2, 1e-4);
    EXPECT_NEAR(gauge->tint.r, 0.5, 1e-4);
    EXPECT_EQ(gauge->tint.a, 0.25f);
    EXPECT_EQ(gauge->mood, Gauge::Mood::Calm);
    EXPECT_EQ(gauge->label, "low");
    EXPECT_TRUE(player->isPlaying());

    stepSeconds(0.5f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(arm.localPosition(), Vector3(2, 4, 7));
    EXPECT_EQ(object->transform().localScale().x, 3);
    EXPECT_FALSE(arm.sceneObject().isActiveSelf());
    EXPECT_EQ(gauge->mood, Gauge::Mood::Cross);
    EXPECT_EQ(gauge->label, "high");
    EXPECT_EQ(gauge->note, assets().load<TextAsset>("hello"));
    EXPECT_EQ(player->defaultState().time(), 0);
}

TEST_F(ClipPlayerTest, EventsComeOnceForEachPassInEitherDirection) {
    struct Case {
        const char* wrap;
        float startTime;
        float speed;
        const char* rung;
    };
    // The last event makes the clip one second long, so 2.2 seconds reach into a third pass. Loop
    // rings z at 1 and then a for the new pass. PingPong turns at 1 and at 2 and rings the event
    // at a turn once, which gives a, m, z, m, a.
    for (const Case& each : {Case{"Once", 0, 1, "amz"}, Case{"Once", 1, -1, "zma"}, Case{"Loop", 0, 1, "amzamza"},
                             Case{"Loop", 1, -1, "zmazmaz"}, Case{"PingPong", 0, 1, "amzma"}}) {
        play(format(R"({{"wrap": "{}", "events": [[0, "Ring", "a"], [0.5, "Ring", "m"], [1, "Ring", "z"]]}})",
                    each.wrap));
        player->defaultState().setTime(each.startTime);
        player->defaultState().setSpeed(each.speed);
        stepSeconds(2.2f);
        EXPECT_EQ(gauge->rung, each.rung) << each.wrap << " at speed " << each.speed;
    }
}

TEST_F(ClipPlayerTest, AnEventMayDestroyTheObject) {
    // Both events are due at 0.1, so the second is still waiting when the first destroys the
    // object.
    play(R"({"wrap": "Loop", "length": 1, "events": [[0.1, "Break"], [0.1, "Ring", "late"]]})");
    stepSeconds(0.5f);
    EXPECT_FALSE(object);
}

TEST_F(ClipPlayerTest, ACrossFadeBlendsAndThenDisablesTheOldClip) {
    play(R"({"wrap": "Loop", "length": 1, "tracks": {"Gauge.level": 10}})");
    addAsset("high", "AnimationClip", R"({"tracks": {"Gauge.level": 20}})");
    player->addClip(assets().load<AnimationClip>("high"), "next");
    step();
    EXPECT_FALSE(player->crossFade("unknown", 1));
    EXPECT_TRUE(player->crossFade("next", 0.4f));
    stepSeconds(0.1f);
    // A quarter of the fade is over, 0.1 of 0.4, so the level is 10 + 0.25 * (20 - 10).
    EXPECT_NEAR(gauge->level, 12.5, 1e-3);
    EXPECT_TRUE(player->defaultState().isEnabled());
    stepSeconds(0.35f);
    EXPECT_EQ(gauge->level, 20);
    EXPECT_FALSE(player->defaultState().isEnabled());
}

TEST_F(ClipPlayerTest, ShowsAGivenMomentEvenWhileInactive) {
    play(R"({"tracks": {"Gauge.level": [[0, 0], [2, 10]]}})");
    player->defaultState().setSpeed(0);
    player->defaultState().setNormalizedTime(1);
    step(3);
    EXPECT_EQ(gauge->level, 10);
    EXPECT_TRUE(player->isPlaying());

    object->setActive(false);
    EXPECT_FALSE(player->isPlaying());
    player->play();
    player->defaultState().setNormalizedTime(0.3f);
    // `sample` writes the pose at once, with no frame stepped: 0.3 of two seconds is 0.6, where
    // the level is 3.
    player->sample();
    EXPECT_FLOAT_EQ(gauge->level, 3);
    // The argument is a share of the length: 0.5 gives 5, where half a second would give 2.5.
    player->sampleAt(0.5f);
    EXPECT_FLOAT_EQ(gauge->level, 5);
}

TEST_F(ClipPlayerTest, WhatDoesNotFitIsNamedOnceAndTheRestPlays) {
    play(R"({"wrap": "Loop", "length": 1, "tracks": {"Leg:position": 1, "Gauge.depth": 1, "Lamp.level": 1,
             "Gauge.mood": "Sleepy", "Gauge.note": "nowhere", "Gauge.level": 4}})");
    // Of the six tracks only `Gauge.level` fits; the others lack a child, a field, a component or
    // a readable value.
    EXPECT_EQ(player->Validate().size(), 5U);
    step(3);
    EXPECT_EQ(log.take("`Leg:position`"), 1);
    EXPECT_EQ(log.take("does not fit"), 4);
    EXPECT_EQ(gauge->level, 4);

    play(R"({"tracks": {"Gauge.level": [[1, 0], [0, 1]]}})");
    EXPECT_EQ(log.take("Gauge.level: expected keys in order"), 1);
}

TEST_F(ClipPlayerTest, GoesOnWhenAKeyedChildIsDestroyed) {
    play(R"({"tracks": {"Arm:position.x": [[0, 0], [1, 1]], "Gauge.level": [[0, 0], [1, 1]]}})");
    step();
    object->find("Arm")->destroy();
    stepSeconds(1);
    EXPECT_EQ(gauge->level, 1);
}

} // namespace
} // namespace dv::engine
