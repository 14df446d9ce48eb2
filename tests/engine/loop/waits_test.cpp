/*
 * Checks when waits, routines and tweens go on, counted in frames of 1/60 s. finish() runs frames
 * until a task ends, so the frame counter tells how long a wait took. Further tests cover what
 * stops one early: a token, an exception, the loss of its last holder, an object that is no longer
 * active, or the scope it was made in.
 */
#include "core/async/scope_hold.h"
#include "core/async/task_scope.h"
#include "core/collections/sequences.h"
#include "engine/loop/routine.h"
#include "engine/tween/tweens.h"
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

// At half speed 0.3 s of game time lasts 0.6 s, which is 36 frames, while the unscaled and real
// clocks need 18. A delay of 0 still takes a frame, but a condition that already holds takes none.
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

// After the first wait LastUpdate of frame 1 is still ahead, so it ends there. The second has to
// go to frame 2, and Update, already past by then, to frame 3. nextFrame() passes over the end of
// frame 3, though still to come, and takes that of frame 4.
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
    // The condition is asked once as the wait is made. After that nobody holds the task, and
    // forget() does not keep it going.
    waitUntil([&] { return ++questions < 0; }).forget();
    step(3);
    EXPECT_EQ(questions, 1);
}

TEST_F(WaitsTest, ATimeOutLeavesTheTaskRunning) {
    const Task<> slow = delay(1);
    EXPECT_FALSE(finish(finishesWithin(slow, 0.5F)));
    // Ends with the task rather than after 5 s, so frame 60 is just the 1 s of slow.
    EXPECT_TRUE(finish(finishesWithin(slow, 5)));
    EXPECT_EQ(clocks().frame(), 60);
}

struct Stepper : Component {
    Routine inner() {
        frames.push_back(clocks().frame());
        co_yield StepWait::seconds(0.1F);
    }

    // Started in frame 0, it goes on in frame 1, enters inner() within that same frame and waits
    // there for 0.1 s, 6 frames, so the last entry is 7.
    Routine outer() {
        frames.push_back(clocks().frame());
        co_yield StepWait::nextFrame();
        co_yield inner();
        frames.push_back(clocks().frame());
        throw std::runtime_error("bad step");
    }

    // Takes the action by value, so that it lives in the coroutine and outlasts the caller's
    // temporary.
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
    // Disabling the component does not stop the routine, which takes its second step. Making the
    // object inactive does, and making it active again does not bring the routine back.
    stepper.setEnabled(false);
    step();
    stepper.sceneObject().setActive(false);
    stepper.startRoutine(stepper.forEver([&] { ++steps; }));
    EXPECT_EQ(log.take("not active"), 1);
    stepper.sceneObject().setActive(true);
    step();
    EXPECT_EQ(steps, 2);

    stepper.startRoutine(stepper.forEver([&] {
        // The count reaches 3 on starting and 4 in the next frame, where the routine destroys its
        // own object; the two frames after that must add nothing.
        if (++steps == 4) {
            stepper.sceneObject().destroyNow();
        }
    }));
    step(3);
    EXPECT_EQ(steps, 4);
}

// A scene that is being left holds what it planned: its waits, routines and tweens go on only once it is let go, and
// those that it still holds when it closes never do.
TEST_F(WaitsTest, WhatAHeldScopePlannedWaitsAndWhatAClosedOneHeldNeverGoesOn) {
    auto& stepper = spawn<Stepper>();
    int steps = 0;
    float tweened = 0;
    bool tweenEnded = false;
    // What starts within scope.run() belongs to that scope. The last wait never ends by itself, so
    // only closing the scope can finish it.
    const auto plan = [&](TaskScope& scope) {
        return scope.run([&] {
            stepper.startRoutine(stepper.forEver([&] { ++steps; }));
            tweenValue<float>([&] { return tweened; }, [&](float value) { tweened = value; }, 1, 0.2F).onComplete([&] {
                tweenEnded = true;
            });
            return std::vector<Task<>>{nextFrame(), delayFrames(3), delay(0.5F), waitUntil([] { return false; })};
        });
    };
    const auto statuses = [](const std::vector<Task<>>& waits) {
        return ToVector(waits, [](const Task<>& wait) { return wait.status(); });
    };
    const auto running = std::vector(4, TaskStatus::Running);

    TaskScope scope;
    std::vector<Task<>> waits = plan(scope);
    ScopeHold::set(scope, true);
    step(60);
    EXPECT_EQ(statuses(waits), running);
    // The one step was taken by startRoutine() itself, before the hold was set.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(tweened, 0);
    ScopeHold::set(scope, false);
    step(30);
    EXPECT_THAT(statuses(waits),
                ElementsAre(TaskStatus::Succeeded, TaskStatus::Succeeded, TaskStatus::Succeeded, TaskStatus::Running));
    // 1 + 30 steps: one for each frame since the release. The delay of 0.5 s needed all 30 of
    // these frames, so time under the hold did not count.
    EXPECT_EQ(steps, 31);
    EXPECT_TRUE(tweenEnded);
    // Otherwise the routine of the first plan would go on adding to steps below.
    stepper.stopAllRoutines();

    steps = 0;
    tweened = 0;
    tweenEnded = false;
    auto closing = std::make_unique<TaskScope>();
    waits = plan(*closing);
    ScopeHold::set(*closing, true);
    step();
    closing->close();
    step(60);
    EXPECT_EQ(statuses(waits), std::vector(4, TaskStatus::Cancelled));
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(tweenEnded);
    EXPECT_EQ(tweened, 0);

    // Another scope in the place of a closed one starts afresh.
    closing.reset();
    TaskScope next;
    EXPECT_FALSE(ScopeHold::of(next).isHeld());
    const Task<> later = next.run([] { return nextFrame(); });
    step();
    EXPECT_EQ(later.status(), TaskStatus::Succeeded);
}

} // namespace
} // namespace dv::engine
