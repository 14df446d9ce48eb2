/*
 * Checks small helpers one by one: lazy and memoized values, prioritised overrides, option
 * queries, caller names, hashes, enum listing and logging. Several tests count calls or record
 * results, to show when a helper runs a function and when it does not.
 */
#include "core/log/tap_log.h"
#include "core/types/enum_values.h"
#include "core/values/caller_data.h"
#include "core/values/lazy.h"
#include "core/values/option_queries.h"
#include "core/values/priority_overrides.h"
#include "support/core/log_watcher.h"

namespace dv {
namespace {

TEST(LazyInitializer, RunsOnceEvenWhenItThrows) {
    int calls = 0;
    // Throws on the first call and gives 7 on a later one. The second value() returns 0, the
    // default int, since a failed run still counts as the run; the deep copy starts afresh and
    // gets 7.
    const LazyInitializer<int> lazy([&] { return ++calls == 1 ? throw std::runtime_error("not yet") : 7; });
    EXPECT_FALSE(lazy.isInitialized());
    EXPECT_THROW(lazy.value(), std::runtime_error);
    EXPECT_EQ(lazy.value(), 0);
    EXPECT_EQ(lazy.DeepCopy().value(), 7);
}

TEST(Memo, ComputesEachKeyOnceAndMayRecurse) {
    int calls = 0;
    // The function refers to the memo itself, so entries are added while another is being
    // computed. fibonacci[20] needs the keys 0 to 20, hence 21 calls; after Clear() the key 1
    // costs one more.
    Memo<int, int> fibonacci([&](int n) {
        ++calls;
        return n < 2 ? n : fibonacci[n - 1] + fibonacci[n - 2];
    });
    EXPECT_EQ(fibonacci[20], 6765);
    EXPECT_EQ(calls, 21);
    fibonacci.Clear();
    EXPECT_EQ(fibonacci[1], 1);
    EXPECT_EQ(calls, 22);
}

TEST(PriorityOverrides, AppliesOnlyChangesOfTheWinner) {
    std::vector<Option<int>> applied;
    PriorityOverrides<int, int> scale([&](Option<int> value) { applied.push_back(value); });
    // The highest priority wins. 20 at priority 2 and 11 at priority 1 stay hidden under 3, and
    // the repeated 30 changes nothing. When 3 is withdrawn, 11 appears, and withdrawing 1 leaves
    // None; doing so again is silent.
    const std::pair<int, Option<int>> requests[] = {{5, None}, {1, 10},   {3, 30},   {2, 20},   {3, 30},  {3, 31},
                                                    {1, 11},   {2, None}, {3, None}, {1, None}, {1, None}};
    for (const auto& [priority, value] : requests) {
        scale.AddOrRemove(priority, value);
    }
    EXPECT_EQ(ToString(applied), "[Some(10), Some(30), Some(31), Some(11), None]");
}

TEST(OptionQueries, LookOnlyAtWhatIsThere) {
    EXPECT_EQ(Opt(false, []() -> int { throw std::logic_error("called"); }), None);
    EXPECT_EQ(Opt(true, 3), Some(3));
    EXPECT_TRUE(Exists(Some(3), 3));
    EXPECT_FALSE(Exists(Option<int>(), [](int) { return true; }));
    EXPECT_EQ(Flatten(Some(Some(1))), Some(1));
    EXPECT_TRUE(IsNoneOrTrue(None) && IsNoneOrFalse(None) && !IsNoneOrTrue(false) && !IsNoneOrFalse(true));
}

TEST(CallerData, NamesTheFileOnAnySystem) {
    EXPECT_EQ((CallerData{"Refresh", "C:\\x/y\\Player", 12}).AsShortString(), "Refresh @ Player:12");
    EXPECT_EQ((CallerData{"Refresh", "/a/b/", 12}).fileName(), "");
    EXPECT_EQ(CallerData().fileName(), "[null]");
    // The call and __LINE__ must stay on one line to agree.
    EXPECT_EQ(CallerData::CreateAtThisLine().lineNumber, __LINE__);
    const CallerData here = CallerData::CreateAtThisLine();
    // GoogleTest puts the body of a TEST in a method of this name.
    EXPECT_EQ(here.memberName, "TestBody");
    EXPECT_EQ(here.fileName(), "small_types_test.cpp");
    EXPECT_EQ(CallerData::CreateAtThisLine("Refresh", "/x/Player", 12).AsShortString(), "Refresh @ Player:12");
}

TEST(Hashes, NoticeValuesButNotTheirOrder) {
    EXPECT_EQ(HashCodeCombineIgnoreOrder(1, 2, 3), HashCodeCombineIgnoreOrder(3, 1, 2));
    EXPECT_NE(HashCodeCombineIgnoreOrder(1, 2, 3), HashCodeCombineIgnoreOrder(1, 2, 4));

    HashDifs inputs;
    EXPECT_TRUE(inputs.Push(1, Vector2(1, 2)));
    EXPECT_FALSE(inputs.Push(1, Vector2(1, 2)));
    EXPECT_TRUE(inputs.Push(1, Vector2(2, 1)));
}

TEST(EnumValues, ListEachMemberInUnsignedOrder) {
    enum class Slot { Shoes = 4, Any = -1, Top = 1, Nothing = 0 };
    EXPECT_THAT(enumValues<Slot>(), testing::ElementsAre(Slot::Nothing, Slot::Top, Slot::Shoes, Slot::Any));
}

TEST(TapLog, ShowsAndPassesOn) {
    test::LogWatcher log;
    EXPECT_EQ(TapLog(5, "count") + TapLog(2, ""), 7);
    // C++ leaves open which operand of + is evaluated first, so the messages may come in either
    // order.
    EXPECT_THAT(log.takeErrors(), testing::UnorderedElementsAre("count=5", "2"));
}

} // namespace
} // namespace dv
