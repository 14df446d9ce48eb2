/*
 * Exercises the ordered containers, the pooled buffers, the two lookup dictionaries and the path
 * tree with small inputs whose results can be worked out by hand. Much of it pins iteration order,
 * because erased slots are filled again and the order seen is slot order, not insertion order. One
 * test instead drives a map with seeded random steps beside a std::map that serves as the
 * reference. Each test builds its own containers, so none depends on another having run.
 */
#include "core/collections/double_dictionary.h"
#include "core/collections/multi_value_dictionary.h"
#include "core/collections/path_tree.h"
#include "core/collections/sequence_equals.h"
#include "core/math/random.h"

namespace dv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(OrderedSet, ReusesTheSlotFreedLast) {
    // The second 3 is dropped, so the slots hold 9, 3, 7, 1. Erasing 9 and then 7 frees the first
    // and third slots. 20 takes the third, freed last, 21 takes the first, and 22 finds no gap and
    // goes to the end.
    OrderedSet<int> set{9, 3, 7, 3, 1};
    set.erase(9);
    set.erase(7);
    set.insertAll(std::array{20, 21, 22});
    EXPECT_THAT(set, ElementsAre(21, 3, 20, 1, 22));

    // Erasing the current element must not disturb the walk. Filling the slot freed last would
    // afterwards put 5 behind 4, so the expected 5, 4 means that an emptied set starts again from
    // its first slot.
    for (const int element : set) {
        set.erase(element);
    }
    set.insertAll(std::array{5, 4});
    EXPECT_THAT(set, ElementsAre(5, 4));
}

TEST(OrderedMap, AgreesWithAStandardMapUnderChurn) {
    Random random(3);
    OrderedMap<int, int> map;
    std::map<int, int> expected;
    for (int step = 0; step < 3000; ++step) {
        const int key = random.range(-40, 40);
        if (random.range(0, 50) == 0) {
            // Also over the slots that erasing left free.
            map.reserve(static_cast<std::size_t>(random.range(0, 120)));
        } else if (random.range(0, 3) == 0) {
            // std::map returns the number of entries erased, so it is turned into a bool to match.
            ASSERT_EQ(map.erase(key), expected.erase(key) == 1);
        } else {
            // A new key must start from zero in both maps, or the first increment differs.
            ASSERT_EQ(++map[key], ++expected[key]);
        }
        ASSERT_EQ(map.size(), expected.size());
    }
    // Copying into a std::map sorts the entries, since the tested map iterates in slot order. 99
    // lies outside the keys drawn, so at() must throw.
    EXPECT_EQ((std::map<int, int>(map.begin(), map.end())), expected);
    EXPECT_THROW(map.at(99), std::out_of_range);
}

TEST(OrderedMap, MovesNothingWhileItFillsTheRoomReserved) {
    OrderedMap<int, std::string> map{{7, "seven"}};
    map.reserve(100);
    // The entry for 7 plus keys 10 to 108 make exactly the 100 reserved, so the pointer must
    // survive every insertion.
    const std::string* first = map.find(7);
    for (int key = 0; key < 99; ++key) {
        map.set(key + 10, "more");
    }
    EXPECT_EQ(map.find(7), first);
    EXPECT_EQ(map.size(), 100U);
    EXPECT_EQ(map.begin()->first, 7);
}

TEST(SequenceEquals, OrderMatters) {
    using Set = SequenceEqualsImmutableHashSet<int>;
    EXPECT_EQ(Set({1, 2, 3}), Set({1, 2, 3, 3}));
    EXPECT_NE(Set({1, 2, 3}), Set({3, 2, 1}));
    // NAN differs from itself under ==, so equality here can't rest on plain float comparison.
    EXPECT_EQ((SequenceEqualsList<float>{1, NAN}), (SequenceEqualsList<float>{1, NAN}));
    EXPECT_NE((SequenceEqualsList<int>{1, 2}), (SequenceEqualsList<int>{1, 2, 3}));
    EXPECT_EQ(ToString(Set({2, 1})), "[2, 1]");
}

TEST(Pooled, HandsBackTheLastBufferEmptied) {
    const int* buffer = nullptr;
    {
        // Leaving the block gives the buffer back. The next user gets it emptied but with its
        // storage kept, hence the same data pointer, while a second user at the same time must get
        // another one.
        Pooled<std::vector<int>> first;
        first->assign(100, 1);
        buffer = first->data();
    }
    Pooled<std::vector<int>> second;
    Pooled<std::vector<int>> nested;
    EXPECT_TRUE(second->empty());
    EXPECT_EQ(second->data(), buffer);
    EXPECT_NE(nested->data(), buffer);
}

TEST(MultiValueDictionary, FindsKeysByTheirValues) {
    // The callback derives the values from the key, one per character. "bb" yields 'b' twice and
    // "ab" is added twice, yet each is listed once.
    MultiValueDictionary<std::string, char> pairs(
        [](const std::string& key, std::vector<char>& values) { values.assign(key.begin(), key.end()); });
    for (const char* key : {"ab", "bc", "ab", "bb"}) {
        pairs.Add(key);
    }
    EXPECT_THAT(pairs.AllFor('b'), ElementsAre("ab", "bc", "bb"));

    pairs.Remove("ab");
    EXPECT_FALSE(pairs.ContainsValue('a'));
    // "bd" fills the place that "ab" left, so it is listed first.
    pairs.Add("bd");
    EXPECT_THAT(pairs.AllFor('b'), ElementsAre("bd", "bc", "bb"));

    pairs.RemoveValue('b');
    EXPECT_EQ(pairs.count(), 0);
    EXPECT_THAT(pairs.AllFor('b'), IsEmpty());
    EXPECT_THAT(pairs.AllFor('c'), ElementsAre("bc"));
}

TEST(DoubleDictionary, LooksUpAndRemovesFromEitherSide) {
    DoubleDictionaryWithValue<std::string, int, char> drags;
    drags.Add("apple", 1, 'v');
    drags.Add("pear", 2, 'w');
    EXPECT_EQ(drags.Get("apple")->key, 1);
    EXPECT_EQ(drags.Get(2)->value, 'w');

    drags.Remove(2);
    EXPECT_FALSE(drags.Get("pear"));
    EXPECT_THROW(drags.at("pear"), std::out_of_range);

    drags.Add("apple", 3, 'x');
    drags.Remove("apple");
    EXPECT_EQ(drags.count(), 0);
    EXPECT_FALSE(drags.Contains(3));
    EXPECT_TRUE(drags.Contains(1));
}

TEST(Tree, WalksBranchesInOrderBeforeValues) {
    using Paths = Tree<std::string, char, std::vector<char>>;
    const std::vector<std::string> values{"AC", "", "A", "AB", "AB"};
    // Characters of a string are the steps of its path, and the last callback makes the path
    // itself the data of a branch. The empty string therefore sits at the root.
    auto root = Paths::create(values, std::identity(), [](const std::string&, std::vector<char> path) { return path; });

    std::string walk;
    // The first callback gives the depth at the root, and what a branch callback returns is passed
    // to everything inside that branch. AB comes before AC although it was given later, and its
    // duplicate shows once.
    root.visit([](const auto&) { return 0; }, [&](const auto&, int) { walk += "."; },
               [&](const Paths::Branch& branch, int depth) {
                   walk += "(" + std::string(branch.data.begin(), branch.data.end());
                   return depth + 1;
               },
               [&](const auto&, int) { walk += ")"; },
               [&](const std::string& value, int depth) { walk += dv::format(" {}@{}", value, depth); });
    EXPECT_EQ(walk, "(A(AB AB@2)(AC AC@2) A@1) @0.");

    // The counts fit nodes with the root included: root, A, AB and AC. Without its value A stays,
    // as it still holds AC, whereas AB is left empty and goes.
    EXPECT_EQ(root.nestedCount(), 4U);
    root.removeValue("A");
    root.removeValue("AB");
    EXPECT_EQ(root.nestedCount(), 3U);
}

} // namespace
} // namespace dv
