/*
 * Seeds the random streams and checks what they then give: equal seeds repeat dice, strings and
 * guids, the dice of the game and of the looks stay apart, and draws keep to their bounds. The
 * free functions draw from streams that outlive a test, so a comparison of draws must seed again
 * just before it.
 */
#include "core/math/random.h"

#include <climits>

namespace dv {
namespace {

TEST(Random, ASeedAlwaysGivesTheSameNumbers) {
    EXPECT_EQ(Random(0).bits(), 0xE220A8397B1DCDAF);

    seedRandomStreams(5);
    const std::string first = RandomString(8);
    const std::string guid = NewGuid();
    // The second round draws in the opposite order, so equality also shows that guids and strings
    // take no numbers from each other.
    seedRandomStreams(5);
    EXPECT_EQ(NewGuid(), guid);
    EXPECT_EQ(RandomString(8), first);
    EXPECT_THAT(first, testing::MatchesRegex("[a-z1-9]{8}"));
    EXPECT_THAT(guid, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

TEST(Random, ReseedingTheDiceRepeatsNoGuid) {
    RandomSeed("toy");
    const std::string guid = NewGuid();
    const float roll = rng().fraction();
    RandomSeed("toy");
    EXPECT_NE(NewGuid(), guid);
    EXPECT_EQ(rng().fraction(), roll);
}

TEST(Random, TheLooksDrawFromDiceOfTheirOwnThatASeedRepeats) {
    void (*const reseeds[])() = {[] { seedRandomStreams(5); }, [] { RandomSeed(5); }};
    for (const auto reseed : reseeds) {
        reseed();
        const Random game = rng();
        // The copy in game holds the dice as they stood before the looks were drawn. Copying it
        // again for each comparison keeps it unadvanced.
        const std::uint64_t look = looksRng().bits();
        looksRng().bits();
        EXPECT_EQ(rng().bits(), Random(game).bits()) << "the looks moved the game's dice";
        EXPECT_NE(look, Random(game).bits()) << "the same numbers as the game's";
        reseed();
        EXPECT_EQ(looksRng().bits(), look);
    }
}

TEST(Random, StaysWithinItsRanges) {
    Random random(1);
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        drawn.insert(random.range(-1, 2));
        // Bounds given the wrong way round still yield a value from 1 to 3.
        ASSERT_TRUE(std::abs(random.range(3.f, 1.f) - 2) <= 1);
        ASSERT_GE(random.rangeInclusive(INT_MAX - 1, INT_MAX), INT_MAX - 1);
        ASSERT_NEAR(glm::length(RandomNormal3()), 1, 1e-5f);
        ASSERT_LE(glm::length(RandomNormal2(true)), 1.00001f);
    }
    // The upper bound of range is left out, so 2 is not drawn.
    EXPECT_EQ(drawn, (std::set{-1, 0, 1}));
    EXPECT_EQ(random.range(4, 4), 4);
}

} // namespace
} // namespace dv
