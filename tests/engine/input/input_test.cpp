/*
 * Feeds touches and key presses to the input by hand and checks what the next frames show.
 * Presses, moves, releases and cancellations made between frames wait for step(), which hands them
 * out so that a finger shows one phase in a frame. The last test covers which addresses the device
 * agrees to open.
 */
#include "engine/input/input.h"

#include "engine/input/device.h"
#include "support/engine/app_test.h"

namespace dv::engine {
namespace {

using testing::ElementsAre;
using enum TouchPhase;

class InputTest : public test::AppTest {
protected:
    /// Runs a frame and tells what it saw.
    std::vector<std::tuple<int, TouchPhase, float>> nextFrame() {
        step();
        std::vector<std::tuple<int, TouchPhase, float>> seen;
        for (const Touch& touch : input().touches()) {
            seen.emplace_back(touch.fingerId, touch.phase, touch.position.x);
        }
        return seen;
    }
};

// A finger that is down is listed in each frame, Stationary if nothing came for it, and once more
// in the frame where it ends. Finger 7 stays ahead of 2 because it came down first.
TEST_F(InputTest, ReportsEveryFingerInEveryFrameInTheOrderTheyCameDown) {
    input().press(7, {10, 0});
    input().press(2, {20, 0});
    EXPECT_THAT(nextFrame(), ElementsAre(std::tuple(7, Began, 10), std::tuple(2, Began, 20)));

    input().move(2, {25, 0});
    // Both moves fall into one frame and merge into one, with a delta from 20 to 30.
    input().move(2, {30, 0});
    EXPECT_THAT(nextFrame(), ElementsAre(std::tuple(7, Stationary, 10), std::tuple(2, Moved, 30)));
    EXPECT_EQ(input().touches()[1].delta, Vector2(10, 0));
    EXPECT_EQ(input().pointerPosition(), Vector2(10, 0));

    input().release(7);
    EXPECT_THAT(nextFrame(), ElementsAre(std::tuple(7, Ended, 10), std::tuple(2, Stationary, 30)));
    input().cancelAll();
    EXPECT_THAT(nextFrame(), ElementsAre(std::tuple(2, Canceled, 30)));
    EXPECT_FALSE(input().isPointerHeld());
    EXPECT_THAT(nextFrame(), ElementsAre());
    EXPECT_THROW(input().press(10, {}), std::out_of_range);
}

TEST_F(InputTest, LosesNoPhaseOfTapsThatAreShorterThanAFrame) {
    input().press(0, {1, 0});
    input().move(0, {2, 0});
    input().release(0);
    input().press(0, {3, 0});
    input().release(0);

    // Five events that arrived together are spread over five frames, as a phase that shared a
    // frame with another of the same finger would go unseen.
    for (const auto& [phase, x] : {std::pair(Began, 1), {Moved, 2}, {Ended, 2}, {Began, 3}, {Ended, 3}}) {
        EXPECT_THAT(nextFrame(), ElementsAre(std::tuple(0, phase, x)));
    }
    EXPECT_THAT(nextFrame(), ElementsAre());
}

TEST_F(InputTest, KeepsACancelledTouchForTheFirstFrameAfterAPause) {
    input().press(0, {5, 0});
    step();
    input().cancelAll();
    app().setPaused(true);
    // Frames that run during the pause must not use up the cancellation, or the game would never
    // learn that the finger is gone.
    step(3);
    app().setPaused(false);
    EXPECT_THAT(nextFrame(), ElementsAre(std::tuple(0, Canceled, 5)));
}

TEST_F(InputTest, EachPressOfTheBackKeyLastsOneFrame) {
    input().pressBack();
    input().pressBack();
    for (const bool expected : {true, true, false}) {
        step();
        EXPECT_EQ(input().wasBackPressed(), expected);
    }
}

TEST_F(InputTest, OpensOnlyWebMailAndStoreAddresses) {
    std::vector<std::string> opened;
    device().setLinkOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    for (const char* refused : {"file:///etc/passwd", "--version", "/bin/sh", "", "https://a.example/\nb"}) {
        EXPECT_FALSE(device().openLink(refused)) << refused;
    }
    EXPECT_EQ(log.take("is not a web, mail or store address"), 5);

    // The scheme is matched whatever its case, and the address reaches the opener unchanged, shell
    // characters included.
    EXPECT_TRUE(device().openLink("HTTPS://a.example/?q=$(x);y"));
    EXPECT_TRUE(device().openLink("mailto:help@a.example"));
    EXPECT_THAT(opened, ElementsAre("HTTPS://a.example/?q=$(x);y", "mailto:help@a.example"));
}

} // namespace
} // namespace dv::engine
