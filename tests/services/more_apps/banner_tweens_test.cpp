/*
 * Checks the tweens, the clock and the blinking eyes of the more-apps banner, along with its
 * console override. The tweens move an anchor from x = 0 to x = 1, so a position can be read
 * directly as the eased factor. Time is advanced by stepping frames or by skipping the time
 * source, so elapsed time is under the test's control.
 */
#include "services/more_apps/banner_tweens.h"
#include "services/more_apps/more_apps_banner.h"
#include "support/engine/inline_content.h"
#include "support/services/services_test.h"

namespace dv::services {
namespace {

using Method = UITweenerMoreApps::Method;

class BannerTest : public test::ServicesTest {
protected:
    void onStarted() override {}

    /// Its x is the eased factor.
    static TweenAnchorMoreApps& slide(float duration, float delay = 0) {
        return TweenAnchorMoreApps::Begin(SceneObject::create("Star"), duration, {0, 0, 0}, {1, 0, 0}, delay);
    }
};

TEST_F(BannerTest, EasesHaveTheirShapes) {
    TweenAnchorMoreApps& tweener = slide(1);
    // EaseIn at 0.5 is 1 - sin(45°) = 0.2929, and the steeper form squares it to 0.0858. EaseOut
    // mirrors that as 1 - 0.0858 = 0.9142. EaseInOut at 0.25 is 0.25 - sin(90°) / 2π = 0.0908.
    for (const auto& [method, isSteeper, at, value] : {std::tuple(Method::EaseIn, false, 0.5f, 0.2929f),
                                                       {Method::EaseIn, true, 0.5f, 0.0858f},
                                                       {Method::EaseOut, true, 0.5f, 0.9142f},
                                                       {Method::EaseInOut, false, 0.25f, 0.0908f},
                                                       {Method::EaseInOut, true, 0.25f, 0.0165f},
                                                       {Method::BounceOut, false, 0.5f, 0.2344f},
                                                       {Method::BounceIn, false, 1.f, 1.f}}) {
        tweener.method = method;
        tweener.steeperCurves = isSteeper;
        tweener.Sample(at, false);
        EXPECT_NEAR(tweener.position().x, value, 0.001f) << ToString(method);
    }
}

TEST_F(BannerTest, RealTimeComesInWholeMillisecondsAndAtMostASecond) {
    auto& clock = spawn<IgnoreTimeScaleMoreApps>();
    // Time too short to hand out is carried over: 0.4 ms gives 0, the next 0.4 ms makes 0.8, which
    // rounds to 1 ms, and another 0.4 ms is too little again. The jump of 3 seconds is cut to 1.
    for (const auto& [passed, handedOut] : {std::pair(0.0004, 0.f), {0.0004, 0.001f}, {0.0004, 0.f}, {3.0, 1.f}}) {
        timeSource().skip(passed);
        EXPECT_FLOAT_EQ(clock.UpdateRealTimeDelta(), handedOut);
    }
}

TEST_F(BannerTest, ASinglePassWaitsEndsOnceAndSendsItsMessage) {
    TweenAnchorMoreApps& next = slide(1);
    // Switched off so that it can move only when the message arrives. Its factor above 0 at the
    // end proves that "Toggle" was sent and enabled it.
    next.setEnabled(false);
    TweenAnchorMoreApps& tweener = slide(0.5f, 0.5f);
    int finishes = 0;
    tweener.onFinished = [&] { ++finishes; };
    tweener.eventReceiver = next.sceneObject();
    tweener.callWhenFinished = "Toggle";

    // 0.4 s is still within the delay of 0.5 s. The next second takes the total to 1.4 s, past the
    // end at 1.0 s, and leaves time for a second finish to show up if there were one.
    stepSeconds(0.4f);
    EXPECT_EQ(tweener.tweenFactor(), 0);
    stepSeconds(1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(tweener.position().x, 1);
    EXPECT_FALSE(tweener.isEnabled());
    EXPECT_GT(next.tweenFactor(), 0);
}

TEST_F(BannerTest, PingPongTurnsRoundAndLoopStartsOver) {
    TweenAnchorMoreApps& pingPong = slide(1);
    TweenAnchorMoreApps& loop = slide(1);
    pingPong.style = UITweenerMoreApps::Style::PingPong;
    loop.style = UITweenerMoreApps::Style::Loop;
    // After 1.2 s of a one-second tween, ping-pong is 0.2 into its way back, at 0.8, while the
    // loop is 0.2 into a new pass. The tolerance allows for whole frames.
    stepSeconds(1.2f);
    EXPECT_NEAR(pingPong.tweenFactor(), 0.8f, 0.02f);
    EXPECT_NEAR(loop.tweenFactor(), 0.2f, 0.02f);
}

TEST_F(BannerTest, EyesAreShutOnlyBriefly) {
    // The first blinker names its two children, while the second is given only the object that
    // holds them. Both must follow the same timing.
    for (const std::string blinker :
         {R"("EyesBlinker": {"eyesOpen": "Open", "eyesClosed": "Shut"})", R"("EyesBlinker2": {"eyes": "."})"}) {
        const SceneObject& face = test::makeObject("{" + blinker + R"(, "children": {"Open": {}, "Shut": {}}})");
        step(20);
        ASSERT_TRUE(face.child(0).isActiveSelf() && !face.child(1).isActiveSelf());
        // The eyes have to stay open for these 35 steps, shut at some point in the next 370 and
        // open again within 18.
        EXPECT_FALSE(stepUntil([&] { return face.child(1).isActiveSelf(); }, 35));
        ASSERT_TRUE(stepUntil([&] { return face.child(1).isActiveSelf(); }, 370));
        EXPECT_FALSE(face.child(0).isActiveSelf());
        EXPECT_TRUE(stepUntil([&] { return face.child(0).isActiveSelf(); }, 18));
    }
}

TEST_F(BannerTest, AnOverrideCanBeRemovedAtTheNextStart) {
    // The list is fetched anew for each press because its length changes: the entry for removing
    // an override stands third and is gone once it has been pressed.
    MoreAppsBanner::Init::consoleButtons().at(1).press();
    restart();
    EXPECT_EQ(MoreAppsBanner::Init::consoleButtons().at(2).title, "Remove override (B)");
    MoreAppsBanner::Init::consoleButtons().at(2).press();
    EXPECT_EQ(MoreAppsBanner::Init::consoleButtons().size(), 2);
}

} // namespace
} // namespace dv::services
