/*
 * Checks durations, percentages and ranges at their edges: rounding, NaN, reversed or empty ranges
 * and factors past the ends. The tests whose outcome would depend on chance seed the random
 * streams first, so that a run can be repeated.
 */
#include "core/math/random.h"
#include "core/values/duration.h"
#include "core/values/min_max.h"
#include "core/values/percentage.h"

namespace dv {
namespace {

TEST(Duration, PrintsItsTwoLargestUnits) {
    // Rounding happens after the unit is chosen, so 59.96 gives 60s and not 1m 0s. Negative times
    // stay in seconds, and one that rounds to zero loses its sign.
    const std::pair<float, const char*> cases[] = {{0, "0s"},       {2.25f, "2.3s"},      {59.96f, "60s"},
                                                   {60, "1m 0s"},   {119.9f, "1m 59.9s"}, {5400, "1h 30m"},
                                                   {-120, "-120s"}, {86400, "1d 0h"},     {-0.01f, "0s"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Duration(seconds).ToString(), text);
    }
}

TEST(Duration, AddsAndCompares) {
    EXPECT_EQ(2_s + 0.5_s, Duration(std::chrono::milliseconds(2500)));
    EXPECT_LT(1_s, 2_s);
    EXPECT_EQ(Duration(NAN), Duration(NAN));
    EXPECT_FALSE(Duration(NAN) <= Duration(NAN));
    EXPECT_EQ(Duration(-0.f).GetHashCode(), 6749);
    EXPECT_EQ((DurationRange{1_s, 1_s}).randomSeconds(), 1);
}

TEST(Percentage, IsAnUnclampedFraction) {
    EXPECT_EQ(Percentage::FromValue100(25).ToString(), "25%");
    EXPECT_EQ(Percentage(0.75f) + Percentage(0.5f), Percentage(1.25f));
    EXPECT_EQ(Percentage(NAN), Percentage(NAN));

    seedRandomStreams(1);
    int passed = 0;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_FALSE(Percentage(0).checkRandomChance());
        passed += Percentage(0.25f).checkRandomChance();
    }
    // A quarter of 1000 is 250; the margin of 50 is over three standard deviations.
    EXPECT_NEAR(passed, 250, 50);
}

TEST(MinMax, AcceptsReversedAndEmptyRanges) {
    const MinMaxFloat reversed{10, 0};
    EXPECT_TRUE(reversed.Contains(5));
    EXPECT_FALSE(reversed.Contains(10));
    // 5 is below the minimum of 10, so it becomes 10, although the maximum is 0.
    EXPECT_EQ(reversed.Clamp(5), 10);
    EXPECT_EQ(reversed.Lerp(2), 0);
    EXPECT_EQ((MinMaxFloat{2, 2}).InverseLerp(5), 0);
    EXPECT_EQ((MinMaxVector2{{0, 0}, {2, 4}}).LerpXY(0.5f, 3), Vector2(1, 4));
}

TEST(MinMax, IntegersRoundToEvenAndIncludeTheMaximum) {
    // Halfway is 2.5 here and 3.5 in the next line, which go to 2 and 4.
    EXPECT_EQ((MinMaxInt{0, 5}).Lerp(0.5f), 2);
    EXPECT_EQ((MinMaxInt{0, 7}).Lerp(0.5f), 4);

    seedRandomStreams(1);
    std::set<int> drawn;
    for (int i = 0; i < 100; ++i) {
        drawn.insert(MinMaxInt{1, 3}.Random());
    }
    EXPECT_EQ(drawn, (std::set{1, 2, 3}));

    const Color grey = MinMaxColor{Color::black(), Color::white()}.Random();
    // One random factor must serve the three channels; separate ones would tint the grey.
    EXPECT_EQ(grey, Color(grey.r, grey.r, grey.r));
}

} // namespace
} // namespace dv
