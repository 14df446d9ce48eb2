#include "game/touch/contact_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <tuple>

namespace dv::game {
namespace {

/// The rule that the ranking follows, asked of two contacts alone.
bool comesBefore(const ContactRank& a, const ContactRank& b) {
    if ((a.byDepth || b.byDepth) && a.gap != b.gap) {
        return a.gap < b.gap;
    }
    return a.distance2D < b.distance2D;
}

/// The contacts in the order that the ranking gives them, fed in as `given` arranges them.
std::vector<std::string> rankedNames(const std::vector<std::pair<std::string, ContactRank>>& contacts,
                                     const std::vector<std::size_t>& given) {
    std::vector<ContactRank> ranks;
    for (const std::size_t i : given) {
        ranks.push_back(contacts[i].second);
    }
    std::vector<std::string> names;
    for (const std::uint32_t index : RankContacts(ranks)) {
        names.push_back(contacts[given[index]].first);
    }
    return names;
}

std::string describe(const std::vector<ContactRank>& ranks) {
    std::string text;
    for (const ContactRank& rank : ranks) {
        text +=
            (rank.byDepth ? "[depth " : "[") + std::to_string(rank.gap) + " " + std::to_string(rank.distance2D) + "]";
    }
    return text;
}

/// Every arrangement of the contacts gets the one answer, which is returned.
std::vector<std::string> rankedInEveryOrder(const std::vector<std::pair<std::string, ContactRank>>& contacts) {
    std::vector<std::size_t> given(contacts.size());
    std::iota(given.begin(), given.end(), 0);
    const std::vector<std::string> first = rankedNames(contacts, given);
    EXPECT_EQ(first.size(), contacts.size());
    while (std::ranges::next_permutation(given).found) {
        const std::vector<std::string> names = rankedNames(contacts, given);
        if (names != first) {
            ADD_FAILURE() << "Fed as " << testing::PrintToString(given) << " the ranking is "
                          << testing::PrintToString(names) << ", not " << testing::PrintToString(first);
            break;
        }
    }
    return first;
}

TEST(ContactRankingTest, GivesOneAnswerWhateverOrderTheContactsComeIn) {
    using Names = std::vector<std::string>;
    // A ball held at a child's hand while he stands at the side table, as measured there: the table would take it by
    // depth before the child's hand, but the telephone on the table comes before the table by depth and after the hand
    // by distance, so the hand goes first, as it does whatever order the contacts come in.
    EXPECT_EQ(rankedInEveryOrder({{"table", {true, 6.99f, 0.25f}},
                                  {"hand", {false, 13.31f, 0.013f}},
                                  {"telephone", {false, 6.91f, 0.255f}},
                                  {"dress", {false, 13.31f, 0.27f}},
                                  {"body", {false, 13.31f, 0.42f}}}),
              (Names{"hand", "telephone", "table", "dress", "body"}));
    // A toy let go at a child's hand while he stands at a side table that the toy would fall onto: the hand and its
    // palm are level with the toy in depth, the body a little behind it, the table further back.
    EXPECT_EQ(rankedInEveryOrder({{"table", {true, 0.4f, 0.2f}},
                                  {"hand", {false, 0, 0.3f}},
                                  {"palm", {false, 0, 0.25f}},
                                  {"body", {false, 0.1f, 0.1f}}}),
              (Names{"body", "palm", "hand", "table"}));
    // The same with the table level with the toy: it goes before every contact that lies further off in depth.
    EXPECT_EQ(rankedInEveryOrder({{"table", {true, 0, 0.2f}},
                                  {"hand", {false, 0, 0.3f}},
                                  {"palm", {false, 0, 0.25f}},
                                  {"body", {false, 0.1f, 0.1f}}}),
              (Names{"table", "body", "palm", "hand"}));
    // Taken two at a time the rule goes round: the table before the far one by depth, the near one before the table by
    // depth, and the far one before the near one by distance. The table goes after the last that comes before it.
    EXPECT_EQ(rankedInEveryOrder(
                  {{"table", {true, 1, 0}}, {"near in depth", {false, 0, 5}}, {"far in depth", {false, 2, 1}}}),
              (Names{"far in depth", "near in depth", "table"}));
    // Two that fall onto surfaces go by their gaps, and by distance on equal gaps.
    EXPECT_EQ(rankedInEveryOrder({{"shelf", {true, 0.5f, 1}},
                                  {"counter", {true, 0.2f, 3}},
                                  {"stool", {true, 0.2f, 2}},
                                  {"hand", {false, 0.3f, 0}}}),
              (Names{"stool", "counter", "hand", "shelf"}));
    // A distance or a gap that could not be measured puts the contact last.
    const float unknown = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(rankedInEveryOrder({{"lost", {false, 0, unknown}},
                                  {"hand", {false, 0, 2}},
                                  {"table", {true, unknown, 0}},
                                  {"bed", {true, 1, 1}}}),
              (Names{"hand", "lost", "bed", "table"}));
    EXPECT_TRUE(RankContacts({}).empty());
}

TEST(ContactRankingTest, KeepsEveryComparisonOfTheRuleWhereItGivesAnOrder) {
    std::mt19937 dice(7);
    std::uniform_int_distribution<int> small(0, 3);
    int ordered = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<ContactRank> ranks(1 + round % 7);
        for (ContactRank& rank : ranks) {
            rank = {small(dice) == 0, static_cast<float>(small(dice)), static_cast<float>(small(dice))};
        }
        // Whether the rule, taken pair by pair, goes round anywhere among these.
        const std::size_t n = ranks.size();
        std::vector<std::vector<bool>> before(n, std::vector<bool>(n));
        for (std::size_t a = 0; a < n; ++a) {
            for (std::size_t b = 0; b < n; ++b) {
                before[a][b] = comesBefore(ranks[a], ranks[b]);
            }
        }
        for (std::size_t via = 0; via < n; ++via) {
            for (std::size_t a = 0; a < n; ++a) {
                for (std::size_t b = 0; b < n; ++b) {
                    before[a][b] = before[a][b] || (before[a][via] && before[via][b]);
                }
            }
        }
        bool goesRound = false;
        for (std::size_t a = 0; a < n; ++a) {
            goesRound = goesRound || before[a][a];
        }
        const std::vector<std::uint32_t> order = RankContacts(ranks);
        std::vector<std::uint32_t> each(order);
        std::ranges::sort(each);
        ASSERT_TRUE(std::ranges::equal(each, std::views::iota(0U, static_cast<std::uint32_t>(n))));
        if (goesRound) {
            continue;
        }
        ++ordered;
        for (std::size_t later = 0; later < n; ++later) {
            for (std::size_t earlier = 0; earlier < later; ++earlier) {
                EXPECT_FALSE(comesBefore(ranks[order[later]], ranks[order[earlier]]))
                    << describe(ranks) << ": contact " << order[later] << " should come before " << order[earlier];
            }
        }
    }
    EXPECT_GT(ordered, 1000);
}

} // namespace
} // namespace dv::game
