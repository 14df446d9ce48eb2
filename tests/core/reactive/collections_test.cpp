/*
 * Watches joined values, dictionaries and synchronized lists, and compares the notes they leave as
 * they change. Each watch notes a value, and take() hands over the notes since the last take, so
 * the expected texts fix both the order of events and their number. The synchronizer tests turn
 * the fixture itself into the class under test, whose overrides note each call.
 */
#include "core/reactive/join_all.h"
#include "core/reactive/list_synchronizer.h"
#include "core/reactive/reactive_dict.h"
#include "reactive_fixture.h"

namespace dv {
namespace {

using ReactiveCollections = ReactiveTest;

TEST_F(ReactiveCollections, JoinAllGivesListsAndFolds) {
    const std::vector values{RxRef(1), RxRef(2), RxRef(3)};
    watch(JoinAll(values));
    watch(JoinAll(values, 0, std::plus()));
    watch(JoinAll(std::span(values).first(1)));
    watch(JoinAll(std::span(values).first(0)));
    // The None is left out of the list and does not hold up the rest, so this gives [1].
    watch(JoinAllOptions(std::vector{RxValStatic(Option<int>()), values[0].Map([](int v) { return Some(v); })}));
    EXPECT_EQ(take(), "[1, 2, 3] 6 [1] [] [1]");
    values[0].setValue(4);
    // Four of the five joins contain values[0]; the empty one has nothing to report.
    EXPECT_EQ(take(), "[4, 2, 3] 9 [4] [4]");
}

TEST_F(ReactiveCollections, AnyThatKeepsItsValueUntilItMustPickAgain) {
    const std::vector values{RxRef(1), RxRef(4), RxRef(6)};
    const auto isEven = [](int v) { return v % 2 == 0; };
    const RxVal<Option<int>> even = AnyThat(values, isEven, note("pass"));
    watch(even);
    // Index 1 is picked at 4 and kept when it turns 8, and index 2 turning 7 does not matter. When
    // index 1 turns 9 a new pick is sought, but 1, 9 and 7 hold no even number until index 0 turns
    // 2.
    for (const auto& [index, value] : {std::pair(1, 8), {2, 7}, {1, 9}, {0, 2}}) {
        values[index].setValue(value);
    }
    EXPECT_EQ(take(), "pass Some(4) Some(8) None Some(2)");
    tracker.Dispose();
    values[0].setValue(3);
    EXPECT_EQ(even.value(), None);
    EXPECT_EQ(take(), "pass");

    watch(AnyOf(values, 5));
    watch(AnyOf(values, isEven, false));
    // The values are 3, 9 and 7 before this. The first 5 turns the first watch True; the next
    // changes neither answer, so nothing is noted.
    values[0].setValue(5);
    values[1].setValue(5);
    EXPECT_EQ(take(), "False True True");
    EXPECT_FALSE(AnyOf(std::vector<RxVal<bool>>(), true).value());
}

TEST_F(ReactiveCollections, DictionaryRaisesItsEventsInOrder) {
    const ReactiveDict<std::string, int> dict;
    dict.Remove("k");
    EXPECT_FALSE(dict.ContainsKey("k"));
    watch(dict.Get("k"));
    watch(dict.onAdded().Map([](const auto& pair) { return pair.second; }));
    watch(dict.onRemoved().Map([](const auto& pair) { return -pair.second; }));
    dict.Set("k", 1);
    dict.Set("k", 1);
    // Setting an equal value above raised nothing. Replacing 1 by 2 raises the removal of 1 first,
    // then the new value, then the addition.
    dict.Set("k", 2);
    dict.Remove("k");
    EXPECT_EQ(take(), "None Some(1) 1 -1 Some(2) 2 None -2");
    // The key stays known after its value has gone, while values() lists just what is held.
    EXPECT_TRUE(dict.ContainsKey("k"));
    EXPECT_THAT(dict.values(), IsEmpty());
}

TEST_F(ReactiveCollections, DictionaryHasSnapshotsAndMappedCopies) {
    const ReactiveDict<int, int> dict;
    dict.Set(1, 10);
    // The first function gives the pairs an entry adds to the copy, the second the keys to take
    // out when that entry goes. They must agree on the key, here the value 10, or old pairs would
    // stay behind.
    const auto inverse = dict.Map(
        tracker, [](int key, int value) { return std::vector{std::pair(value, key)}; },
        [](int, int value) { return std::vector{value}; });
    watch(dict.GetRx().Map([](const auto& snapshot) { return std::vector{snapshot.at(1)}; }));
    EXPECT_EQ(ToString(inverse.values()), "[(10, 1)]");
    dict.Set(1, 20);
    // The replacement is heard twice, first with 10 still in place and then with 20.
    EXPECT_EQ(take(), "[10] [10] [20]");
    EXPECT_EQ(ToString(inverse.values()), "[(20, 1)]");
}

class Synchronizer : public ReactiveTest, public ListSynchronizer<int, int> {
protected:
    // Ends the synchronization while items and the overrides below still exist. During the base
    // destructors a virtual call would no longer reach this class.
    ~Synchronizer() override { tracker.Dispose(); }

    RxVal<std::vector<int>> itemsRx() override { return items; }

    // None means that the item gets no instance, so it is missing from the pairs and is not
    // disposed of later.
    Option<int> InitializeItemInstance(const int& item) override {
        seen.push_back(format("+{}", item));
        if (item == 13) {
            throw std::runtime_error("unlucky");
        }
        return item > 0 ? Some(item * 10) : None;
    }

    Option<int> UpdateItemInstance(const int& item, const int& instance) override {
        seen.push_back(format("={}", item));
        // Adding one makes the number of updates visible: 20 becomes 21, then 22.
        return instance + 1;
    }

    void DisposeOfItemInstance(const int& item, const int&) override { seen.push_back(format("-{}", item)); }

    RxRef<std::vector<int>> items{{1, 2}};
};

TEST_F(Synchronizer, UpdatesAndDisposesBeforeItCreates) {
    watch(Initialize(tracker));
    EXPECT_EQ(take(), "+1 +2 [(1, 10), (2, 20)]");
    // The second 3 shares the instance of the first, and 0 is tried but gets none. Pairs keep the
    // order in which their instances were made, not that of the list.
    items.setValue({3, 0, 2, 3});
    EXPECT_EQ(take(), "-1 =2 +3 +0 [(2, 21), (3, 30)]");
    items.setValue({3, 2});
    EXPECT_EQ(take(), "=2 =3 [(2, 22), (3, 31)]");
    tracker.Dispose();
    EXPECT_EQ(take(), "-2 -3");
}

TEST_F(Synchronizer, LosesNoInstanceToAFailureAndStopsWithItsTracker) {
    const auto pairs = Initialize(tracker);
    // 4 gets its instance before 13 throws. That instance must be remembered in spite of the
    // failure, so that the tracker can dispose of it along with 2.
    items.setValue({2, 4, 13});
    EXPECT_THROW(pairs.value(), std::runtime_error);
    tracker.Dispose();
    items.setValue({5});
    EXPECT_THAT(pairs.value(), IsEmpty());
    EXPECT_EQ(take(), "+1 +2 -1 =2 +4 +13 -2 -4");
}

} // namespace
} // namespace dv
