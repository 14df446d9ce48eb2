/*
 * Covers small wrappers around values and actions: nested optional values, lists compared by
 * content, and disposables that differ in when they count as spent.
 */
#include "core/collections/sequence_equals.h"
#include "core/reactive/action_disposable.h"
#include "core/reactive/optional_values.h"
#include "core/reactive/rx_ref.h"

namespace dv {
namespace {

TEST(OptionalValues, FollowTheirSource) {
    const RxRef<Option<int>> source;
    // The outer option tells whether the source has a value, the inner one what the function made
    // of it: None while empty, Some(None) for 1. Flatten joins the two levels.
    const auto wrapped = MapT(source, [](int n) { return n > 1 ? Some(n * 2) : None; });
    const auto flat = Flatten(wrapped);
    EXPECT_EQ(wrapped.value().ToString(), "None");
    source.setValue(1);
    EXPECT_EQ(wrapped.value().ToString(), "Some(None)");
    source.setValue(2);
    EXPECT_EQ(flat.value(), Some(4));
}

TEST(SequenceEquals, AnEqualCollectionIsNoChange) {
    const RxRef<SequenceEqualsList<int>> tabs(std::vector{1, 2});
    const auto before = tabs.version();
    tabs.setValue(std::vector{1, 2});
    EXPECT_EQ(tabs.version(), before);
    tabs.setValue(std::vector{2, 1});
    EXPECT_NE(tabs.version(), before);
}

TEST(ActionDisposables, DifferInWhatFollowsAFailure) {
    const auto runsInThreeDisposals = [](auto make) {
        int runs = 0;
        // The action fails on its first run alone, so the count after three disposals tells the
        // kinds apart: 1 if spent despite the failure, 2 if spent by the first success, 3 if never
        // spent.
        const Disposable disposable = make([&] { ++runs == 1 ? throw std::runtime_error("first") : void(); });
        EXPECT_THROW(disposable.Dispose(), std::runtime_error);
        disposable.Dispose();
        disposable.Dispose();
        return runs;
    };
    EXPECT_EQ(runsInThreeDisposals([](auto action) { return ActionDisposable(action); }), 1);
    EXPECT_EQ(runsInThreeDisposals(DisposableAction), 2);
    EXPECT_EQ(runsInThreeDisposals([](auto action) { return ActionDisposable(action, true); }), 3);
}

} // namespace
} // namespace dv
