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
        return Tweener::tweenFloat(0, 1, Eases::linear, duration, [&value](float now) { value = now; });
    }

    SceneObject& object() { return SceneObject::create("Toy"); }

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
        if (number > 0 && number % 10 == 0) {
            const Ease out = toEase(SimpleSerializedEase(number + 1));
            const Ease inOut = toEase(SimpleSerializedEase(number + 2));
            EXPECT_NEAR(out(0.3f), 1 - ease(0.7f), 1e-4);
            EXPECT_NEAR(inOut(0.35f), ease(0.7f) / 2, 1e-4);
            EXPECT_NEAR(inOut(0.65f), 0.5f + out(0.3f) / 2, 1e-4);
        }
    }
    EXPECT_THROW(toEase(SimpleSerializedEase(13)), std::exception);
}

TEST(Eases, AuthoredOnesTakeTheirSettings) {
    const auto authored = [](std::string_view text) { return SerializedEaseV2::fromJson(Json::parse(text)); };
    const SerializedEaseV2 punch = authored(R"({"Punch": [3, 0.5]})");
    EXPECT_EQ(punch.ToString(), "Punch(v: 3, e: 0.5)");
    for (const auto& [at, expected] : {std::pair(0.f, 0.f), {1 / 6.f, 1}, {0.5f, -0.5f}, {1, 0}, {3, 0}}) {
        EXPECT_NEAR(punch(at), expected, 1e-4) << at;
    }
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
    for (const auto& [time, expected] :
         {std::pair(1.f, ">"), {1.5f, ""}, {0.5f, "<"}, {1, ">"}, {0.8f, "<"}, {9, ">"}, {2, ""}}) {
        timeline->setTimePassed(time);
        EXPECT_EQ(std::exchange(heard, ""), expected) << time;
    }
}

TEST_F(Timelines, AMoveLeavesWhatItPassesAtItsEdgeAndTheRestAlone) {
    const auto timeline = TweenTimeline::sequential({ramp(a), ramp(b, 2)}).build();
    timeline->setTimePassed(0.5f);
    EXPECT_EQ(std::pair(a, b), std::pair(0.5f, -1.f));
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
    timeline->setTimePassed(2.5f);
    timeline->setTimePassedToEnd();
    EXPECT_NEAR(toy.position().x, 4, 1e-5);
    timeline->setTimePassedToStart();
    EXPECT_NEAR(toy.position().x, 0, 1e-5);
    timeline->resetAllElementsToEnd();
    EXPECT_NEAR(toy.position().x, 0, 1e-5);
}

TEST_F(Timelines, ObjectTweensChainAndOutliveTheirTarget) {
    Transform& toy = object().transform();
    toy.setLocalScale(Vector3(2));
    const auto out = Tweener::tweenPosition(toy, {2, 0, 0}, Eases::linear, 1);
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
    yoYo.update(1.25f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    yoYo.update(5);
    EXPECT_THAT(events, ElementsAre("start", "home"));
    EXPECT_FALSE(yoYo.isPlaying());

    const TweenManager endless = managed(ramp(b), object(), Loop::forever()).play();
    endless.update(2.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(endless.currentIteration(), 2u);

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
    EXPECT_EQ(log.take("Tween stopped, because it threw an exception."), 2);
}

TEST_F(Timelines, ChangesDuringAPassWaitForItsEnd) {
    float c = -1;
    const TweenManager first = managed(TweenTimeline::builder().appendDelay(0.01f).build(), object()).play();
    const TweenManager stopped = managed(ramp(a), object()).play();
    const TweenManager started = managed(ramp(c), object());
    first.addOnEndCallback([&] {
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
    EXPECT_LE(a, 0);
    EXPECT_NEAR(b, 0.5f, 0.04f);
    EXPECT_NEAR(c, 0.5f, 0.04f);
}

} // namespace
} // namespace dv::kit
