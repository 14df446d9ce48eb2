/*
 * Checks how subscriptions and disposables end, alone, joined or held by a tracker, by noting a
 * word when one runs. The expected lines therefore show the order of disposal, and a word missing
 * from them belongs to something that did not run.
 */
#include "reactive_fixture.h"

namespace dv {
namespace {

using Trackers = ReactiveTest;

TEST_F(Trackers, SubscriptionsEndOnceAndCombine) {
    const Subscription first(note("first"));
    const Subscription joined = first.Join(Subscription(note("second"))).AndThen(note("then"));
    EXPECT_TRUE(first.Unsubscribe());
    EXPECT_TRUE(joined.isSubscribed());
    EXPECT_TRUE(joined.Unsubscribe());
    EXPECT_FALSE(joined.Unsubscribe());
    // Ending "first" again returns false, but what AndThen added still runs.
    EXPECT_FALSE(first.AndThen(note("anyway")).Unsubscribe());
    EXPECT_EQ(take(), "first second then anyway");
    EXPECT_EQ(JoinSubscriptions({}), Subscription::Empty());
}

TEST_F(Trackers, DisposeInSlotOrderAndStayUsable) {
    const Disposable a(note("a")), b(note("b")), c(note("c"));
    for (const Disposable& each : {a, b, c, a}) {
        tracker.Track(each);
    }
    tracker.Untrack(a);
    tracker.Untrack(b);
    // Takes the slot b left, and e takes the one a left, last freed first, so disposal in slot
    // order gives e d c. One Untrack was enough for a, though it was tracked twice.
    tracker.Track(note("d"));
    tracker.Track(note("e"));
    EXPECT_EQ(tracker.trackedCount(), 3);
    tracker.Dispose();
    tracker.Track(note("again"));
    tracker.Dispose();
    EXPECT_EQ(take(), "e d c again");
}

TEST_F(Trackers, SurviveMisuseFromInsideTheirDisposal) {
    tracker.Track([] { throw std::runtime_error("stuck"); });
    // An entry added during disposal is disposed at once, so late is noted ahead of last.
    tracker.Track([this] { tracker.Track(note("late")); });
    tracker.Track([this] { tracker.Dispose(); });
    tracker.Track(note("last"));
    tracker.Dispose();
    EXPECT_EQ(take(), "late last");
    EXPECT_EQ(tracker.trackedCount(), 0);
    EXPECT_EQ(log.take("Disposing of a tracker which failed with an exception!"), 1);
    EXPECT_EQ(log.take("stuck"), 1);
    EXPECT_EQ(log.take("while disposing, auto-disposing the disposable!"), 1);
    EXPECT_EQ(log.take("Dispose() invoked while inside of Dispose()"), 1);
}

TEST_F(Trackers, OneUseTrackerDisposesWhatComesTooLate) {
    const DisposableOneUseTracker once;
    once.Track(note("early"));
    once.Dispose();
    const RxRef<int> value(1);
    // The late subscription is ended without even the current value being delivered.
    value.Subscribe(once, note("called"));
    EXPECT_EQ(take(), "early");
    EXPECT_EQ(value.subscriberCount(), 0);
    EXPECT_GE(log.take("which has already been disposed, this is an error!"), 1);
}

TEST_F(Trackers, DroppedWithEntriesLogsAndDisposesNothing) {
    DisposableTracker().Track(note("disposed"));
    EXPECT_EQ(take(), "");
    EXPECT_THAT(log.takeErrors(), ElementsAre(testing::AllOf(testing::HasSubstr("had not disposed things"),
                                                             testing::HasSubstr("tracker_test.cpp"))));
}

TEST_F(Trackers, DisposingFreesAChainWhoseSubscriberHoldsItsSourceAndTracker) {
    auto token = std::make_shared<int>();
    const std::weak_ptr<int> weak = token;
    const RxRef<int> source(1);
    // The functions hold their source and the subscriber holds the tracker, while source and
    // tracker lead back to them through the subscription. Counted pointers alone would never free
    // such a ring, so disposal has to let go of the functions.
    source.Map([token](int v) { return v; })
        .FlatMap([source, token] { return source.Map([](int v) { return -v; }); })
        .Subscribe(tracker, [source, token, owner = ITracker(tracker)] {});
    token.reset();
    EXPECT_FALSE(weak.expired());
    tracker.Dispose();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(source.subscriberCount(), 0);
}

} // namespace
} // namespace dv
