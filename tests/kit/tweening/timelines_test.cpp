/*
 * Checks the tween engine below the authored layer: the ease curves against their formulas,
 * timelines moved by hand to chosen times, and managers that loop, fail, stop and start. Timelines
 * are driven straight through setTimePassed, managers by update or, once played, by the frame
 * steps of a shared runner. Many tests watch a float that a ramp tween writes, so its value tells
 * how much time has reached the element.
 */
#include "core/types/enum_values.h"
#include "engine/render/material.h"
#include "kit/tweening/object_tweeners.h"
#include "kit/tweening/serialized_ease.h"
#include "kit/tweening/tween_manager_runner.h"
#include "support/kit/kit_test.h"

namespace dv::kit {
namespace {

using testing::ElementsAre;
using Loop = TweenManager::Loop;

struct Timelines : test::KitTest {
    /// Takes `value` from 0 to 1.
    static TweenElementPtr ramp(float& value, float duration = 1) {
        // The setter keeps a reference, so the float has to outlive the tween.
        return Tweener::tweenFloat(0, 1, Eases::linear, duration, [&value](float now) { value = now; });
    }

    SceneObject& object() { return SceneObject::create("Toy"); }

    // Starting at -1, outside the ramp's 0 to 1, shows whether an element has written at all.
    float a = -1;
    float b = -1;
};

TEST(Eases, RunFromZeroToOneAndMirrorEachOther) {
    for (const SimpleSerializedEase kind : enumValues<SimpleSerializedEase>()) {
        SCOPED_TRACE(enumName(kind));
        const Ease ease = toEase(kind);
        EXPECT_NEAR(ease(0), 0, 1e-3);
        EXPECT_NEAR(ease(1), 1, 1e-3);
        const int number = static_cast<int>(kind);
        // Multiples of 10 above 0 are the In kinds, followed by Out at +1 and InOut at +2. Out is
        // In turned about the middle; InOut is In at half size, then Out: at 0.35 it is In(0.7) /
        // 2.
        if (number > 0 && number % 10 == 0) {
            const Ease out = toEase(SimpleSerializedEase(number + 1));
            const Ease inOut = toEase(SimpleSerializedEase(number + 2));
            EXPECT_NEAR(out(0.3f), 1 - ease(0.7f), 1e-4);
            EXPECT_NEAR(inOut(0.35f), ease(0.7f) / 2, 1e-4);
            EXPECT_NEAR(inOut(0.65f), 0.5f + out(0.3f) / 2, 1e-4);
        }
    }
    // Thirteen falls between two groups and names no ease.
    EXPECT_THROW(toEase(SimpleSerializedEase(13)), std::exception);
}

// Worked out from each curve's formula, at 0.2, 0.5 and 0.7, to six figures.
TEST(Eases, FollowTheirCurvesAndEndAtZeroAndOne) {
    struct Case {
        std::string_view name;
        float (*ease)(float);
        std::array<float, 3> at;
    };
    const Case cases[] = {
        {"linear", Eases::linear, {0.2, 0.5, 0.7}},
        {"quadIn", Eases::quadIn, {0.04, 0.25, 0.49}},
        {"quadOut", Eases::quadOut, {0.36, 0.75, 0.91}},
        {"quadInOut", Eases::quadInOut, {0.08, 0.5, 0.82}},
        {"cubicIn", Eases::cubicIn, {0.008, 0.125, 0.343}},
        {"cubicOut", Eases::cubicOut, {0.488, 0.875, 0.973}},
        {"cubicInOut", Eases::cubicInOut, {0.032, 0.5, 0.892}},
        {"quartIn", Eases::quartIn, {0.0016, 0.0625, 0.2401}},
        {"quartOut", Eases::quartOut, {0.5904, 0.9375, 0.9919}},
        {"quartInOut", Eases::quartInOut, {0.0128, 0.5, 0.9352}},
        {"quintIn", Eases::quintIn, {0.00032, 0.03125, 0.16807}},
        {"quintOut", Eases::quintOut, {0.67232, 0.96875, 0.99757}},
        {"quintInOut", Eases::quintInOut, {0.00512, 0.5, 0.96112}},
        {"sineIn", Eases::sineIn, {0.0489435, 0.292893, 0.54601}},
        {"sineOut", Eases::sineOut, {0.309017, 0.707107, 0.891007}},
        {"sineInOut", Eases::sineInOut, {0.0954915, 0.5, 0.793893}},
        {"circularIn", Eases::circularIn, {0.0202041, 0.133975, 0.285857}},
        {"circularOut", Eases::circularOut, {0.6, 0.866025, 0.953939}},
        {"circularInOut", Eases::circularInOut, {0.0417424, 0.5, 0.9}},
        {"expoIn", Eases::expoIn, {0.00390625, 0.03125, 0.125}},
        {"expoOut", Eases::expoOut, {0.75, 0.96875, 0.992188}},
        {"expoInOut", Eases::expoInOut, {0.0078125, 0.5, 0.96875}},
        {"elasticIn", Eases::elasticIn, {-0.00316022, -0.0220971, 0.123461}},
        {"elasticOut", Eases::elasticOut, {1.14695, 1.0221, 1.00122}},
        {"elasticInOut", Eases::elasticInOut, {0.00743013, 0.5, 1.00966}},
        {"backIn", Eases::backIn, {-0.109557, -0.375, -0.223312}},
        {"backOut", Eases::backOut, {0.958228, 1.375, 1.21571}},
        {"backInOut", Eases::backInOut, {-0.158211, 0.5, 1.17732}},
        {"bounceIn", Eases::bounceIn, {0.0877562, 0.28125, 0.319375}},
        {"bounceOut", Eases::bounceOut, {0.3025, 0.71875, 0.91675}},
        {"bounceInOut", Eases::bounceInOut, {0.1365, 0.5, 0.946}},
    };
    for (const Case& curve : cases) {
        SCOPED_TRACE(curve.name);
        EXPECT_NEAR(curve.ease(0), 0, 1e-6);
        EXPECT_NEAR(curve.ease(1), 1, 1e-6);
        const std::array progress{0.2f, 0.5f, 0.7f};
        for (std::size_t i = 0; i < progress.size(); ++i) {
            EXPECT_NEAR(curve.ease(progress[i]), curve.at[i], 1e-5) << progress[i];
        }
    }
    // Exact ends matter for these three: the bare power 2^(10(t - 1)) gives 1/1024 at 0, not 0.
    for (float (*exact)(float) : {Eases::expoIn, Eases::expoOut, Eases::expoInOut}) {
        EXPECT_EQ(exact(0), 0);
        EXPECT_EQ(exact(1), 1);
    }
    // Fewer than two swings make two: up to 1 in the first third, and down to 0, where it stays.
    for (const int vibrato : {0, 1, 2}) {
        const Ease punch = Eases::punch(vibrato);
        for (const auto& [at, expected] : {std::pair(0.f, 0.f), {1 / 6.f, 0.75f}, {1 / 3.f, 1}, {1, 0}, {2, 0}}) {
            EXPECT_NEAR(punch(at), expected, 1e-5) << vibrato << " at " << at;
        }
    }
}

TEST(Eases, AuthoredOnesTakeTheirSettings) {
    const auto authored = [](std::string_view text) { return SerializedEaseV2::fromJson(Json::parse(text)); };
    const SerializedEaseV2 punch = authored(R"({"Punch": [3, 0.5]})");
    EXPECT_EQ(punch.ToString(), "Punch(v: 3, e: 0.5)");
    // Three swings: up to 1 at 1/6, then to -0.5 at the middle, where the elasticity of 0.5 sets
    // the depth on the far side, and 0 from the end on.
    for (const auto& [at, expected] : {std::pair(0.f, 0.f), {1 / 6.f, 1}, {0.5f, -0.5f}, {1, 0}, {3, 0}}) {
        EXPECT_NEAR(punch(at), expected, 1e-4) << at;
    }
    // A name without settings takes the defaults.
    EXPECT_FLOAT_EQ(authored(R"("Shake")")(0.5f), 0.5f * std::sin(5.f));
    EXPECT_FLOAT_EQ(authored(R"("QuadOut")")(0.5f), 0.75f);
}

TEST_F(Timelines, ACallbackReportsEachCrossingOnce) {
    std::string heard;
    const auto timeline =
        TweenTimeline::builder()
            .insert(1, [&](TweenCallback::Event event) { heard += event.playingForwards ? '>' : '<'; })
            .appendDelay(1)
            .build();
    // Arriving exactly at 1 counts as crossing, and moving on beyond it does not report again. The
    // 9 lies past the timeline's end at 2, and going from there to 2 crosses nothing.
    for (const auto& [time, expected] :
         {std::pair(1.f, ">"), {1.5f, ""}, {0.5f, "<"}, {1, ">"}, {0.8f, "<"}, {9, ">"}, {2, ""}}) {
        timeline->setTimePassed(time);
        EXPECT_EQ(std::exchange(heard, ""), expected) << time;
    }
}

TEST_F(Timelines, AMoveLeavesWhatItPassesAtItsEdgeAndTheRestAlone) {
    const auto timeline = TweenTimeline::sequential({ramp(a), ramp(b, 2)}).build();
    timeline->setTimePassed(0.5f);
    // The second ramp has not been reached, so b keeps its -1 instead of being set to 0.
    EXPECT_EQ(std::pair(a, b), std::pair(0.5f, -1.f));
    // Second 1 of the reversed three is second 2 going forwards: a is left at its full 1 and b is
    // halfway through its 2 seconds.
    reversed(timeline)->setTimePassed(1);
    EXPECT_EQ(std::pair(a, b), std::pair(1.f, 0.5f));
    timeline->resetAllElementsToStart();
    EXPECT_EQ(std::pair(a, b), std::pair(0.f, 0.f));
}

TEST_F(Timelines, ARelativeTweenEnteredFromOutsideAddsJustItsOffset) {
    Transform& toy = object().transform();
    const auto timeline = TweenTimeline::builder()
                              .insert(2, Tweener::tweenPositionRelative(toy, {4, 0, 0}, Eases::circularOut, 1))
                              .appendDelay(2)
                              .build();
    // The tween lies between 2 and 3 and is entered in mid-course from outside. It has to count
    // its offset from its own start, so the whole way adds 4 and the way back takes off the same
    // 4.
    timeline->setTimePassed(2.5f);
    timeline->setTimePassedToEnd();
    EXPECT_NEAR(toy.position().x, 4, 1e-5);
    timeline->setTimePassedToStart();
    EXPECT_NEAR(toy.position().x, 0, 1e-5);
    // A relative tween has no fixed end to be put at, so this reset leaves x alone.
    timeline->resetAllElementsToEnd();
    EXPECT_NEAR(toy.position().x, 0, 1e-5);
}

TEST_F(Timelines, ObjectTweensChainAndOutliveTheirTarget) {
    Transform& toy = object().transform();
    toy.setLocalScale(Vector3(2));
    const auto out = Tweener::tweenPosition(toy, {2, 0, 0}, Eases::linear, 1);
    // The second move is built on the first and starts from its end, not from where the toy stands
    // now: (2, 0) plus half of 4 in y. The scale, done after 1 second, is 2 times 3.
    const auto timeline =
        TweenTimeline::sequential({out, Tweener::tweenPositionRelative(out, {0, 4, 0}, Eases::linear, 1)})
            .insert(0, Tweener::tweenScaleMultiply(toy, 3, Eases::linear, 1))
            .build();
    timeline->setTimePassed(1.5f);
    EXPECT_EQ(toy.position(), Vector3(2, 2, 0));
    EXPECT_EQ(toy.localScale(), Vector3(6));
    toy.sceneObject().destroy();
    step();
    EXPECT_NO_THROW(timeline->setTimePassedToStart());
}

TEST_F(Timelines, LoopsCarryTheRestOfAStepOver) {
    std::vector<std::string> events;
    const TweenManager yoYo = managed(ramp(a), object(), Loop::singleYoYo());
    yoYo.addOnStartCallback([&] { events.emplace_back("start"); })
        .addOnEndCallback([&](TweenManager::Event end) { events.emplace_back(end.playingForwards ? "far" : "home"); })
        .play();
    // One second out leaves 0.25 for the way back, so a is 0.75. The turn itself calls no end
    // callback; the one call comes at home.
    yoYo.update(1.25f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    yoYo.update(5);
    EXPECT_THAT(events, ElementsAre("start", "home"));
    EXPECT_FALSE(yoYo.isPlaying());

    const TweenManager endless = managed(ramp(b), object(), Loop::forever()).play();
    // Two full rounds and a quarter are made up in a single update.
    endless.update(2.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(endless.currentIteration(), 2u);

    // An endless loop of no length would never use up the step, so the manager stops instead.
    const TweenManager empty = managed(ramp(a, 0), object(), Loop::forever()).play();
    empty.update(0.1f);
    EXPECT_FALSE(empty.isPlaying());
}

TEST_F(Timelines, AFailingManagerOrLifetimeDropsOnlyItself) {
    auto& owner = object().addComponent<CanvasGroup>();
    const TweenManagerLifetime broken([]() -> bool { throw std::runtime_error("no lifetime"); });
    const std::vector<TweenManager> doomed{
        managed(ramp(b), TweenManagerLifetime::fromComponentAndToken(owner, {})).play(),
        managed(ramp(b), broken).play(),
        managed(TweenCallback::forwards([] { throw std::runtime_error("no callback"); }), object(), TweenTime::OnUpdate,
                0.01f)
            .play()};
    managed(ramp(a), object()).play();
    owner.destroyNow();
    stepSeconds(0.5f);
    EXPECT_NEAR(a, 0.5f, 0.04f);
    EXPECT_TRUE(std::ranges::none_of(doomed, &TweenManager::isPlaying));
    // The manager whose owner was destroyed ends quietly; the two that threw are logged.
    EXPECT_EQ(log.take("Tween stopped, because it threw an exception."), 2);
}

TEST_F(Timelines, ChangesDuringAPassWaitForItsEnd) {
    float c = -1;
    const TweenManager first = managed(TweenTimeline::builder().appendDelay(0.01f).build(), object()).play();
    const TweenManager stopped = managed(ramp(a), object()).play();
    const TweenManager started = managed(ramp(c), object());
    first.addOnEndCallback([&] {
        // The runner is in the middle of its pass, so stopped still gets this frame's 1/60, and
        // started is put at 0 but first advances in the next pass. Playing first again from its
        // own end callback has no effect.
        stopped.stop();
        started.play();
        first.play();
    });
    ASSERT_TRUE(stepUntil([&] { return !stopped.isPlaying(); }));
    EXPECT_FLOAT_EQ(a, 1 / 60.f);
    EXPECT_EQ(c, 0);
    EXPECT_FALSE(first.isPlaying());
    step();
    EXPECT_FLOAT_EQ(a, 1 / 60.f);
    EXPECT_FLOAT_EQ(c, 1 / 60.f);
}

TEST_F(Timelines, PausingHoldsOnlyTheFrameUpdate) {
    float c = -1;
    managed(ramp(a), object()).play();
    managed(ramp(b), object(), TweenTime::OnLateUpdate).play();
    managed(ramp(c), object(), TweenTime::OnFixedUpdate).play();
    TweenManagerRunner::setPauseUpdates(true);
    stepSeconds(0.5f);
    // At most 0 allows for a start value written by play, as long as no time was added.
    EXPECT_LE(a, 0);
    EXPECT_NEAR(b, 0.5f, 0.04f);
    EXPECT_NEAR(c, 0.5f, 0.04f);
}

} // namespace
} // namespace dv::kit
