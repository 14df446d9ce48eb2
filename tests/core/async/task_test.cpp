/*
 * Tests how tasks, cancellation, scopes and gates behave, mostly by the order in which things
 * happen. Small coroutines write to a `Trace` when they resume and when they are cleaned up, and a
 * `TaskSource` lets the test decide when a wait ends. Continuations run inside the call that
 * completes, cancels or closes, so the trace can be compared right after it, without any waiting.
 */
#include "core/async/gate.h"
#include "core/async/task.h"
#include "support/core/log_watcher.h"

namespace dv {
namespace {

using testing::ElementsAre;
using Trace = std::vector<std::string>;

Task<int> plusOne(Task<int> input) {
    co_return co_await input + 1;
}

Task<> failAfter(Task<> wait) {
    co_await wait;
    throw std::runtime_error("it broke");
}

// The clean-up is recorded however the coroutine ends, but "resumed" only if the wait succeeded. A
// trace with "cleaned" alone therefore means a failure or a cancellation.
Task<> traced(Task<> wait, std::string name, Trace* trace) {
    const Finally cleanUp([&] { trace->push_back(name + " cleaned"); });
    co_await wait;
    trace->push_back(name + " resumed");
}

TEST(Task, RunsAtOnceAndServesEveryAwaiterInOrder) {
    EXPECT_EQ(plusOne(Task<int>::completed(1)).result(), 2);

    Trace trace;
    const TaskSource<int> source;
    const Task<int> sum = plusOne(source.task());
    traced(sum, "a", &trace).forget();
    traced(sum, "b", &trace).forget();
    EXPECT_FALSE(sum.isDone());
    EXPECT_THROW(sum.result(), std::logic_error);

    // Completing with 4 finishes `sum` with 5 and resumes both awaiters before it returns. The
    // second call is refused and changes nothing.
    EXPECT_TRUE(source.complete(4));
    EXPECT_FALSE(source.complete(9));
    EXPECT_EQ(sum.result(), 5);
    EXPECT_THAT(trace, ElementsAre("a resumed", "a cleaned", "b resumed", "b cleaned"));
}

TEST(Task, LogsAFailureOnceAndOnlyIfNobodySawIt) {
    test::LogWatcher log;
    // Calling `result` counts as seeing the failure, so nothing is logged. The default `Task<>`
    // passed in is already complete, which makes `failAfter` break at once.
    EXPECT_THROW(failAfter({}).result(), std::runtime_error);
    EXPECT_EQ(log.take("it broke"), 0);

    Trace trace;
    const TaskSource<> source;
    // The failure passes through two tasks, and the outer one is forgotten. It is still logged
    // only once.
    traced(failAfter(source.task()), "outer", &trace).forget();
    source.complete();
    EXPECT_EQ(log.take("it broke"), 1);
    EXPECT_THAT(trace, ElementsAre("outer cleaned"));
}

TEST(Task, CancellationUnwindsSilentlyInsideTheCallThatCancels) {
    const test::LogWatcher log;
    Trace trace;
    const CancellationSource first;
    const CancellationSource second;
    const TaskSource<> never;
    const Task<> work = traced(never.task(), "work", &trace);
    // Only the waiting is given the tokens, not `work` itself. Cancelling either source unwinds
    // "waiter", while `work` goes on and succeeds once `never` is completed.
    const Task<bool> cancelled = wasCancelled(
        traced(unlessCancelled(work, CancellationToken::anyOf({first.token(), second.token()})), "waiter", &trace));

    second.cancel();
    EXPECT_TRUE(cancelled.result());
    EXPECT_FALSE(first.isCancelled());
    EXPECT_THAT(trace, ElementsAre("waiter cleaned"));

    never.complete();
    EXPECT_EQ(work.status(), TaskStatus::Succeeded);
}

TEST(Cancellation, ACallbackMayDetachALaterOne) {
    const CancellationSource source;
    int calls = 0;
    CancellationRegistration later;
    // Assigning an empty registration detaches the later callback while the source is already
    // calling its callbacks. It must then not be called.
    const auto earlier = source.token().onCancel([&] { later = {}; });
    later = source.token().onCancel([&] { ++calls; });
    source.cancel();
    EXPECT_EQ(calls, 0);
    // The source is already cancelled, so the callback runs during the registration.
    const auto tooLate = source.token().onCancel([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(Task, WhenAllWaitsForEveryoneEvenAfterAFailure) {
    const TaskSource<int> a;
    const TaskSource<int> b;
    const auto results = whenAll(std::vector{a.task(), b.task()});
    // Its first task has already failed, yet it stays open until `b` is done and only then reports
    // the failure.
    const Task<> failing = whenAll({failAfter({}), b.task()});
    const Task<int> winner = whenAny({a.task(), b.task()});
    EXPECT_FALSE(failing.isDone());

    b.complete(2);
    // `whenAny` gives the position of the first task to finish, not its value: `b` is at 1 and its
    // value is 2.
    EXPECT_EQ(winner.result(), 1);
    EXPECT_THROW(failing.result(), std::runtime_error);
    EXPECT_FALSE(results.isDone());
    a.complete(1);
    // The results keep the order of the tasks, although `b` finished before `a`.
    EXPECT_THAT(results.result(), ElementsAre(1, 2));
}

TEST(TaskScope, ClosingCleansUpNewestFirstAndCancelsAwaitersOutside) {
    Trace trace;
    TaskScope scope;
    const TaskSource<> source;
    const Task<> outer = scope.run([&] {
        const Task<> older = traced(source.task(), "older", &trace);
        // Started inside `run`, so it belongs to the scope even though its task is forgotten.
        traced(source.task(), "newer", &trace).forget();
        return older;
    });
    const Task<bool> outside = wasCancelled(outer);

    scope.close();
    EXPECT_THAT(trace, ElementsAre("newer cleaned", "older cleaned"));
    // The awaiter outside the scope sees a cancellation instead of waiting for ever, and the
    // source is left with nobody waiting.
    EXPECT_TRUE(outside.result());
    EXPECT_TRUE(source.isAbandoned());
    EXPECT_EQ(scope.taskCount(), 0U);
}

Task<> closeOwnScope(TaskScope* scope, Task<> wait, Trace* trace) {
    // Closing does not interrupt code that is running. The coroutine carries on to its next
    // `co_await`, where "late" is started and cleaned up without resuming, and the line after it
    // is not reached.
    scope->close();
    trace->push_back("still running");
    co_await traced(wait, "late", trace);
    trace->push_back("never");
}

TEST(TaskScope, ARunningTaskEndsAtItsNextWait) {
    Trace trace;
    TaskScope scope;
    const TaskSource<> source;
    const Task<> task = scope.run([&] { return closeOwnScope(&scope, source.task(), &trace); });
    EXPECT_EQ(task.status(), TaskStatus::Cancelled);
    EXPECT_THAT(trace, ElementsAre("still running", "late cleaned"));
    EXPECT_EQ(TaskScope::current(), nullptr);
}

struct Counter : Object {
    Task<int> countAfter(Task<> wait) {
        co_await wait;
        co_return ++count;
    }
    int count = 0;
};

// The owner lets go while the coroutine is suspended, and the member is still used after it
// resumes. The memory has to last until then, and be gone at the first collection after the
// coroutine has ended.
TEST(Task, AMemberCoroutineKeepsItsObjectsMemory) {
    const TaskSource<> source;
    auto counter = makeOwned<Counter>();
    const Handle<Counter> handle = counter;
    const Task<int> task = counter->countAfter(source.task());
    counter.reset();
    collectGarbage();
    source.complete();
    EXPECT_EQ(task.result(), 1);
    collectGarbage();
    EXPECT_EQ(handle.remains(), nullptr);
}

Task<> passThrough(Gate* gate, Task<> stay, CancellationToken token, std::string name, Trace* trace) {
    // The pass is held for as long as the coroutine lives. Finishing or being cancelled releases
    // it, which admits the next in line.
    const Gate::Pass pass = co_await gate->enter(token);
    trace->push_back(name);
    co_await stay;
}

TEST(Gate, AdmitsOneAtATimeAndSkipsThoseWhoLeft) {
    Trace trace;
    Gate gate;
    TaskScope scene;
    const TaskSource<> firstStay;
    const TaskSource<> lastStay;
    const CancellationSource impatient;
    // "first" takes the gate and "unloaded" queues behind it, both in the scene. "cancelled" and
    // "last" queue outside the scene, so closing it does not touch them.
    scene.run([&] {
        passThrough(&gate, firstStay.task(), {}, "first", &trace).forget();
        passThrough(&gate, {}, {}, "unloaded", &trace).forget();
    });
    passThrough(&gate, {}, impatient.token(), "cancelled", &trace).forget();
    passThrough(&gate, lastStay.task(), {}, "last", &trace).forget();
    impatient.cancel();
    EXPECT_THAT(trace, ElementsAre("first"));

    // Ends "first" and "unloaded" together. The gate must pass over "unloaded" and "cancelled",
    // which have both left, and go straight to "last".
    scene.close();
    EXPECT_THAT(trace, ElementsAre("first", "last"));
    EXPECT_TRUE(gate.isTaken());
    // Cancelling what "last" waits for unwinds it, and that gives back the pass just as a normal
    // end would.
    lastStay.cancel();
    EXPECT_FALSE(gate.isTaken());
}

} // namespace
} // namespace dv
