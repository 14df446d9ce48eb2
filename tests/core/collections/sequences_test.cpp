/*
 * Checks the free functions for searching, filtering, editing, matching and random choice over
 * sequences, and the error each gives for bad input. Lookups that may fail answer with an option,
 * while edits at a bad index throw and must leave the list as it was. Several edits fill a gap
 * with the last element, so expected orders have to be traced step by step. The random tests seed
 * the shared streams first, which makes their counts repeatable.
 */
#include "core/collections/dictionaries.h"
#include "core/collections/lists.h"
#include "core/collections/matching.h"
#include "core/collections/random_choice.h"
#include "core/text/strings.h"
#include "support/core/log_watcher.h"

namespace dv {
namespace {

using testing::ElementsAre;
using testing::ThrowsMessage;

bool isEven(int n) {
    return n % 2 == 0;
}

TEST(Sequences, SearchesStopAtTheFirstHit) {
    // The range 5, 6, 7, ... has no end, so a search that read on after its answer was settled
    // would not return. OnlyOneOption, for one, has to give up at the second element.
    const auto endless = std::views::iota(5);
    EXPECT_EQ(FirstOpt(endless, isEven), Some(6));
    EXPECT_EQ(CollectFirst(endless, [](int n, int index) { return n > 6 ? Some(index) : None; }), Some(2));
    EXPECT_EQ(IndexOf(endless, 8), Some(3));
    EXPECT_EQ(HeadOption(endless), Some(5));
    EXPECT_EQ(OnlyOneOption(endless), None);
    EXPECT_EQ(OnlyOneOption(std::array{4}), Some(4));
    EXPECT_EQ(HeadOption(std::vector<int>()), None);
}

TEST(Sequences, DeriveLists) {
    const std::vector numbers{1, 2, 3, 4, 1};
    EXPECT_THAT(Collect(numbers, [](int n) { return isEven(n) ? Some(n * 10) : None; }), ElementsAre(20, 40));
    EXPECT_EQ(ToString(Partition(numbers, isEven)), "([2, 4], [1, 3, 1])");
    // Except drops by membership but keeps duplicates of what remains, so 1 appears twice.
    // ConcatBefore puts its second argument in front.
    EXPECT_THAT(Except(numbers, std::set{2, 3}), ElementsAre(1, 4, 1));
    EXPECT_THAT(ConcatBefore(std::array{3, 4}, std::array{1, 2}), ElementsAre(1, 2, 3, 4));
    // The sum is 11 over 5 elements. An empty list averages to 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(Average(numbers), 2.2f);
    EXPECT_EQ(Average(std::vector<float>()), 0);
}

TEST(Sequences, FilterObjectsByClass) {
    struct Toy : Object {};
    struct Ball : Toy {};
    std::vector<Owned<Toy>> toys;
    toys.push_back(makeOwned<Toy>());
    // The null entry must be skipped, not dereferenced, and the plain Toy must fail the cast.
    toys.push_back(nullptr);
    toys.push_back(makeOwned<Ball>());
    EXPECT_THAT(FilterCast<Ball>(toys), ElementsAre(toys[2].handle()));
    EXPECT_EQ(TryFindObjectOfType<Ball>(toys), toys[2].handle());
}

TEST(Lists, BadIndexesAreCaught) {
    std::vector numbers{1, 2, 3};
    std::vector<int> none;
    EXPECT_EQ(Get(numbers, -1), None);
    EXPECT_EQ(Get(numbers, 3), None);
    // 7 wraps to 7 % 3 = 1, the element 2. Negative indexes are not wrapped but refused, as is an
    // empty list, where the remainder would divide by zero.
    EXPECT_EQ(GetWrapped(numbers, 7), 2);
    EXPECT_THROW(GetWrapped(numbers, -1), std::out_of_range);
    EXPECT_THROW(GetWrapped(none, 0), std::out_of_range);
    EXPECT_THROW(RemoveLast(none), std::out_of_range);
    EXPECT_THROW(RemoveAtReplacingWithLast(numbers, -1), std::out_of_range);
    EXPECT_THROW(RandomItem(none), std::out_of_range);
    EXPECT_EQ(RandomItemSafe(none), None);
    // GetRandom answers an empty list with the element type's default value, unlike RandomItem,
    // which throws.
    EXPECT_EQ(GetRandom(none), 0);
    // A negative start yields the whole list and a start past the end yields an empty one.
    EXPECT_EQ(Splice(numbers, -1), numbers);
    EXPECT_EQ(Splice(numbers, 5), none);

    // Compares the whole message, so the index and count in it are pinned too. Catching
    // std::logic_error also admits types derived from it.
    const auto failsWith = [](const char* message) { return ThrowsMessage<std::logic_error>(testing::StrEq(message)); };
    EXPECT_THAT([&] { AList::Insert(numbers, 0, 4); }, failsWith("index 4 > count 3"));
    EXPECT_THAT([&] { AList::RemoveAt(numbers, 3); }, failsWith("3 >= count (3)!"));
    EXPECT_THAT([&] { AList::CutOut(numbers, 2, 2); }, failsWith("4 (2 + 2) >= count (3)!"));
    EXPECT_THAT([&] { AList::SetCapacity(numbers, 2); }, failsWith("Requested capacity 2 < current size 3"));
    // None of the refused edits may have changed the list before throwing.
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3));
}

TEST(Lists, EditsKeepTheirOrders) {
    std::vector numbers{1, 2, 3, 4, 5, 6, 7};
    // The two functions share a name but not a result: the free one returns the element moved into
    // the gap, 7, and the one in AList returns the element removed, 1. The list goes from 1, 7, 3,
    // 4, 5, 6 to 6, 7, 3, 4, 5.
    EXPECT_EQ(RemoveAtReplacingWithLast(numbers, 1), 7);
    EXPECT_EQ(AList::RemoveAtReplacingWithLast(numbers, 0), 1);
    EXPECT_THAT(numbers, ElementsAre(6, 7, 3, 4, 5));
    // With true as the last argument gaps are filled from the end: 6 and 4 go, and 5 lands in the
    // first place instead of the rest closing up.
    AList::RemoveWhere(numbers, isEven, true);
    EXPECT_THAT(numbers, ElementsAre(5, 7, 3));

    // The first two moves do nothing, as 5 is already first and 3 already last. The third swaps 5
    // with 7.
    MoveItemTowardsListStartByOnePosition(numbers, 5);
    MoveItemTowardsListEndByOnePosition(numbers, 3);
    MoveItemTowardsListEndByOnePosition(numbers, 5);
    EXPECT_THAT(numbers, ElementsAre(7, 5, 3));
    EXPECT_THAT(PushWithLimit(numbers, 9, 2), ElementsAre(5, 3, 9));
    EXPECT_THAT(AList::CutOut(numbers, 1, 2), ElementsAre(5, 3));

    std::vector<int> listeners;
    // Growth starts at 4 and doubles: the fifth element takes the capacity to 8.
    AList::Add(listeners, 1);
    EXPECT_EQ(listeners.capacity(), 4U);
    AList::AddAll(listeners, {2, 3, 4, 5});
    EXPECT_EQ(listeners.capacity(), 8U);
    // 5 moves into the place of 2, giving 1, 5, 3, 4. TryRemove then closes the gap in order.
    EXPECT_TRUE(AList::RemoveReplacingWithLast(listeners, 2));
    EXPECT_TRUE(TryRemove(listeners, 1));
    EXPECT_THAT(listeners, ElementsAre(5, 3, 4));
}

TEST(Dictionaries, DuplicateKeys) {
    using Entry = std::pair<std::string, int>;
    const std::vector<Entry> entries{{"a", 1}, {"b", 5}, {"a", 2}};
    test::LogWatcher log;
    EXPECT_EQ(ToStringKV(ToDictionary(entries)), "[a=2, b=5]");
    // The trailing true lets the later value replace the earlier one without a message. The
    // default keeps the first value and logs an error, so the single error taken below comes from
    // the third call.
    EXPECT_EQ(ToStringKV(ToDictionarySafe(entries, &Entry::first, &Entry::second, true)), "[a=2, b=5]");

    const auto map = ToDictionarySafe(entries, &Entry::first, &Entry::second);
    EXPECT_THAT(log.takeErrors(),
                ElementsAre("Duplicate key `a` in ToDictionarySafe, already: `1` new: `2`. Ignoring."));
    EXPECT_EQ(Get(map, "a"), Some(1));
    EXPECT_EQ(Get(std::map<int, int>(), 1), None);
    // The later entry wins in UnionWith, turning b from 5 into 3, and SetItem then overwrites a.
    EXPECT_EQ(ToStringKV(SetItem(UnionWith(map, {{"c", 4}, {"b", 3}}), "a", 0)), "[a=0, b=3, c=4]");
}

TEST(Matching, ReportsInAFixedOrder) {
    const std::vector<std::string> first{"1a", "2b", "1c", "0d"};
    const std::vector<std::string> second{"2x", "3y", "2z"};
    const auto key = [](const std::string& item) { return item[0]; };

    const auto calls = MatchWithAndCollect<std::string>(
        first, second, key, key, [](auto& a, auto& b) { return a + b; }, [](auto& a) { return a + "-"; },
        [](auto& b) { return "-" + b; });
    // An element is used in one pair at most: 2b takes 2x, so 2z is reported as unmatched. The
    // order follows neither input, with 1c ahead of 1a, and callers see it, so it is pinned as it
    // is.
    EXPECT_THAT(calls, ElementsAre("1c-", "2b2x", "-3y", "-2z", "1a-", "0d-"));

    std::string indexes;
    MatchWithIndex(first, second, key, key, [&](int i, auto&, int j, auto&) { indexes += dv::format("{}{}", i, j); });
    // The one pair is 2b at index 1 with 2x at index 0.
    EXPECT_EQ(indexes, "10");
    EXPECT_TRUE(MatchWithAndCollect<int>(first, second, key, key, [](auto&, auto&) { return None; }).empty());
}

TEST(RandomChoice, FollowsTheWeights) {
    seedRandomStreams(1);
    const auto weight = std::identity();
    std::array<int, 3> picks{};
    std::set<int> fallbacks;
    for (int i = 0; i < 2000; ++i) {
        // Weights 1 and 3 out of 4 give index 0 a quarter of 2000 draws, 500. The standard
        // deviation is about 19, so 70 leaves ample room, and a weight of zero must never be
        // drawn.
        ++picks[RandomWeightedIndex(std::array{1, 0, 3}, weight)];
        // The negative weight counts in the total, 5 - 5 + 5 = 5, which the first element covers
        // alone. Were it treated as 0, index 2 would turn up as well.
        ASSERT_EQ(RandomWeightedIndex(std::array{5, -5, 5}, weight), 0);
        // With no weight at all the choice falls back to any index, so both must show up.
        // RandomWeightedSafe answers None instead.
        fallbacks.insert(RandomWeightedIndex(std::array{0, 0}, weight));
    }
    EXPECT_NEAR(picks[0], 500, 70);
    EXPECT_EQ(picks[1], 0);
    EXPECT_EQ(fallbacks.size(), 2U);
    EXPECT_EQ(RandomWeightedSafe(std::array{0, -1}, weight), None);
}

TEST(RandomChoice, ShuffleReachesEveryOrder) {
    seedRandomStreams(1);
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 100; ++i) {
        // The list is rebuilt on each pass so that every shuffle starts from the same order. Three
        // elements have 3! = 6 orders.
        std::vector numbers{1, 2, 3};
        orders.insert(Shuffle(numbers));
    }
    EXPECT_EQ(orders.size(), 6U);
}

} // namespace
} // namespace dv
