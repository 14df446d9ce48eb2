/*
 * Feeds event sources and the operators derived from them, then compares what subscribers noted
 * with an expected line. Most subscriptions go through watch() or the shared tracker and write to
 * the one list that take() empties, so a subscription left alive would also write into later
 * expectations; hence the tracker.Dispose() calls between stages. Subscriber counts show whether a
 * derived source has let go of what it was connected to.
 */
#include "core/reactive/changes.h"
#include "core/reactive/from_event.h"
#include "core/reactive/join_all.h"
#include "core/reactive/simple_subject.h"
#include "core/reactive/zip_events.h"
#include "reactive_fixture.h"

namespace dv {
namespace {

class Events : public ReactiveTest {
protected:
    void push(std::initializer_list<int> values) {
        for (const int value : values) {
            subject.Push(value);
        }
    }

    Subject2<int> subject;
};

TEST_F(Events, PushedDuringAPassFollowItFirstThenFromTheBack) {
    // Values pushed while 1 is being delivered wait for that pass to end, so the watcher, second
    // in line, still sees 1 before 2. After 2 the rest come from the back: 5, 4, 3. The v == 1
    // guard keeps the waiting values from pushing again.
    subject.Subscribe(tracker, [this](int v) { v == 1 ? push({2, 3, 4, 5}) : void(); });
    watch(subject);
    subject.Push(1);
    EXPECT_EQ(take(), "1 2 5 4 3");
    EXPECT_EQ(subject.ToString(), "Subject2(2 subs)");
}

TEST_F(Events, SubscribersJoinAndLeaveDuringAPass) {
    Subscription later;
    // The one-event subscription is over before its callback runs, and those added inside are not
    // counted until the pass ends, so the count here is 0. "later" leaves before its turn and
    // misses 1; the new watcher misses 1 too but hears the queued 2.
    subject.subscribeForOneEvent(tracker, [&] {
        later.Unsubscribe();
        watch(subject);
        watch(subject).Unsubscribe();
        EXPECT_EQ(subject.subscriberCount(), 0);
        subject.Push(2);
    });
    later = subject.Subscribe(tracker, note("later"));
    subject.Push(1);
    EXPECT_EQ(take(), "2");
    EXPECT_EQ(subject.subscriberCount(), 1);
    EXPECT_EQ(tracker.trackedCount(), 1);
}

TEST_F(Events, ASubscriberMayDestroyItsSourceAndTracker) {
    auto owned = std::make_unique<Subject2<std::string>>();
    // This subscriber comes first, so disposing the tracker also ends the plain watcher before its
    // turn, and one text is noted. The text is read after its source and tracker are gone; its
    // length puts it in heap storage, which must still be alive then.
    owned->Map([](const std::string& text) { return text + "!"; }).Subscribe(tracker, [&](const std::string& text) {
        owned.reset();
        tracker.Dispose();
        seen.push_back(text);
    });
    watch(*owned);
    owned->Push("a text too long for the small buffer");
    EXPECT_EQ(take(), "a text too long for the small buffer!");
}

TEST_F(Events, AThrowingSubscriberIsLoggedOnceAndDropped) {
    // The throw does not stop the pass: the watcher still gets 1. By 2 the thrower is gone, hence
    // one log entry for two pushes.
    subject.Subscribe(tracker, [] { throw std::runtime_error("oops"); });
    watch(subject);
    push({1, 2});
    EXPECT_EQ(take(), "1 2");
    EXPECT_EQ(log.take("Exception on event, unsubscribing! oops"), 1);
    EXPECT_EQ(subject.subscriberCount(), 1);
}

TEST_F(Events, ADroppedSubscriptionIsReportedAndRemoved) {
    // The hook is not part of the fixture and its lambda holds this, so it has to be cleared
    // before the fixture goes.
    onObservableError = [this](const std::string&) { seen.push_back("reported"); };
    subject.Subscribe(NoOpDisposableTracker::instance(), note("called"));
    push({1, 2});
    EXPECT_EQ(take(), "reported reported");
    subject.DiscardValue().Subscribe(NoOpDisposableTracker::instance(), note("called"));
    onObservableError = nullptr;
    EXPECT_EQ(log.take("Active subscription was garbage collected!"), 3);
    EXPECT_EQ(subject.subscriberCount(), 0);
}

TEST_F(Events, DerivedOnesConnectOnlyWhileWatchedAndStartAfresh) {
    const auto derived = subject.Skip(1).ZipWithIndex();
    EXPECT_EQ(subject.subscriberCount(), 0);
    for (int round = 0; round < 2; ++round) {
        watch(derived);
        push({7, 8, 9});
        EXPECT_EQ(take(), "(8, 0) (9, 1)");
        tracker.Dispose();
        EXPECT_EQ(subject.subscriberCount(), 0);
    }
}

TEST_F(Events, LeavingOnTheValueDeliveredWhileConnectingDisconnects) {
    const RxRef<int> source(3);
    const Observable<int> doubled = source.ToEventSource([](int v) { return 2 * v; });
    // The source hands over its 3 while connecting, so this subscriber leaves before the
    // connection is complete, and it must still be taken down. Of the two watchers below, the
    // first connects and gets 6; the second joins a running connection and gets nothing.
    doubled.subscribeForOneEvent(tracker, note("once"));
    EXPECT_EQ(source.subscriberCount(), 0);
    watch(doubled);
    watch(doubled);
    EXPECT_EQ(take(), "once 6");
}

TEST_F(Events, AFailedConnectionReleasesItsSources) {
    const RxRef<int> value(1);
    const auto joined = subject.Join(value.ToEventSource([](int) -> int { throw std::runtime_error("no"); }));
    EXPECT_THROW(watch(joined), std::runtime_error);
    EXPECT_EQ(subject.subscriberCount() + value.subscriberCount(), 0);
}

TEST_F(Events, OneSourceOperators) {
    const auto isEven = [](int v) { return v % 2 == 0; };
    const auto sameTens = [](int a, int b) { return a / 10 == b / 10; };
    const auto check = [this](const auto& derived, const char* expected) {
        watch(derived);
        push({11, 11, 12, 23});
        EXPECT_EQ(take(), expected);
        tracker.Dispose();
    };
    check(subject.Filter(isEven), "12");
    check(subject.Map(isEven).FilterTrue(), "()");
    check(subject.Map(isEven).FilterFalse(), "() () ()");
    check(subject.Collect([&](int v) { return Some(-v).Filter(isEven); }), "-12");
    // Makes v % 11 copies of v: none for 11, one each for 12 and 23.
    check(subject.FlatMap([](int v) { return std::vector<int>(v % 11, v); }), "12 23");
    check(Changes(subject), "(11, 12) (12, 23)");
    // The previous value moves on even when a pair counts as equal: after 11, 11, 12 the change to
    // 23 is reported from 12, not 11.
    check(Changes(subject, sameTens), "(12, 23)");
    check(ChangesOpt(subject), "(None, 11) (Some(11), 12) (Some(12), 23)");
    check(ChangedValues(subject), "11 12 23");
    check(JoinAll(subject.Skip(3), std::vector{subject.Filter(isEven)}), "12 23");
    check(subject.Skip(3).JoinDiscard(RxValStatic(1.5f)), "() ()");
}

TEST_F(Events, FlatMapFollowsOnlyTheLatestInnerSource) {
    const std::array<RxRef<int>, 2> inner{RxRef(10), RxRef(20)};
    const Subscription subscription = watch(subject.FlatMap([&](int index) { return inner[index]; }));
    push({0, 1});
    inner[0].setValue(11);
    inner[1].setValue(21);
    EXPECT_EQ(take(), "10 20 21");
    subscription.Unsubscribe();
    EXPECT_EQ(inner[0].subscriberCount() + inner[1].subscriberCount(), 0);
}

TEST_F(Events, JoinAllWalksALazyListAgainAtEachConnection) {
    std::array<Subject2<int>, 2> sources;
    std::size_t current = 1;
    // The lambda reads current when the list is walked, so each watch() below connects to the
    // source of its own round, and the 2 pushed to the other source is never noted.
    const auto lazy =
        std::views::iota(0, 1) | std::views::transform([&](int) { return Observable<int>(sources[current]); });
    // Neither form walks the list when it is made.
    for (const Observable<int>& joined : {JoinAll(lazy), JoinAll(subject.AsObservable(), lazy)}) {
        for (current = 0; current < 2; ++current) {
            watch(joined);
            sources[current].Push(1);
            sources[1 - current].Push(2);
            subject.Push(3);
            tracker.Dispose();
        }
    }
    EXPECT_EQ(take(), "1 1 1 3 1 3");
    EXPECT_EQ(sources[0].subscriberCount() + sources[1].subscriberCount() + subject.subscriberCount(), 0);
}

TEST_F(Events, OncePerTickPassesOnTheLastEvent) {
    const Subject2<Unit> tick;
    const RxRef<int> value(0);
    watch(OncePerTick(subject, tick));
    watch(OncePerTickVal(value, tick, tracker));
    push({1, 2, 3});
    // Going to 5 and back to 0 between ticks leaves the value as it was last passed on, so the
    // first tick brings 3 alone.
    value.setValue(5);
    value.setValue(0);
    tick.Push();
    value.setValue(7);
    tick.Push();
    EXPECT_EQ(take(), "0 3 7");
}

TEST_F(Events, SubTrackerIsEmptiedBeforeEachValueAndWithItsParent) {
    subject.SubscribeWithSubTracker(tracker, [this](int v, const ITracker& sub) {
        seen.push_back(ToString(v));
        sub.Track(note("end" + ToString(v)));
    });
    // On 2 the sub-tracker is disposed first, which puts end1 ahead of 2; end2 waits for the
    // parent.
    push({1, 2});
    tracker.Dispose();
    EXPECT_EQ(take(), "1 end1 2 end2");
}

TEST_F(Events, SubscribeLastReplacesTheSubscription) {
    Subscription slot;
    subject.SubscribeLast(slot, note("old"));
    subject.SubscribeLast(slot, note("new"));
    push({1});
    slot.Unsubscribe();
    EXPECT_EQ(take(), "new");
}

TEST_F(Events, ZipsWaitForEverySourceAndThenUseTheLatest) {
    const Subject2<std::string> names;
    const RxRef<bool> flag(true);
    watch(ZipObservable(subject, names, [](int v, const std::string& name) { return name + ToString(v); }));
    push({1, 2});
    names.Push("x");
    // A repeated 2 is an event, not a change, so x2 comes twice; 1 was replaced before names had
    // given anything.
    push({2});
    EXPECT_EQ(take(), "x2 x2");
    tracker.Dispose();

    const Subscription zip = ZipSubscribeWithSubTracker(
        flag, subject, tracker, [this](bool, int v, const ITracker& sub) { sub.Track(note("end" + ToString(v))); });
    ZipSubscribeEvents(subject, flag, tracker, [this](int v, bool f) { seen.push_back(ToString(std::pair(v, f))); });
    push({1, 2});
    // Ending the zip leaves its sub-tracker filled: end2 is noted when the parent tracker is
    // disposed.
    zip.Unsubscribe();
    flag.setValue(false);
    tracker.Dispose();
    EXPECT_EQ(take(), "(1, True) end1 (2, True) (2, False) end2");
}

TEST_F(Events, AnOutsideEventIsRegisteredOnceForAllSubscribers) {
    std::vector<Sink<Unit>> registered;
    const auto clicks = FromEvent<Unit>([&](const Sink<Unit>& push) { registered.push_back(push); },
                                        [&](const Sink<Unit>& push) { std::erase(registered, push); });
    watch(clicks);
    watch(ToRxObservable(clicks, tracker));
    ASSERT_EQ(registered.size(), 1U);
    registered[0]();
    tracker.Dispose();
    EXPECT_EQ(take(), "() ()");
    EXPECT_THAT(registered, IsEmpty());
}

TEST_F(Events, SimpleSubjectCallsACopyOfItsListAndLetsExceptionsOut) {
    const Subject<int> simple;
    Subscription second;
    // Push walks a copy of the list, so "second" is still called for 0 though just disposed. For 2
    // the throw stops the walk, and 12 never reaches the mapped watcher.
    simple.Subscribe([&](int v) { v > 1 ? throw std::runtime_error("no") : second.Dispose(); });
    second = simple.Subscribe(note("second"));
    watch(ToRxObservable(simple.Map([](int v) { return v + 10; }), tracker));
    simple.Push(0);
    simple.Push(1);
    EXPECT_THROW(simple.Push(2), std::runtime_error);
    EXPECT_EQ(take(), "second 10 11");
}

} // namespace
} // namespace dv
