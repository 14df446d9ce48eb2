/*
 * Exercises values that can be both read and watched, and others derived from them. A mapped or
 * zipped value computes when made, then on a read after its sources changed, or on delivery while
 * watched; the calls counter shows those runs. Setting an equal value is normally no change, so
 * expected lines list changes rather than sets. Loops that share sources dispose the tracker
 * before putting the sources back, or the reset would be noted too.
 */
#include "core/reactive/changes.h"
#include "core/reactive/ref.h"
#include "core/reactive/to_rx_val.h"
#include "core/reactive/zip.h"
#include "core/reactive/zip_events.h"
#include "reactive_fixture.h"

#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#endif

namespace dv {
namespace {

class Values : public ReactiveTest {
protected:
    RxRef<int> a{1};
    RxRef<int> b{10};
    int calls = 0;
};

TEST_F(Values, GiveTheCurrentValueAndThenOnlyRealChanges) {
    watch(a);
    a.SubscribeWithoutEmitForOneEvent(tracker, note("next"));
    for (const int value : {1, 2, 2, 3}) {
        a.setValue(value);
    }
    EXPECT_EQ(take(), "1 2 next 3");
    // The version counts changes: the sets to 1 and to the second 2 matched what was stored, so
    // four sets make version 2.
    EXPECT_EQ(a.ToString(), "RxRef(1 subs, version=RxVersion(2), value=3)");
    EXPECT_EQ(watch(RxValStatic(5)), Subscription::Empty());
    EXPECT_EQ(take(), "5");
    // The exception from the at-once call reaches the caller, yet the subscriber stays on the
    // list, which makes the count 2.
    EXPECT_THROW(a.Subscribe(tracker, [] { throw std::runtime_error("first call"); }), std::runtime_error);
    EXPECT_EQ(a.subscriberCount(), 2);
}

TEST_F(Values, WhoIsToldAtOnceAndWhoOnlyOfWhatComesLater) {
    const Subject2<int> events;
    const DisposableTracker keeper;
    using Subscribe = std::function<void(std::function<void(int)>)>;
    const auto told = [this](auto source) -> Subscribe {
        return [this, source](std::function<void(int)> onEvent) { source.Subscribe(tracker, onEvent); };
    };
    const auto notAtOnce = [this](const RxVal<int>& source) -> Subscribe {
        return [this, source](std::function<void(int)> onEvent) { source.SubscribeWithoutEmit(tracker, onEvent); };
    };
    const auto same = [](int v) { return v; };
    // Each expected text holds what a and b get on subscribing, then what the new value brings.
    // Where a value is turned into events, the first subscriber makes the connection and takes the
    // 1 that comes with it, so b misses it. The last row has been connected through keeper since
    // it was made and took 2 from the pushes of earlier rows: its a2 b2 come at once, and its own
    // push changes nothing.
    const std::vector<std::tuple<const char*, Subscribe, const char*>> cases = {
        {"a settable value", told(a), "a1 b1 a2 b2"},
        {"a settable value, not at once", notAtOnce(a), "a2 b2"},
        {"a mapped value", told(a.Map(same)), "a1 b1 a2 b2"},
        {"a mapped value, not at once", notAtOnce(a.Map(same)), "a2 b2"},
        {"a zip", told(Zip(a, RxValStatic(10), std::plus())), "a11 b11 a12 b12"},
        {"a constant", told(RxValStatic(1)), "a1 b1"},
        {"an event", told(events), "a2 b2"},
        {"a value's changes as events", told(a.ToEventSource(same)), "a1 a2 b2"},
        {"the changed values of a value", told(ChangedValues(a.AsObservable())), "a1 a2 b2"},
        {"the last change of a value", told(ToRxVal(a.AsObservable(), {}, 0)), "a1 b1 a2 b2"},
        {"the last event", told(ToRxVal(events, {}, 0)), "a0 b0 a2 b2"},
        {"a value that heard the events before", told(ToRxVal(events, keeper, 0)), "a2 b2"},
    };
    for (const auto& [source, subscribe, expected] : cases) {
        for (const std::string who : {"a", "b"}) {
            subscribe([this, who](int v) { seen.push_back(who + ToString(v)); });
        }
        a.setValue(2);
        a.setValue(2);
        events.Push(2);
        EXPECT_EQ(take(), expected) << source;
        tracker.Dispose();
        a.setValue(1);
    }
    // A tracker that is dropped with entries logs an error, and the fixture does not look after
    // this one.
    keeper.Dispose();
}

TEST_F(Values, EqualityTreatsNanAsItselfAndCollectionsByIdentity) {
    const auto changes = [](const auto& value) {
        const RxRef rx(value);
        rx.setValue(value);
        // Version 0 after setting the same value again means it counted as equal, 1 that it
        // counted as a change.
        return rx.version().version;
    };
    EXPECT_EQ(changes(NAN), 0U);
    EXPECT_EQ(changes(std::pair(Some(NAN), std::string("x"))), 0U);
    EXPECT_EQ(changes(std::variant<int, float>(NAN)), 0U);
    EXPECT_EQ(changes(std::make_shared<const std::vector<int>>()), 0U);
    // Setting copies the vector, and a copy is another collection even with the same elements; the
    // shared pointer above is still the same one.
    EXPECT_EQ(changes(std::vector{1}), 1U);
    EXPECT_EQ(changes(Some(std::set{1})), 1U);

    const RxRef<int> stubborn(1, [](int, int) { return true; });
    stubborn.setValue(2);
    EXPECT_EQ(stubborn.value(), 1);
}

TEST_F(Values, ChangesMadeDuringAPassArriveInOrder) {
    a.SubscribeWithoutEmit(tracker, [this](int v) {
        // While 2 is being delivered, 3, 4 and 5 are stored at once but delivered later. So
        // value() is 5 in each of these calls, while the mapped watcher still gets every step in
        // order.
        for (int next = 3; v == 2 && next <= 5; ++next) {
            a.setValue(next);
        }
        EXPECT_EQ(a.value(), 5);
    });
    watch(a.Map([](int v) { return -v; }));
    a.setValue(2);
    EXPECT_EQ(take(), "-1 -2 -3 -4 -5");
}

TEST_F(Values, ADerivedValueKeepsTheOrderOfWhatItQueuedItself) {
    const RxVal<int> sum = Zip(a, b, std::plus());
    sum.SubscribeWithoutEmit(tracker, [this](int v) {
        // The sets of b made while 12 is being delivered queue 22, 32 and 42 behind it for the
        // second subscriber.
        for (int next = 20; v == 12 && next <= 40; next += 10) {
            b.setValue(next);
        }
    });
    watch(sum);
    a.setValue(2);
    EXPECT_EQ(take(), "11 12 22 32 42");
    EXPECT_EQ(sum.value(), 42);
}

#if __has_feature(address_sanitizer)
TEST_F(Values, SettingAllocatesNothing) {
    static int allocations = 0;
    // The hooks are plain function pointers, so the lambdas capture nothing and the counter is
    // static. The check that subscribing allocates shows that the counting works.
    __sanitizer_install_malloc_and_free_hooks([](const volatile void*, std::size_t) { ++allocations; },
                                              [](const volatile void*) {});
    a.Subscribe(tracker, [this](int v) { calls += v; });
    Zip(a.Map(std::negate()), b, std::plus()).Subscribe(tracker, [this](int v) { calls += v; });
    ASSERT_GT(allocations, 0);
    allocations = calls = 0;
    a.setValue(2);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(calls, 10);
}
#endif

TEST_F(Values, MapRunsOnlyAfterItsSourceChanged) {
    const RxVal<bool> big = a.Map([this](int v) { return ++calls, v > 4; });
    a.setValue(2);
    a.setValue(5);
    // The one run is from creation; two sets without a reader ran nothing. The next line runs the
    // function for 5 and reuses the result for its second read.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(big.value() && big.value());
    EXPECT_EQ(calls, 2);

    watch(big);
    // Runs the function, but True stays True, so nothing is delivered and the version does not
    // move: False was 0, True 1, and the last False is 2.
    a.setValue(6);
    a.setValue(0);
    tracker.Dispose();
    EXPECT_EQ(take(), "True False");
    EXPECT_EQ(big.version().version, 2U);
    EXPECT_EQ(calls, 4);
}

TEST_F(Values, SubscribingWithoutEmissionStillCatchesUp) {
    const RxVal<int> sum = Zip(a, b, std::plus());
    const RxVal<int> chosen = a.FlatMap([this](int v) { return v == 1 ? RxValStatic(0) : b.AsVal(); });
    a.setValue(2);
    for (const RxVal<int>& rx : {sum, chosen}) {
        // Subscribing after a became 2 must bring the stored state up to date silently. If chosen
        // still followed the constant, the 9 below would never reach it.
        rx.SubscribeWithoutEmit(tracker, [this](int v) { seen.push_back(ToString(v)); });
    }
    EXPECT_EQ(sum.value(), 12);
    EXPECT_EQ(take(), "");
    b.setValue(9);
    EXPECT_EQ(take(), "11 9");
}

TEST_F(Values, FlatMapSwitchesWatchedOrNot) {
    const RxRef<bool> useB(false);
    const RxVal<int> chosen = useB.FlatMap([this](bool second) { return second ? b : a; });
    a.setValue(2);
    EXPECT_EQ(chosen.value(), 2);
    watch(chosen);
    useB.setValue(true);
    // No longer followed, so this 11 is silent. Switching back later finds it equal to the 11 from
    // b and adds nothing.
    a.setValue(11);
    b.setValue(11);
    useB.setValue(false);
    EXPECT_EQ(take(), "2 10 11");
    EXPECT_EQ(b.subscriberCount(), 0);
}

TEST_F(Values, FlatMapCopesWithSubscribersThatActDuringASwitch) {
    const RxRef<bool> useB(false);
    const RxVal<int> chosen = useB.FlatMap([this](bool second) { return second ? b : a; });
    chosen.Subscribe(tracker, [this](int v) {
        if (v == 10) {
            // Sets the source being switched to while its 10 is still being delivered; the 20 must
            // not be lost.
            b.setValue(20);
        }
        if (v == 2) {
            // Ends the subscription in the middle of the switch back to a; the counts below reach
            // 0 only if neither side is left connected.
            tracker.Dispose();
        }
    });
    useB.setValue(true);
    EXPECT_EQ(chosen.value(), 20);
    a.setValue(2);
    useB.setValue(false);
    EXPECT_EQ(a.subscriberCount() + b.subscriberCount() + useB.subscriberCount(), 0);
}

TEST_F(Values, OptFlatMapTakesEveryShapeOfExtractor) {
    const RxRef<Option<int>> source;
    const RxRef<Option<int>> optional(Some(7));
    watch(source.OptFlatMap([&](int) { return optional; }));
    watch(source.OptFlatMap([&](int) { return b; }));
    // Gives None for 1, as before, hence three texts there. For 2 the other three repeat their
    // value and stay quiet.
    watch(source.OptFlatMap([&](int v) { return v > 1 ? Some(optional) : None; }));
    watch(source.OptFlatMap([&](int) { return Some(b.AsVal()); }));
    EXPECT_EQ(take(), "None None None None");
    source.setValue(1);
    EXPECT_EQ(take(), "Some(7) Some(10) Some(10)");
    source.setValue(2);
    EXPECT_EQ(take(), "Some(7)");
}

TEST_F(Values, FilterReplacesRefusedValues) {
    watch(a.Filter([](int v) { return v >= 0; }, 0));
    watch(a.Filter([](int v) { return v >= 0; }, [this] { return b.value(); }));
    a.setValue(-5);
    EXPECT_EQ(take(), "1 1 0 10");
}

TEST_F(Values, ZipIsLazyAndThenDeliversEveryStep) {
    const RxVal<int> sum = Zip(a, b, [this](int x, int y) { return ++calls, x + y; });
    a.setValue(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sum.value() + sum.value(), 24);
    watch(sum);
    a.setValue(12);
    b.setValue(0);
    tracker.Dispose();
    EXPECT_EQ(take(), "12 22 12");
    EXPECT_EQ(sum.value(), 12);
    EXPECT_EQ(calls, 4);

    // The value a fills fourteen places, yet one set gives a single total: 14 * 12 + 0 = 168, then
    // 14.
    watch(Zip(a, a, a, a, a, a, a, a, a, a, a, a, a, a, b, [](auto... v) { return (v + ...); }));
    a.setValue(1);
    EXPECT_EQ(take(), "168 14");
}

TEST_F(Values, ZipSubscribeUsesStoredValuesAndKeepsOuterArguments) {
    const RxRef<std::string> name("x");
    // Each place in the argument list is heard by itself, so a = 2 first gives 21x, with the
    // second place still holding 1. The next call sets name, whose nested call notes 22y; the
    // outer one then goes on with the x it was given.
    const Subscription zip = ZipSubscribe(a, a, name, tracker, [&](int first, int second, const std::string& text) {
        if (second == 2) {
            name.setValue("y");
        }
        seen.push_back(format("{}{}{}", first, second, text));
    });
    a.setValue(2);
    tracker.Dispose();
    a.setValue(3);
    EXPECT_EQ(take(), "11x 21x 22y 22x");
    EXPECT_FALSE(zip.Unsubscribe());
}

TEST_F(Values, AFunctionThatThrowsFailsTheReaderOrStopsHearingOneSource) {
    const auto failOnTwo = [this](int x, int y) {
        if (x == 2 && calls++ == 0) {
            throw std::runtime_error("two");
        }
        return x + y;
    };
    const RxVal<int> mapped = a.Map([&](int x) { return failOnTwo(x, 0); });
    a.setValue(2);
    EXPECT_THROW(mapped.value(), std::runtime_error);
    // The failed run is not repeated for the same source value: this read returns the old 1, where
    // another try would give 2.
    EXPECT_EQ(mapped.value(), 1);
    a.setValue(3);
    EXPECT_EQ(mapped.value(), 3);

    // Delivered, the failure costs only the subscription to the source that delivered: the others go on, and read or
    // keep what that source gave last.
    const Subject2<int> events;
    a.setValue(1);
    calls = 0;
    watch(Zip(a, b, failOnTwo));
    watch(ZipObservable(events, b, failOnTwo));
    a.setValue(2);
    a.setValue(3);
    b.setValue(20);
    // Arms the failure again. The second zip stops hearing events at 2 and misses 5, so b = 30
    // gives 2 + 30 = 32.
    calls = 0;
    events.Push(2);
    events.Push(5);
    b.setValue(30);
    EXPECT_EQ(take(), "11 23 33 32");
    EXPECT_EQ(log.take("Exception on event, unsubscribing! two"), 2);
}

TEST_F(Values, MadeFromEventsFollowThemByTheirMode) {
    const Subject2<int> events;
    const RxVal<int> lazy = ToRxVal(events, {}, 0);
    const RxVal<int> total = ToRxVal(events, tracker, 0, [](int event, int sum) { return event + sum; });
    const RxVal<int> lastEven = CollectLastValue(events.Map([](int v) { return v % 2 ? None : Some(v); }), tracker, -1);
    // Creation takes 0 and the three events 1, 2 and 3, which leaves calls at 4.
    const RxVal<int> counted = ToRxVal(events.DiscardValue(), tracker, [this] { return calls++; });
    for (const int event : {1, 2, 3}) {
        events.Push(event);
    }
    tracker.Dispose();
    events.Push(4);
    EXPECT_THAT((std::array{lazy.value(), total.value(), lastEven.value(), counted.value()}), ElementsAre(0, 6, 2, 3));

    const RxVal<int> fresh = ToRxVal(events.DiscardValue(), [this] { return ++calls; });
    // Unwatched, the function runs again for a read: calls was 4 before fresh was made and is 6
    // now. Watching then gives 7 and the event 8.
    EXPECT_EQ(fresh.value(), 6);
    watch(fresh);
    events.Push(0);
    EXPECT_EQ(take(), "7 8");
}

TEST_F(Values, MadeFromAValueTellTheFirstSubscriberItsValueOnce) {
    const RxRef<Option<int>> optional(Some(4));
    // Connecting brings 1 from a before the subscriber is told anything, so a start of 0 is not
    // seen and a start of 1 is not told twice. The fold gives 1 + 0, then 2 + 1.
    const std::vector<std::pair<RxVal<int>, const char*>> cases = {
        {ToRxVal(a.AsObservable(), {}, 0), "1 2"},
        {ToRxVal(a.AsObservable(), {}, 1), "1 2"},
        {ToRxVal(a.AsObservable(), {}, 0, [](int v, int sum) { return v + sum; }), "1 3"},
        {CollectLastValue(optional.AsObservable(), {}, 0), "4 5"},
    };
    for (const auto& [made, expected] : cases) {
        watch(made);
        a.setValue(2);
        optional.setValue(Some(5));
        EXPECT_EQ(take(), expected);
        tracker.Dispose();
        a.setValue(1);
        optional.setValue(Some(4));
    }
}

TEST_F(Values, ZipWithObservableFoldsEventsIntoAValue) {
    const Subject2<int> events;
    // The event is empty when a is the cause: 1 at first, later 100, which discards the sum. Equal
    // events both count: 1 + 5, then 6 + 5.
    watch(ZipWithObservable<int>(a, events, {}, [](int data, Option<int> event, Option<int> previous) {
        return event ? *previous + *event : data;
    }));
    events.Push(5);
    events.Push(5);
    a.setValue(100);
    EXPECT_EQ(take(), "1 6 11 100");
}

TEST_F(Values, AsRxRefReportsOnlyOtherPeoplesWrites) {
    const RxRef<int> copy = AsRxRef(a, tracker, [this](int v) { seen.push_back(ToString(v)); });
    // Not noted, as it comes from a, and neither is the same 2 written to the copy; 3 is the
    // copy's own change. The 1 was noted at creation.
    a.setValue(2);
    copy.setValue(2);
    copy.setValue(3);
    EXPECT_EQ(take(), "1 3");
}

TEST_F(Values, PlainReferences) {
    // The callback also runs for the starting value, with 0 as the one before, and for a set to an
    // equal value, unlike the subscribers of an RxRef.
    const IRef<int> watched =
        RefWithCallback<int>(4, [this](int was, int now) { seen.push_back(format("{}>{}", was, now)); });
    watched.setValue(4);
    watched.setValue(5);
    EXPECT_EQ(take(), "0>4 4>4 4>5");

    for (const IRef<int>& ref : {IRef<int>(a), IRef<int>(Ref(1))}) {
        const IVal<int> view = ref;
        ref.setValue(8);
        EXPECT_EQ(view.value(), 8);
    }
    EXPECT_EQ(a.value(), 8);
}

} // namespace
} // namespace dv
