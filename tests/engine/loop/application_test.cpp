/*
 * Checks the frame loop of the application: the order of phases, how the clocks advance, the life
 * of application locals, seeding, and the workers. Tests built on the fixture set the length of a
 * frame through a time source, so long stalls cost no waiting. Two plain tests make applications
 * of their own, one of them to time the real loop.
 */
#include "core/math/random.h"
#include "engine/loop/workers.h"
#include "support/engine/app_test.h"

#include <cmath>
#include <thread>

namespace dv::engine {
namespace {

using testing::ElementsAre;
using Trace = std::vector<std::string>;
using ApplicationTest = test::AppTest;

// Holds a bare pointer to a trace on the stack of the test, so the application has to be stopped
// before the test returns; onQuit() writes there too.
struct Recorder : Component {
    explicit Recorder(Trace* into) : trace(into) {}
    void onFixedStep() override { trace->push_back(format("fixed {:.2f}", clocks().deltaTime())); }
    void onUpdate() override { trace->push_back(format("update {:.2f}", clocks().deltaTime())); }
    void onAfterUpdate() override { trace->push_back("after"); }
    void onEndOfFrame() override { trace->push_back("end"); }
    void onPause(bool paused) override { trace->push_back(paused ? "paused" : "resumed"); }
    void onFocus(bool focused) override { trace->push_back(focused ? "focused" : "blurred"); }
    void onQuit() override { trace->push_back("quit"); }
    Trace* trace;
};

TEST_F(ApplicationTest, AFrameRunsItsPhasesInOrder) {
    Trace trace;
    spawn<Recorder>(&trace);
    const FrameHook draw = app().addHook(Phase::Draw, [&] { trace.push_back("draw"); });
    const FrameHook collide = app().addHook(Phase::Collision, [&] { trace.push_back("collide"); });
    const FrameHook input = app().addHook(Phase::Input, [&] { trace.push_back("input"); });
    // The returned hook is thrown away at once, which takes the function out again before the
    // frame runs.
    std::ignore = app().addHook(Phase::Input, [&] { trace.push_back("dropped"); });
    // 0.05 s holds two fixed steps of 0.02 s, with 0.01 s left over. Collision runs after each of
    // these steps, not once in a frame.
    timeSource().setFrameSeconds(0.05);
    step();
    EXPECT_THAT(trace, ElementsAre("input", "fixed 0.02", "collide", "fixed 0.02", "collide", "update 0.05", "after",
                                   "draw", "end"));
    stop();
}

TEST_F(ApplicationTest, PausingStopsGameTimeButNotRealTime) {
    Trace trace;
    spawn<Recorder>(&trace);
    app().setFocused(false);
    app().setPaused(true);
    app().setPaused(true);
    stepSeconds(2);
    app().setPaused(false);
    EXPECT_EQ(clocks().gameTime(), 0);
    EXPECT_NEAR(clocks().realTime(), 2, 1e-4);
    app().quit();
    EXPECT_TRUE(app().quitToken().isCancelled());
    stop();
    EXPECT_THAT(trace, ElementsAre("blurred", "paused", "resumed", "quit"));
}

TEST_F(ApplicationTest, AStallDoesNotMakeTheGameLeap) {
    timeSource().setFrameSeconds(30);
    const std::int64_t before = clocks().unixSeconds();
    step();
    // Game time advances by the longest frame allowed, while the calendar clock has to show the
    // whole 30 s.
    EXPECT_FLOAT_EQ(clocks().gameTime(), Clocks::LONGEST_FRAME_SECONDS);
    EXPECT_EQ(clocks().unixSeconds(), before + 30);
}

TEST_F(ApplicationTest, ASlowFrameRunsNoMoreFixedStepsThanTheLongestFrameHoldsAndLeavesNoDebtBehind) {
    int steps = 0;
    const FrameHook count = app().addHook(Phase::FixedStep, [&] { ++steps; });
    const auto stepsOfAFrame = [&](double seconds) {
        timeSource().setFrameSeconds(seconds);
        steps = 0;
        step();
        return steps;
    };
    // However long the frames take, each runs the steps of the longest frame at most, with what was left of a step
    // before it, so a device that cannot keep up slows the game down rather than falling further behind each frame.
    const int most = static_cast<int>(std::ceil(Clocks::LONGEST_FRAME_SECONDS / Clocks::FIXED_STEP_SECONDS));
    for (const double seconds : {30.0, 2.0, 0.5, 30.0, 600.0}) {
        const int ran = stepsOfAFrame(seconds);
        EXPECT_LE(ran, most) << seconds;
        // What is carried over is always less than one step, so the count can differ by one from
        // frame to frame.
        EXPECT_GE(ran, most - 1) << seconds;
    }
    // The frames that follow at the normal pace run one step or none, as they did before the stalls.
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_LE(stepsOfAFrame(1.0 / Clocks::FRAMES_PER_SECOND), 1) << frame;
    }
    // Fixed time trails game time by less than one step, which shows that no backlog survived the
    // stalls.
    EXPECT_LE(clocks().fixedTime(), clocks().gameTime());
    EXPECT_GT(clocks().fixedTime() + Clocks::FIXED_STEP_SECONDS, clocks().gameTime());
}

TEST_F(ApplicationTest, LocalsAreMadeOnceAndGoInReverseOrder) {
    struct Base {
        Trace* trace = nullptr;
        ~Base() { trace->push_back("base"); }
    };
    struct User : Object {
        // Asking for Base here completes it before User. In reverse order User goes first, so its
        // destructor can still write through base.
        explicit User(Application& application) : base(application.local<Base>()) {}
        ~User() override { base.trace->push_back("user"); }
        Base& base;
    };
    Trace trace;
    app().local<User>().base.trace = &trace;
    EXPECT_EQ(&app().local<User>().base, app().findLocal<Base>());
    restart();
    EXPECT_THAT(trace, ElementsAre("user", "base"));
    // findLocal() only looks; local() would have made a new Base.
    EXPECT_EQ(app().findLocal<Base>(), nullptr);
}

TEST(Application, TheSeedDecidesNumbersAndGuids) {
    const auto draw = [](std::optional<std::uint64_t> seed) {
        const Application application({.headless = true, .seed = seed});
        return std::pair(rng().bits(), NewGuid());
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw({}), draw({}));
}

TEST(Application, TheRealLoopIsNoFasterThanSixtyFramesASecond) {
    Application application;
    const FrameHook hook = application.addHook(Phase::Update, [] {
        if (clocks().frame() == 12) {
            app().quit();
        }
    });
    application.run();
    EXPECT_EQ(clocks().frame(), 12);
    // Twelve frames of 1/60 s take 0.2 s; the bound is slightly lower to leave room for rounding.
    EXPECT_GE(clocks().realTime(), 0.199F);
}

Task<> work(int sleepMilliseconds, Trace* trace) {
    const auto worker = co_await runOnWorker([sleepMilliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMilliseconds));
        return std::this_thread::get_id();
    });
    EXPECT_NE(worker, std::this_thread::get_id());
    trace->push_back(format("{} ms in frame {}", sleepMilliseconds, clocks().frame()));
}

// The 0 ms job is ready first but answers second, in the order of starting. The step waits for
// both, or they would not be noted in frame 1. The 10 ms job is finished by stop(), without a
// further frame.
TEST_F(ApplicationTest, WorkersAnswerInOrderInTheNextFrameAndFinishBeforeQuitting) {
    Trace trace;
    work(30, &trace).forget();
    work(0, &trace).forget();
    const Task<> failing = runOnWorker([] { throw std::runtime_error("disk full"); });
    step();
    // The exception thrown on the worker is kept in the task and comes out where the result is
    // asked for.
    EXPECT_THROW(failing.result(), std::runtime_error);
    work(10, &trace).forget();
    stop();
    EXPECT_THAT(trace, ElementsAre("30 ms in frame 1", "0 ms in frame 1", "10 ms in frame 1"));
}

} // namespace
} // namespace dv::engine
