/*
 * Drives delays, frame callbacks, repeats and routines in a test application and checks when and
 * in what order they run. A frame lasts a sixtieth of a second unless a test sets another length,
 * so step(60) passes one second and due times can be counted in frames. Actions append text to
 * seen or raise count; a test steps, takes the text and compares it, which checks order as well as
 * occurrence. What is bound to a tracker ends when that tracker is disposed, and this must happen
 * while the things its callbacks refer to still exist.
 */
#include "core/async/scope_hold.h"
#include "core/async/task_scope.h"
#include "core/reactive/subject.h"
#include "engine/scene/scene_manager.h"
#include "kit/scheduling/routine_steps.h"
#include "kit/scheduling/scene_object_tracker.h"
#include "kit/scheduling/timers.h"
#include "kit/scheduling/timing.h"
#include "support/engine/app_test.h"

namespace dv::kit {
namespace {

using testing::ElementsAre;

class Scheduling : public test::AppTest {
protected:
    // The callbacks append to members of the fixture, so they are cut off before the application
    // shuts down.
    void TearDown() override {
        tracker.Dispose();
        AppTest::TearDown();
    }

    std::function<void()> note(std::string text) {
        return [this, text] { seen += text + " "; };
    }

    template <class A>
    void watch(const Observable<A>& source) {
        source.Subscribe(tracker, [this](const A& value) { seen += ToString(value) + " "; });
    }

    std::function<bool()> counting() {
        return [this] { return ++count, true; };
    }

    std::string take() { return std::exchange(seen, {}); }

    DisposableTracker tracker;
    std::string seen;
    int count = 0;
};

/// Plans whatever it is given as it is destroyed, as a thing's clean-up may.
class PlansAsItGoes : public engine::Component {
public:
    // Must be set before the component is disabled or destroyed: both call it, so one destruction
    // plans twice, and an empty std::function throws.
    std::function<void()> plan;

private:
    void onDisable() override { plan(); }
    void onDestroy() override { plan(); }
};

TEST_F(Scheduling, DueActionsRunLastIntoTheGapAndSurviveAFailure) {
    ASync::onUpdate().Subscribe(tracker, note("update"));
    ASync::onLateUpdate().Subscribe(tracker, note("late"));
    ASync::NextFrame(note("a"));
    ASync::NextFrame([this] {
        ASync::AfterXFrames(0, note("now"));
        ASync::NextFrame(note("next"));
        throw std::runtime_error("broken action");
    });
    ASync::NextFrame(note("cancelled")).Dispose();
    ASync::NextFrame(note("c"));
    step(2);
    // When a is done the last entry, c, moves into its gap and so runs before the failing action.
    // AfterXFrames(0) runs within the same pass, NextFrame waits a frame, and due actions come
    // before the update and late-update observers.
    EXPECT_EQ(take(), "a c now update late next update late ");
    EXPECT_EQ(log.take("broken action"), 1);
}

TEST_F(Scheduling, AnActionMayCancelItselfAndOthers) {
    tracker.Track(ASync::AfterXFrames(2, note("earlier")));
    tracker.Track(ASync::NextFrame([this] { tracker.Dispose(); }));
    ASync::NextFrame(note("b"));
    ASync::NextFrame(note("c"));
    tracker.Track(ASync::NextFrame(note("later")));
    step(3);
    // Disposing the tracker removes three entries from the list being run: the action itself, one
    // not yet due and one behind it. The other two still run once each, c first because the last
    // entries fill the gaps.
    EXPECT_EQ(take(), "c b ");
}

TEST_F(Scheduling, RepublishesTheApplicationsEventsFromAHelperThatComesBack) {
    ASync::behaviour().sceneObject().destroyNow();
    watch(ASync::onAppPause());
    watch(ASync::hasFocus());
    ASync::onAppQuit().Subscribe(ASync::applicationTracker(), note("quit"));
    EXPECT_EQ(ASync::behaviour().sceneObject().scene(), &app().scenes().persistent());
    app().setPaused(true);
    app().setFocused(false);
    restart();
    EXPECT_EQ(take(), "True True False quit ");
}

TEST_F(Scheduling, GameTimeDelaysStandStillWhileRealTimeGoesOn) {
    clocks().setTimeScale(0);
    ASync::WithDelay(1, note("delay"));
    ASync::WithDelayTracked(1.2F, note("tracked"), tracker);
    ASync::WithDelayFuture(1.4F).Subscribe(note("future"));
    ASync::WithDelay(1, note("unscaled"), {}, TimeScale::UnscaledTime);
    ASync::WithDelay(1.5F, note("fixed"), {}, TimeScale::FixedTime);
    ASync::EveryXSeconds(1, counting());
    step(150);
    EXPECT_EQ(take(), "unscaled ");
    // Repeats follow real time and run once at the start, then after 1 and 2 of the 2.5 seconds.
    EXPECT_EQ(count, 3);
    clocks().setTimeScale(1);
    step(59);
    EXPECT_EQ(take(), "");
    step(40);
    // After 99 frames, 1.65 seconds of game time, all four delays of 1 to 1.5 seconds are due, in
    // the order of their lengths.
    EXPECT_EQ(take(), "delay tracked future fixed ");
    EXPECT_EQ(tracker.trackedCount(), 0);
}

// What a scope plans through the helper waits while that scope is held, and never runs if it closes meanwhile.
TEST_F(Scheduling, WhatAHeldScopePlannedRunsOnceItIsLetGoAndNeverOnceItHasClosed) {
    int repeats = 0;
    // The repeat runs once while it is being planned, so repeats is 1 before any frame passes.
    const auto plan = [&](TaskScope& scope, const std::string& suffix, const ITracker& planned) {
        repeats = 0;
        scope.run([&] {
            planned.Track(ASync::NextFrame(note("frame" + suffix)));
            ASync::WithDelay(0.5F, note("delay" + suffix));
            ASync::WithDelayTracked(0.5F, note("tracked" + suffix), planned);
            planned.Track(ASync::EveryXSeconds(0.2F, [&repeats] { return ++repeats, true; }));
        });
    };
    TaskScope scope;
    plan(scope, "", tracker);
    ScopeHold::set(scope, true);
    step(60);
    EXPECT_EQ(take(), "");
    EXPECT_EQ(repeats, 1);
    ScopeHold::set(scope, false);
    // The delays of 0.5 seconds ran out during the hold and need no new wait; the repeat runs once
    // more instead of making up for the missed turns.
    step(2);
    EXPECT_EQ(take(), "frame tracked delay ");
    EXPECT_EQ(repeats, 2);
    tracker.Dispose();

    DisposableTracker later;
    auto closing = std::make_unique<TaskScope>();
    plan(*closing, " after", later);
    ScopeHold::set(*closing, true);
    closing->close();
    step(60);
    EXPECT_EQ(take(), "");
    EXPECT_EQ(repeats, 1);
    later.Dispose();
}

// What a scope planned through the helper runs for the helper: a delay or a queued call that plans the next from its
// own action is no longer the scope's after its first, and goes on once that scope has been held and closed.
TEST_F(Scheduling, WhatAHeldScopePlannedPlansItsNextForTheHelper) {
    int delays = 0;
    int frames = 0;
    std::function<void()> delayAgain = [&] {
        ++delays;
        tracker.Track(ASync::WithDelay(0.1F, delayAgain));
    };
    std::function<void()> queueAgain = [&] {
        ++frames;
        tracker.Track(ASync::NextFrame(queueAgain));
    };
    auto closing = std::make_unique<TaskScope>();
    closing->run([&] {
        tracker.Track(ASync::WithDelay(0.1F, delayAgain));
        tracker.Track(ASync::NextFrame(queueAgain));
    });
    step(20);
    // The first call of each chain belongs to the scope, so both must have run before it is held
    // and closed.
    ASSERT_GT(delays, 0);
    ASSERT_GT(frames, 0);
    ScopeHold::set(*closing, true);
    closing->close();
    const int delaysBefore = delays;
    const int framesBefore = frames;
    step(30);
    EXPECT_GT(delays, delaysBefore);
    EXPECT_EQ(frames, framesBefore + 30);
    // Both chains refer to local functions and counters, which would be gone at the next call.
    tracker.Dispose();
}

// A scene closes its scope before it destroys its objects, and what they plan as they go is planned in a closed scope:
// it never runs, whether or not the scene was held for its leaving, and a later scope made where the closed one was
// neither takes it over nor shares its state.
TEST_F(Scheduling, WhatAClosedScopesObjectsPlanAsTheyGoNeverRuns) {
    int repeats = 0;
    const auto plan = [&] {
        tracker.Track(ASync::NextFrame(note("frame")));
        ASync::WithDelay(0.2F, note("delay"));
        tracker.Track(ASync::EveryXSeconds(0.1F, [&repeats] { return ++repeats, true; }));
    };
    for (const bool held : {false, true}) {
        engine::Scene& scene = app().scenes().create(held ? "left" : "unloaded");
        scene.createObject("toy").addComponent<PlansAsItGoes>().plan = plan;
        step();
        if (held) {
            ScopeHold::set(scene.tasks(), true);
        }
        app().scenes().unloadNow(scene);
        step(60);
        EXPECT_EQ(take(), "") << held;
        // Disabling and destroying each plan a repeat, and each may run once while being planned;
        // more than 2 would mean that one went on.
        EXPECT_LE(repeats, 2) << held;
        repeats = 0;
    }

    // The optional builds the second scope in the same storage, so both have the same address and
    // must be told apart by something else.
    std::optional<TaskScope> place;
    place.emplace();
    place->close();
    place->run(plan);
    place.emplace();
    EXPECT_FALSE(ScopeHold::of(*place).isHeld());
    ScopeHold::set(*place, true);
    place->run([&] { tracker.Track(ASync::NextFrame(note("later"))); });
    ScopeHold::set(*place, false);
    step(60);
    EXPECT_EQ(take(), "later ");
    EXPECT_LE(repeats, 1);
    tracker.Dispose();
}

TEST_F(Scheduling, DelaysOfZeroRunAtOnceExceptOnTheEnginesOwnWait) {
    ASync::WithDelay(0, note("game"));
    TimeContextU::playMode().WithBehaviour({}).After(0_s, note("polled"));
    ASync::WithDelayTracked(0, note("tracked"), tracker);
    ASync::WithDelayFixedUpdate(SceneObject::create("Toy"), 5e-7F, note("fixed"));
    // The three that run at once include a delay of 5e-7 seconds, which counts as zero; the plain
    // WithDelay waits for a frame.
    EXPECT_EQ(take(), "polled tracked fixed ");
    step();
    EXPECT_EQ(take(), "game ");
}

TEST_F(Scheduling, AFixedStepDelayRunsOnceEvenInALongFrame) {
    SceneObject& toy = SceneObject::create("Toy");
    ASync::WithDelayFixedUpdate(toy, 0.05F, [this] { seen += ToString(clocks().fixedTime()); });
    ASync::WithDelayFixedUpdate(toy, 0.01F, note("cancelled"))();
    timeSource().setFrameSeconds(0.3);
    step();
    // 0.06 is the first fixed step past 0.05, and later steps of the same 0.3 second frame do not
    // run the action again.
    EXPECT_EQ(take(), "0.06");
    EXPECT_EQ(toy.allComponents().size(), 1U);
}

TEST_F(Scheduling, RepeatsDoNotCatchUpAfterAStall) {
    ASync::EveryXSecondsWithDelay(1, counting());
    watch(ASync::EveryXSeconds(1, tracker));
    timeSource().skip(5);
    step(60);
    // The stall of 5 seconds gives one run in the first frame, and the next is due a full second
    // later, in frame 61.
    EXPECT_EQ(count, 1);
    step();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(take(), "() () ");
}

TEST_F(Scheduling, RepeatsEndByTheirConditionOrTheirObject) {
    EXPECT_EQ(ASync::EveryFrame([] { return false; }).state(), RoutineState::Finished);
    SceneObject& toy = SceneObject::create("Toy");
    const IRoutine routine = ASync::EveryXSeconds(0, toy, counting());
    routine.OnComplete([this, routine](bool) { seen += "told"; });
    const Future<Unit> delay = ASync::WithDelayFuture(0.5F, ASync::RoutineHelper(toy));
    ASync::OnUpdateTracked([this] { return (seen += ".").size() < 3; }, tracker);
    step(2);
    toy.destroyNow();
    step(60);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(take(), "...");
    // Destroying the object abandons its routines: they do not complete, call no handler and go on
    // reporting that they run.
    EXPECT_TRUE(routine.IsRunning());
    EXPECT_FALSE(delay.isCompleted());
}

Routine answerAfter(IRoutine other, Promise<int> promise) {
    co_yield other;
    co_yield ReusableUnscaledWait(0.5F);
    promise.Complete(clocks().frame());
}

TEST_F(Scheduling, AStopIsSeenWhenTheWaitIsOver) {
    const IRoutine delay = ASync::WithDelay(1, note("ran"));
    const Future<bool> finished = delay.ToFuture();
    delay.OnComplete([this](bool) { seen += "removed"; }).Unsubscribe();
    const Future<int> frame = ASync::StartRoutine<int>([&](const Promise<int>& p) { return answerAfter(delay, p); });
    delay.Stop();
    step(59);
    // Stop only marks the routine; it ends when its wait of 60 frames is over.
    EXPECT_TRUE(delay.IsRunning());
    step(40);
    EXPECT_EQ(delay.state(), RoutineState::Stopped);
    EXPECT_EQ(finished.value(), Some(false));
    // The delay ends in frame 60, and the half second after it is 30 frames more.
    EXPECT_EQ(frame.value(), Some(90));
    EXPECT_EQ(take(), "");
}

TEST_F(Scheduling, AStopFromAnInnerRoutineKeepsTheOuterFromGoingOn) {
    // Declared first so that the inner action can refer to the routine it is part of.
    IRoutine routine;
    routine = ASync::StartRoutine(ASync::AfterThis(ASync::NextFrameEnumerator([&] { routine.Stop(); }), note("outer")));
    step();
    EXPECT_EQ(routine.state(), RoutineState::Stopped);
    EXPECT_EQ(take(), "");
}

TEST_F(Scheduling, OverNWaitsSpreadsWorkAndNeverDividesByZero) {
    // Each bar is one wait. With n = 2 a step is 5 / 2 = 2 letters, and a wait follows letters 0,
    // 2 and 4; with n above the length or zero, only the first letter is followed by one.
    for (const auto& [n, expected] : {std::pair(2, "a|bc|de|."), {9, "a|bcde."}, {0, "a|bcde."}}) {
        const auto add = [this](char letter, int) { seen += letter; };
        Routine steps = ASync::AfterThis(ASync::OverNWaits(std::string("abcde"), n, add), [this] { seen += "."; });
        while (steps.advance()) {
            seen += "|";
        }
        EXPECT_EQ(take(), expected);
    }
}

TEST_F(Scheduling, ATimerStopsFromInsideItsActionAndAfterADelayOfZero) {
    IRoutine timer;
    timer = EveryForever(TimeContextU::playMode(), [] { return 0.1_s; }, [&] { ++count == 2 ? timer.Stop() : void(); });
    const Future<bool> finished = timer.ToFuture();
    step(60);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(finished.value(), Some(false));

    // A first delay of zero runs the action before Every returns, which makes count 3 despite the
    // Dispose.
    Every(TimeContextU::realTime(), 0_s, [this] { return ++count, Some(0.1_s); }).Dispose();
    timer = Every(TimeContextU::playMode(), [this] { return seen += "?", 0.1_s; }, [this] { return ++count < 5; });
    step(60);
    EXPECT_EQ(count, 5);
    // The interval is asked for before each wait: once before count reaches 4 and once before 5,
    // which ends the timer.
    EXPECT_EQ(take(), "??");
    EXPECT_EQ(timer.state(), RoutineState::Finished);
}

TEST_F(Scheduling, ATimerTellsItsHandlersOnceWhetherItEndsOrIsDisposed) {
    EXPECT_EQ(TimeContextU::default_(), TimeContextU::playMode());
    const auto tell = [this](bool finished) { seen += ToString(finished) + " "; };
    const IRoutine ended = Every(TimeContextU::default_(), 0.5_s, [this] { return ++count, Option<Duration>(); });
    ended.OnComplete(tell);
    const IRoutine disposed = Every(TimeContextU::playMode(), 0.5_s, [this] { return count += 10, Some(0.5_s); });
    disposed.OnComplete(tell);
    disposed.Dispose();
    EXPECT_EQ(take(), "False ");
    disposed.Dispose();
    stepSeconds(1);
    // The count is 1 and not 11, since the disposed timer did not run.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(take(), "True ");
    EXPECT_EQ(disposed.state(), RoutineState::Stopped);
    ended.OnComplete(tell);
    EXPECT_EQ(take(), "True ");
}

TEST_F(Scheduling, AnIntervalEndsOnOneOnlyIfAskedTo) {
    const auto walk = [](Duration length, bool alwaysFinish) {
        double now = 0;
        std::vector<float> steps;
        const ITimeContext clock([&] { return TimeSpan(now); });
        for (const Percentage progress : RoutineInterval(length, clock, alwaysFinish)) {
            steps.push_back(progress.value());
            now += 0.75;
        }
        return steps;
    };
    // The clock reads 0, 0.75 and 1.5; the last is past the end and gives a closing 1 only on
    // request.
    EXPECT_THAT(walk(1_s, true), ElementsAre(0, 0.75F, 1));
    EXPECT_THAT(walk(1_s, false), ElementsAre(0, 0.75F));
    // A length of zero gives a single 0, even when asked to finish.
    EXPECT_THAT(walk(0_s, true), ElementsAre(0));
}

TEST_F(Scheduling, TimeoutsRaceAFutureAgainstTheClock) {
    const Promise<int> slow;
    const Future<int> quick = Delay(0.5_s, 7, TimeContextU::playMode());
    const auto inTime = Timeout(quick, 1_s, [this] { return ++count; }, TimeContextU::playMode());
    const auto tooLate = Timeout(slow.future(), 1_s, TimeContextU::playMode());
    const Task<Option<int>> limited = ToFrameTask(slow.future(), 1);
    const Task<int> unlimited = ToFrameTask(slow.future());
    step(70);
    slow.Complete(1);
    EXPECT_EQ(inTime.value()->ToString(), "Right(7)");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(tooLate.value()->LeftValue(), Some(1_s));
    EXPECT_EQ(limited.result(), None);
    EXPECT_FALSE(unlimited.isDone());
    EXPECT_EQ(finish(unlimited, 1), 1);
}

TEST_F(Scheduling, ADelayedChangeIsDroppedByTheNext) {
    const Subject2<int> source;
    watch(DelayWithPredicate(source, 2, [](auto, int next) { return next > 0; }, [](auto, int) { return -1; }));
    source.Push(1);
    step(60);
    source.Push(2);
    step(119);
    // A positive value emits -1 at once and itself after 2 seconds. The 2 pushed after one second
    // drops the waiting 1 and is itself due 120 frames later, so 119 are not enough.
    EXPECT_EQ(take(), "-1 -1 ");
    step(2);
    source.Push(0);
    EXPECT_EQ(take(), "2 0 ");
}

TEST_F(Scheduling, InAsyncSeqTakesOneElementAtATime) {
    const Promise<int> gate;
    int taken = 0;
    const auto counted = std::views::iota(1, 50'001) | std::views::transform([&](int n) { return ++taken, n; });
    const auto latest = ASync::InAsyncSeq(counted, [&](int n) {
        return n == 3 ? gate.future() : n == 40'000 ? Future<int>(unfulfilled) : SuccessfulFuture(n);
    });
    EXPECT_EQ(latest.value(), Some(2));
    EXPECT_EQ(taken, 3);
    gate.Complete(0);
    // Completing the gate runs through tens of thousands of finished futures in one call, which
    // could overflow the stack if each were nested in the last.
    EXPECT_EQ(latest.value(), Some(39'999));
    EXPECT_EQ(taken, 40'000);

    const Promise<int> held;
    std::vector<int> list{1, 2};
    const auto copied = ASync::InAsyncSeq(list, [&](int n) { return n == 1 ? held.future() : SuccessfulFuture(n); });
    // Emptying the list while the first element is pending shows that the sequence holds its own
    // copy.
    list = {};
    held.Complete(0);
    EXPECT_EQ(copied.value(), Some(2));
    EXPECT_EQ(ASync::InAsyncSeq(std::vector<int>(), [](int n) { return SuccessfulFuture(n); }).value(), None);
}

TEST_F(Scheduling, AnObjectsTrackerEndsWithItEvenIfItWasNeverActive) {
    const RxRef<int> value(0);
    for (const bool active : {true, false}) {
        SceneObject& toy = SceneObject::create("Toy");
        toy.setActive(active);
        const ITracker lifetime = AsDisposableTracker(toy);
        value.Subscribe(lifetime, [] {});
        value.Subscribe(AsDisposableTracker(toy.transform()), [] {});
        // An object that was not active gets its tracker on a child instead, and the second call,
        // through the transform, shares it.
        EXPECT_EQ(toy.childCount(), active ? 0 : 1);
        EXPECT_EQ(toy.find("SceneObjectDisposeTrackerHack") != nullptr, !active);
        const Handle<SceneObject> shadow = SceneObject::create("Shadow");
        TrackObject(lifetime, shadow);

        toy.destroy();
        EXPECT_EQ(value.subscriberCount(), 2);
        step(2);
        // A subscription to an ended tracker is dropped without a first call.
        value.Subscribe(lifetime, note("too late"));
        EXPECT_EQ(value.subscriberCount(), 0);
        EXPECT_FALSE(shadow);
    }
    AsDisposableTracker(*SceneObject::createDetached("Template")).Track(note("detached"));
    step();
    EXPECT_EQ(take(), "detached ");
}

} // namespace
} // namespace dv::kit
