/*
 * Completes promises by hand and compares, step by step, what futures, their combinations and job
 * queues give. Complete runs the listeners before it returns, so no test waits on a clock, and the
 * order of the notes is the order of the calls. The fixture's p and q start out pending, and
 * take() hands over the notes gathered so far. Several tests drop a promise, throw or subscribe in
 * the midst of a completion, where lifetime and order matter most.
 */
#include "core/async/future_groups.h"
#include "core/async/future_results.h"
#include "core/async/future_rx.h"
#include "core/async/job_queue.h"
#include "reactive_fixture.h"

namespace dv {
namespace {

using Outcome = Either<std::string, int>;

class Futures : public ReactiveTest {
protected:
    // Shows a pending future as a word, so that one text comparison covers both the state and the
    // value.
    template <class A>
    static std::string text(const Future<A>& future) {
        return future.isCompleted() ? ToString(*future.value()) : "pending";
    }

    Promise<int> p, q;
    const Future<int> never = unfulfilled;
};

TEST_F(Futures, KindsTextsAndEquality) {
    EXPECT_EQ(Future<int>().ToString(), "Future<int>.Successful(0)");
    EXPECT_EQ(never.ToString(), "Future<int>.Unfulfilled");
    // Equality goes by the outcome and not by the kind: a pending future equals an unfulfilled
    // one, and below a completed promise equals a ready value.
    EXPECT_EQ(p.future(), never);
    p.Complete(5);
    EXPECT_EQ(p.future().ToString(), "Future<int>.ASync(Some(5))");
    EXPECT_EQ(p.future(), SuccessfulFuture(5));
    // TryComplete reports a second completion by its result, where Complete throws.
    EXPECT_FALSE(p.TryComplete(6));
    EXPECT_THAT([this] { p.Complete(6); },
                testing::ThrowsMessage<std::logic_error>(
                    testing::StrEq("Trying to complete future with \"6\" but it is already completed with \"5\"")));
}

TEST_F(Futures, RemovingAListenerMovesTheLastIntoItsPlace) {
    const Subscription a = p.future().Subscribe(note("a"));
    const Subscription b = p.future().Subscribe(note("b"));
    // This listener runs before b, yet its Unsubscribe comes too late to stop b in the same
    // completion. The nested subscription finds the future already complete and is heard at once.
    p.future().Subscribe([&] {
        b.Unsubscribe();
        p.future().Subscribe(note("nested"));
    });
    // The last listener moves into the place of a, so it now runs ahead of b.
    a.Unsubscribe();
    // It reports the present state at once, hence the leading None, and the value later.
    p.future().nowAndOnComplete([this](Option<int> value) { seen.push_back(value.ToString()); });
    p.Complete(1);
    EXPECT_EQ(take(), "None nested b Some(1)");
}

TEST_F(Futures, AListenerMayDropThePromiseAndItsExceptionStopsTheRest) {
    auto owned = std::make_unique<Promise<std::string>>();
    // The promise dies while its listeners are being called. The text is long enough to live on
    // the heap, so the second listener would read freed memory unless the completion kept the
    // value alive.
    owned->future().Subscribe([&] { owned.reset(); });
    owned->future().Subscribe([](const std::string& value) { throw std::runtime_error(value); });
    owned->future().Subscribe(note("never"));
    EXPECT_THROW(owned->Complete("a text too long for the small buffer"), std::runtime_error);
    EXPECT_EQ(take(), "");
}

TEST_F(Futures, TransformationsRunInsideTheCompletion) {
    const auto isEven = [](int v) { return v % 2 == 0; };
    p.future().Map([](int v) { return v + 1; }).Subscribe([this](int v) { seen.push_back(ToString(v)); });
    p.future().Subscribe(note("later"));
    // The second future is asked for once p is complete, and the function then joins both values:
    // 7 - 2 = 5.
    const Future<int> joined = p.future().FlatMap([this] { return q.future(); }, std::minus());
    const Future<int> refused = p.future().Filter(isEven);
    p.Complete(7);
    EXPECT_EQ(take(), "8 later");
    EXPECT_EQ(text(joined), "pending");
    q.Complete(2);
    EXPECT_EQ(text(joined), "5");
    // 7 fails the filter, and a refused value leaves the result pending for good.
    EXPECT_EQ(text(refused), "pending");

    // On completed sources the kind of the result depends on the operation: discarding gives a
    // ready value, a passed filter keeps the source's kind, and collecting nothing gives an
    // unfulfilled future.
    EXPECT_EQ(p.future().DiscardValue().type(), FutureType::Successful);
    EXPECT_EQ(q.future().Filter(isEven).type(), FutureType::ASync);
    EXPECT_EQ(p.future().Collect([] { return Option<int>(); }).type(), FutureType::Unfulfilled);
    EXPECT_EQ(never.Map(isEven).type(), FutureType::Unfulfilled);
    // Flattening a ready outer future gives back the inner one itself, not a new future that
    // listens to it.
    EXPECT_EQ(SuccessfulFuture(q.future()).Flatten().asHeapFuture(), q.future().asHeapFuture());
}

TEST_F(Futures, GatheringAndRacing) {
    const std::vector all{p.future(), SuccessfulFuture(0), q.future()};
    const auto parallel = Parallel(all);
    const auto whenAll = WhenAll(all);
    const auto both = Both(p.future(), q.future());
    const auto first = FirstOfE(p.future(), q.future());
    const auto odd = FirstOfWhere(all, [](int v) { return v % 2 ? Some(v) : None; });
    const auto none = FirstOfWhere(all, [] { return Option<int>(); });
    const auto [signalled, signal] = DelayUntilSignal(q.future());
    // Completing the second source first separates the order of arrival from the order of the
    // list.
    q.Complete(2);
    EXPECT_EQ(text(parallel) + text(both) + text(odd) + text(signalled), "pendingpendingpendingpending");
    p.Complete(1);
    signal();
    // A second signal must do no harm.
    signal();
    // Parallel keeps the order of the list, while WhenAll goes by arrival: 0 was ready, then 2,
    // then 1. FirstOf is called after everything is complete, so it takes the first in the list
    // and not the earliest.
    EXPECT_THAT((std::vector{text(parallel), text(whenAll), text(both), text(first), text(odd), text(none),
                             text(signalled), text(FirstOf(all)), text(First(never, q.future()))}),
                ElementsAre("[1, 0, 2]", "[0, 2, 1]", "(1, 2)", "Right(2)", "Some(1)", "None", "2", "1", "2"));
}

TEST_F(Futures, EmptyGroupsCompleteAtOnceExceptARace) {
    const std::vector<Future<Outcome>> empty;
    EXPECT_EQ(text(Parallel(empty)), "[]");
    // A list of units folds into a single unit rather than a list.
    EXPECT_EQ(text(Parallel(std::vector<Future<Unit>>())), "()");
    EXPECT_EQ(text(FirstOfSuccessful(empty)), "None");
    EXPECT_EQ(text(FirstOfSuccessfulCollect(empty)), "Left([])");
    EXPECT_EQ(text(FirstOf(empty)), "pending");
}

TEST_F(Futures, ZipGoesByTheKindsOfItsSourcesAndLeaksNothingWhenPending) {
    const auto token = std::make_shared<int>(0);
    const auto sum = [token](auto... v) { return ++*token, (v + ...); };
    EXPECT_EQ(zip(p.future(), never, sum).type(), FutureType::Unfulfilled);
    EXPECT_EQ(zip(SuccessfulFuture(2), SuccessfulFuture(3), sum).type(), FutureType::Successful);
    // Both promises are gone at the end of this statement, so the pending zip must go too, with
    // its copy of the mapper. Just token and the copy within sum then remain.
    zip(Promise<int>().future(), Promise<int>().future(), sum);
    EXPECT_EQ(token.use_count(), 2);

    const Future<int> total = zip(p.future(), q.future(), SuccessfulFuture(100), sum);
    q.Complete(10);
    // The zip has to hold on to the 10 by itself, since the promise it came from is dropped before
    // p completes.
    q = {};
    p.Complete(1);
    EXPECT_EQ(text(total), "111");
    // One run was for the pair of ready futures and one for the total; the zip with an unfulfilled
    // source ran nothing.
    EXPECT_EQ(*token, 2);
}

// Each row builds its result from two pending futures, then completes the second and then the first.
TEST_F(Futures, RacesGatheringsAndZipsSettleAsTheirSourcesComplete) {
    using Make = std::function<Future<std::string>(const Future<int>&, const Future<int>&)>;
    const auto shown = [](const auto& result) { return ToString(result); };
    const auto odd = [](int v) { return v % 2 ? Some(v) : None; };
    const struct {
        const char* name;
        Make make;
        const char* atOnce;
        const char* afterSecond;
        const char* afterBoth;
    } rows[] = {
        {"Parallel keeps the list's order", [&](auto a, auto b) { return Parallel(std::vector{a, b}).Map(shown); },
         "pending", "pending", "[1, 2]"},
        {"Parallel waits on an unfulfilled source for ever",
         [&](auto a, auto) { return Parallel(std::vector{a, never}).Map(shown); }, "pending", "pending", "pending"},
        {"FirstOf takes a complete source at once",
         [&](auto a, auto) { return FirstOf(std::vector{a, SuccessfulFuture(5)}).Map(shown); }, "5", "5", "5"},
        {"FirstOf takes the first to arrive", [&](auto a, auto b) { return FirstOf(std::vector{a, b}).Map(shown); },
         "pending", "2", "2"},
        {"FirstOfWhere skips what does not pass",
         [&](auto a, auto b) { return FirstOfWhere(std::vector{a, b}, odd).Map(shown); }, "pending", "pending",
         "Some(1)"},
        {"FirstOfWhere gives None once all failed",
         [&](auto a, auto b) { return FirstOfWhere(std::vector{a, b}, [] { return Option<int>(); }).Map(shown); },
         "pending", "pending", "None"},
        {"FirstOfE says who won", [&](auto a, auto b) { return FirstOfE(a, b).Map(shown); }, "pending", "Right(2)",
         "Right(2)"},
        {"zip waits for the last", [&](auto a, auto b) { return zip(a, b, std::minus()).Map(shown); }, "pending",
         "pending", "-1"},
        {"zip with an unfulfilled source never completes",
         [&](auto a, auto b) { return zip(a, b, never, [](int, int, int) { return 0; }).Map(shown); }, "pending",
         "pending", "pending"},
    };
    for (const auto& row : rows) {
        const Promise<int> first, second;
        const Future<std::string> result = row.make(first.future(), second.future());
        EXPECT_EQ(text(result), row.atOnce) << row.name;
        // 2 arrives before 1, so it wins the plain races but fails the test for odd numbers. A
        // result in list order, such as 1 - 2 = -1, shows that arrival did not decide the order of
        // the arguments.
        second.Complete(2);
        EXPECT_EQ(text(result), row.afterSecond) << row.name;
        first.Complete(1);
        EXPECT_EQ(text(result), row.afterBoth) << row.name;
    }
}

// The mapper may run more than once for one result, so it should have no effects that must happen
// just once.
TEST_F(Futures, ZipRunsItsMapperForEachCheckThatFindsEverySource) {
    int runs = 0;
    const auto sum = [&runs](auto... v) { return ++runs, (v + ...); };
    p.Complete(1);
    const Future<int> done = p.future();
    const Future<int> two = SuccessfulFuture(2);
    EXPECT_EQ(zip(two, two, sum).type(), FutureType::Successful);
    EXPECT_EQ(runs, 1);
    runs = 0;
    const Future<int> complete = zip(done, done, sum);
    EXPECT_EQ(complete.type(), FutureType::ASync);
    // Both sources are complete, and the check made for each finds them so. The text is the sum 2
    // followed by the 2 runs.
    EXPECT_EQ(text(complete) + ToString(runs), "22");
    runs = 0;
    // Seven complete sources give the sum 7 after 7 runs.
    EXPECT_EQ(text(zip(done, done, done, done, done, done, done, sum)) + ToString(runs), "77");
    runs = 0;
    EXPECT_EQ(zip(done, done, done, done, done, done, never, sum).type(), FutureType::Unfulfilled);
    const Future<int> twice = zip(q.future(), q.future(), sum);
    EXPECT_EQ(runs, 0);
    // The one future was given twice and so is heard twice, each time with both values present: 4
    // + 4 = 8 in 2 runs.
    q.Complete(4);
    EXPECT_EQ(text(twice) + ToString(runs), "82");
}

TEST_F(Futures, QueueCountsWhatRunsAndWhatWaits) {
    std::map<int, Promise<int>> jobs;
    // The starter keeps the promise, so the test decides when a job ends. No limit is given, and
    // one job runs at a time.
    ASyncNAtATimeQueue<int, int> oneAtATime([&](int id, const Promise<int>& promise) { jobs[id] = promise; });
    std::vector<Future<int>> results;
    for (const int id : {1, 2, 3}) {
        results.push_back(oneAtATime.Enqueue(id));
    }
    std::string counts;
    for (const int id : {1, 2, 3}) {
        // The counts are read before each completion: one job runs while 2, then 1, then 0 wait.
        counts += format("{}/{} ", oneAtATime.running(), oneAtATime.queued());
        jobs[id].Complete(id * 10);
    }
    EXPECT_EQ(counts, "1/2 1/1 1/0 ");
    EXPECT_EQ(oneAtATime.running(), 0U);
    EXPECT_EQ(text(results[2]), "30");

    ASyncNAtATimeQueue<int, int> instant([](int id) { return SuccessfulFuture(id); });
    EXPECT_EQ(text(instant.Enqueue(4)), "4");
    // A job that is complete as soon as it starts must not go on occupying a place.
    EXPECT_EQ(instant.running(), 0U);
    // With a limit of 0 nothing starts, and the job stays in the queue.
    ASyncNAtATimeQueue<int, int> closed([this](int) { return seen.push_back("started"), SuccessfulFuture(0); }, 0);
    EXPECT_EQ(text(closed.Enqueue(5)), "pending");
    EXPECT_EQ(closed.queued(), 1U);
    EXPECT_EQ(take(), "");
}

TEST_F(Futures, FailuresAreValues) {
    const Promise<Outcome> early, late;
    const auto collected = FirstOfSuccessfulCollect(std::vector{late.future(), early.future()});
    const auto recovered = RecoverWith(early.future(), [](const std::string&) { return Either<bool, int>::Right(9); });
    Subscribe(early.future(), note("error"), note("success"));
    OnSuccess(early.future(), note("success"));
    CompleteError(early, "early");
    // The adapted promise turns the number 4 into the failure "4" and passes it on to late.
    Contramap<int>(late, [](int v) { return Outcome::Left(ToString(v)); }).Complete(4);
    EXPECT_EQ(take(), "error");
    // The failures stand in the order of the list, though early failed first.
    EXPECT_EQ(text(collected), "Left([4, early])");
    EXPECT_EQ(text(recovered), "Right(9)");
    // A failure has no value to pass on here, so the result stays pending.
    EXPECT_EQ(text(DropError(early.future())), "pending");
    EXPECT_EQ(text(OfFailure(early.future())), "Some(early)");

    const Promise<Try<int>> attempt;
    OnFailure(attempt.future(), note("failed"));
    TryCompleteSuccess(attempt, 3);
    // The attempt is already settled by the success, so this changes nothing and the failure note
    // is not heard.
    TryCompleteError(attempt, std::runtime_error("late"));
    EXPECT_EQ(text(OfSuccess(attempt.future())) + take(), "Some(3)");
}

TEST_F(Futures, ComeOutOfOptionsEithersAndTries) {
    const auto failure = std::make_exception_ptr(std::runtime_error("no"));
    p.Complete(1);
    // Without a future inside, Extract has nothing to wait for and stays pending, while ExtractOpt
    // completes with None.
    EXPECT_EQ(text(Extract(Option<Future<int>>())), "pending");
    EXPECT_EQ(text(ExtractOpt(Option<Future<int>>())), "None");
    EXPECT_EQ(text(Extract(ExtractOpt(Some(p.future())))), "1");
    EXPECT_EQ(text(Extract(Either<bool, Future<int>>::Right(p.future()))), "Right(1)");
    EXPECT_EQ(text(Extract(Try<Future<int>>::Value(p.future()))), "Success(1)");
    // The inner future carries a Try of its own, so the outer failure is folded into that one
    // instead of wrapping it again.
    EXPECT_EQ(Extract(Try<Future<Try<int>>>::Failed(failure)).value()->Exception(), Some(failure));
}

TEST_F(Futures, BecomeReactiveValuesAndEvents) {
    const RxRef<int> before(-1), after(50);
    const RxVal<Option<int>> unwatched = ToLazyRxVal(p.future());
    watch(ToRxVal(p.future()));
    watch(ToRxVal(p.future(), 0));
    // This one follows before until the future completes, then changes over to the value that the
    // function gives.
    watch(ToRxVal(p.future(), before, [&] { return after; }));
    watch(ToLazyRxVal(p.future(), 3));
    watch(ToRxObservable(p.future()));
    EXPECT_EQ(take(), "None 0 -1 3");
    p.Complete(7);
    // After the change-over this is no longer listened to, so -2 is not noted. An observable made
    // once the future is complete has no event left to give, so the watch below adds nothing
    // either.
    before.setValue(-2);
    watch(ToRxObservable(p.future()));
    EXPECT_EQ(take(), "Some(7) 7 50 7 7");
    // A lazy value that was not watched while the future completed must still find the result when
    // read.
    EXPECT_EQ(unwatched.value(), Some(7));
}

TEST_F(Futures, OfAReactiveValueLeaveNoSubscriptionBehind) {
    const Promise<RxVal<int>> promise;
    const RxRef<int> delivered(5);
    const RxVal<int> rx = ToRxVal(promise.future(), -1);
    watch(rx).Unsubscribe();
    promise.Complete(delivered);
    // With nobody watching rx, the delivered value must have no subscriber; the watch below makes
    // the connection.
    EXPECT_EQ(delivered.subscriberCount(), 0);
    watch(rx);
    delivered.setValue(6);
    EXPECT_EQ(take(), "-1 5 6");
}

TEST_F(Futures, TakeTheFirstEventOfAnObservable) {
    const Subject2<int> events;
    // Skip drops the 1, the 2 completes the future, and the subscription ends before the 3.
    const Future<int> next = ToFuture(events.Skip(1));
    for (const int event : {1, 2, 3}) {
        events.Push(event);
    }
    EXPECT_EQ(text(next), "2");
    EXPECT_EQ(events.subscriberCount(), 0);
    // A reactive value reports its present value on subscription, so its future is complete at
    // once. A plain subject has to wait for an event.
    EXPECT_EQ(text(ToFuture(RxRef(4))), "4");
    EXPECT_EQ(text(ToFuture(events)), "pending");
}

TEST_F(Futures, PlayToEndHearsAnEndThatComesAtOnce) {
    struct InstantTween {
        Observable<bool> onEnd() const { return ends; }
        // The end is pushed from within play itself, so PlayToEnd must subscribe to onEnd before
        // it calls play, or the event is lost.
        void play(bool forwards) const { ends.Push(forwards); }

        Subject2<bool> ends;
    } tween;
    EXPECT_TRUE(PlayToEnd(tween, true).isCompleted());
}

TEST_F(Futures, ASubscriptionWithCancellationEndsWhenItsSourceIsCancelled) {
    const Subject2<int> events;
    CancellationSource kept;
    SubscribeWithCancellation(events.Skip(0), [&](int event, const CancellationSource& cancellation) {
        seen.push_back(ToString(event));
        // The copy shares its state with the source handed in, so cancelling it from outside ends
        // the subscription.
        kept = cancellation;
    });
    events.Push(1);
    events.Push(2);
    kept.cancel();
    events.Push(3);
    EXPECT_EQ(take(), "1 2");
    EXPECT_EQ(events.subscriberCount(), 0);
}

Task<int> sumOf(Future<int> a, Future<int> b) {
    // The second await is reached once the first has given its value, so the task stays suspended
    // until p completes.
    const int sum = co_await a + co_await b;
    co_return sum >= 0 ? sum : throw std::runtime_error("negative");
}

TEST_F(Futures, AreAwaitedByTasksAndMadeFromThem) {
    const Future<int> sum = ToFuture(sumOf(SuccessfulFuture(1), p.future()));
    // -9 + 2 is negative, so the task throws. Its future has no place for an exception and stays
    // pending, and the failure goes to the log once.
    const Future<int> failed = ToFuture(sumOf(SuccessfulFuture(-9), p.future()));
    p.Complete(2);
    EXPECT_EQ(text(sum), "3");
    EXPECT_EQ(text(failed), "pending");
    EXPECT_EQ(log.take("negative"), 1);
    EXPECT_EQ(text(ToFuture(Task<>())), "()");
}

TEST_F(Futures, QueueStartsTheNextJobBeforeTheCallerHears) {
    std::map<int, Promise<int>> jobs;
    ASyncNAtATimeQueue<int, int> queue(
        [&](int id, const Promise<int>& promise) {
            seen.push_back(format("start{}", id));
            jobs[id] = promise;
        },
        2);
    for (int id = 1; id <= 5; ++id) {
        queue.Enqueue(id).Subscribe(note(format("done{}", id)));
    }
    EXPECT_EQ(queue.queued(), 3U);
    // A finished job frees its place before its own listeners run, so start3 is noted ahead of
    // done2.
    jobs[2].Complete(0);
    jobs[3].Complete(0);
    // Job 5 still waits and is dropped, while running jobs may finish and be heard. Job 1 then
    // ends without lowering the count, so running() stays at 2.
    queue.Dispose();
    jobs[1].Complete(0);
    EXPECT_EQ(take(), "start1 start2 start3 done2 start4 done3 done1");
    EXPECT_EQ(queue.running(), 2U);
}

TEST_F(Futures, QueueWorksOffALongRunOfInstantJobsPastAFailure) {
    // Job 0 holds the one place until p completes, so all the others have to wait behind it.
    ASyncNAtATimeQueue<int, int> queue([this](int id) {
        return id == 0 ? p.future() : id == 7 ? throw std::runtime_error("seven") : SuccessfulFuture(id);
    });
    std::vector<Future<int>> results;
    for (int id = 0; id <= 50'000; ++id) {
        results.push_back(queue.Enqueue(id));
    }
    results[0].Subscribe(note("first heard"));
    // This sets off 50,000 jobs that complete as they start. Starting each from within the
    // completion of the one before would nest calls that deep and exhaust the stack. Job 7 throws
    // on the way, which must neither reach this caller nor stop the run.
    EXPECT_NO_THROW(p.Complete(0));
    EXPECT_EQ(take(), "first heard");
    EXPECT_EQ(log.take("seven"), 1);
    // A plain int cannot express a failure, so job 7 stays pending and its exception is logged.
    EXPECT_EQ(text(results[6]) + " " + text(results[7]) + " " + text(results.back()), "6 pending 50000");
    EXPECT_EQ(queue.running(), 0U);
}

TEST_F(Futures, AWaitingJobThatFailsToStartFailsOnItsOwnFuture) {
    using Result = Try<int>;
    const Promise<Result> first, third;
    ASyncNAtATimeQueue<int, Result> queue([&](int id) {
        return id == 1 ? first.future() : id == 2 ? throw std::runtime_error("no room") : third.future();
    });
    const Future<Result> one = queue.Enqueue(1), two = queue.Enqueue(2), three = queue.Enqueue(3);
    one.Subscribe([this](const Result& result) { seen.push_back("one " + result.ToString()); });
    two.Subscribe([this](const Result& result) { seen.push_back("two " + FullText(*result.Exception())); });
    // Completing job 1 starts job 2, which throws and so frees the place for job 3. Both happen
    // before the listener of job 1 is called, so "two" is noted ahead of "one".
    EXPECT_NO_THROW(first.Complete(1));
    EXPECT_EQ(take(), "two runtime_error: no room one Success(1)");
    EXPECT_EQ(format("{} {}", queue.running(), queue.queued()), "1 0");
    third.Complete(3);
    EXPECT_EQ(text(three), "Success(3)");
    // Here the result type can carry the exception, so it reaches the job's own future and is not
    // logged as well.
    EXPECT_EQ(log.take("no room"), 0);
}

} // namespace
} // namespace dv
