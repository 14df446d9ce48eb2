#include "engine/loop/routine.h"
#include "support/engine/app_test.h"

namespace dv::engine {
namespace {

using testing::ElementsAre;

class WaitsTest : public test::AppTest {
protected:
    int framesUntilEnd(const Task<>& wait) {
        const int start = clocks().frame();
        finish(wait);
        return clocks().frame() - start;
    }
};

TEST_F(WaitsTest, EachWaitTakesItsNumberOfFrames) {
    clocks().setTimeScale(0.5F);
    EXPECT_EQ(framesUntilEnd(nextFrame()), 1);
    EXPECT_EQ(framesUntilEnd(delayFrames(3)), 3);
    EXPECT_EQ(framesUntilEnd(delay(0)), 1);
    EXPECT_EQ(framesUntilEnd(delay(0.3F)), 36);
    EXPECT_EQ(framesUntilEnd(delay(0.3F, Clock::Unscaled)), 18);
    EXPECT_EQ(framesUntilEnd(delay(0.3F, Clock::Real)), 18);
    EXPECT_EQ(framesUntilEnd(waitUntil([] { return true; })), 0);
    EXPECT_EQ(framesUntilEnd(waitWhile([end = clocks().frame() + 4] { return clocks().frame() < end; })), 4);
    const float fixedTime = clocks().fixedTime();
    finish(nextFixedStep());
    EXPECT_NEAR(clocks().fixedTime(), fixedTime + 0.02F, 1e-5);
}

Task<std::vector<int>> framesAtEachPoint() {
    std::vector<int> frames;
    co_await nextFrame();
    for (const Phase phase : {Phase::LastUpdate, Phase::LastUpdate, Phase::Update}) {
        co_await nextPhase(phase);
        frames.push_back(clocks().frame());
    }
    co_await nextFrame(Phase::EndOfFrame);
    frames.push_back(clocks().frame());
    co_return frames;
}

TEST_F(WaitsTest, NextPhaseMayEndInThisFrameButNextFrameNever) {
    EXPECT_THAT(finish(framesAtEachPoint()), ElementsAre(1, 2, 3, 4));
}

TEST_F(WaitsTest, AWaitEndsWithItsTokenItsFailureOrItsLastHolder) {
    SceneObject& object = SceneObject::create("object");
    const Task<> tied = delay(100, object.lifetime());
    object.destroyNow();
    EXPECT_EQ(tied.status(), TaskStatus::Cancelled);
    EXPECT_EQ(nextFrame(object.lifetime()).status(), TaskStatus::Cancelled);

    EXPECT_THROW(finish(waitUntil([] { return clocks().frame() > 1 ? throw std::range_error("no") : false; })),
                 std::range_error);

    int questions = 0;
    waitUntil([&] { return ++questions < 0; }).forget();
    step(3);
    EXPECT_EQ(questions, 1);
}

TEST_F(WaitsTest, ATimeOutLeavesTheTaskRunning) {
    const Task<> slow = delay(1);
    EXPECT_FALSE(finish(finishesWithin(slow, 0.5F)));
    EXPECT_TRUE(finish(finishesWithin(slow, 5)));
    EXPECT_EQ(clocks().frame(), 60);
}

struct Stepper : Component {
    Routine inner() {
        frames.push_back(clocks().frame());
        co_yield StepWait::seconds(0.1F);
    }

    Routine outer() {
        frames.push_back(clocks().frame());
        co_yield StepWait::nextFrame();
        co_yield inner();
        frames.push_back(clocks().frame());
        throw std::runtime_error("bad step");
    }

    Routine forEver(std::function<void()> action) {
        for (;;) {
            action();
            co_yield StepWait::nextFrame();
        }
    }

    std::vector<int> frames;
};

TEST_F(WaitsTest, ARoutineStartsAtOnceAndNestsWithinAStep) {
    auto& stepper = spawn<Stepper>();
    stepper.startRoutine(stepper.outer());
    step(10);
    EXPECT_THAT(stepper.frames, ElementsAre(0, 1, 7));
    EXPECT_EQ(log.take("bad step"), 1);
}

TEST_F(WaitsTest, ARoutineEndsWithItsObjectsActivityEvenFromInsideAStep) {
    auto& stepper = spawn<Stepper>();
    int steps = 0;
    stepper.startRoutine(stepper.forEver([&] { ++steps; }));
    stepper.setEnabled(false);
    step();
    stepper.sceneObject().setActive(false);
    stepper.startRoutine(stepper.forEver([&] { ++steps; }));
    EXPECT_EQ(log.take("not active"), 1);
    stepper.sceneObject().setActive(true);
    step();
    EXPECT_EQ(steps, 2);

    stepper.startRoutine(stepper.forEver([&] {
        if (++steps == 4) {
            stepper.sceneObject().destroyNow();
        }
    }));
    step(3);
    EXPECT_EQ(steps, 4);
}

} // namespace
} // namespace dv::engine
