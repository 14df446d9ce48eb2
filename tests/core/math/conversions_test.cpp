/*
 * Checks numeric remapping, float comparison, colour packing and the debug text that highlights
 * differences. The cases cluster at the edges: an empty source range, values next to zero,
 * channels out of range.
 */
#include "core/math/color_converter.h"
#include "core/math/scalar.h"
#include "core/text/debug_text.h"

namespace dv {
namespace {

TEST(Remap, ExtrapolatesClampsAndSurvivesAnEmptyRange) {
    using enum RemapEmptyRangeBehaviour;
    // 20 lies two range lengths from the start: 100 + 2 * 100 = 300.
    EXPECT_EQ(Remap(20, 0, 10, 100, 200), 300);
    EXPECT_EQ(RemapClamped(20, 0, 10, 100, 200), 200);
    // An empty source range gives no ratio to divide by, so by default the target's end is taken.
    EXPECT_EQ(RemapClamped(3, 2, 2, 7, 9), 9);
    EXPECT_EQ(Remap(3, 2, 2, 7, 9, TakeStart), 7);
    EXPECT_THAT([] { Remap(3, 2, 2, 7, 9, ThrowException); },
                testing::ThrowsMessage<std::invalid_argument>(
                    "Can't remap source range [2..2] to target range [7..9] because the source range is empty!"));
    EXPECT_FALSE(Approx(1, 1.0001f));
    EXPECT_TRUE(Approx(1, 1.00005f));
}

TEST(Approximately, AllowsAMillionthOfTheLargerAndNearZeroOnlyAFewDenormals) {
    constexpr float denormal = std::numeric_limits<float>::denorm_min();
    const std::vector<std::tuple<float, float, bool>> cases{
        {1, 1, true},
        {1000, 1000.0005f, true},
        {1000, 1000.002f, false},
        {0, 7 * denormal, true},
        {0, 8 * denormal, false},
        {0, 1e-40f, false},
        {0, std::numeric_limits<float>::min(), false},
        {-3e-45f, 3e-45f, true},
    };
    for (const auto& [a, b, same] : cases) {
        EXPECT_EQ(Approximately(a, b), same) << a << " and " << b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Approximately(b, a), same) << b << " and " << a;
    }
}

TEST(ColorConverter, PacksAlphaFirst) {
    // Red is clamped from 2 to 1, and 0.5 * 255 = 127.5 rounds up to 0x80. Reading 0x80 back gives
    // 128 / 255, not exactly a half.
    EXPECT_EQ(ColorConverter::Convert(Color(2, 0, 0.5f)), 0xFFFF0080);
    EXPECT_EQ(ColorConverter::Convert(0x8000FF00), Color(0, 1, 0, 128 / 255.f));
}

TEST(DebugText, MarksWhatChanged) {
    // Only the differing digit is coloured, not the whole number.
    EXPECT_EQ(ToStringCompared({1, 2, 10}, {1, 2.5f, 10}),
              "((1.000000, 2.000000, 10.000000)) => (1.000000, 2.<color=red>5</color>00000, 10.000000)");
    // The tag puts alpha last, unlike the packed value above.
    EXPECT_THAT(ToStringWithHtmlTagsColoring(Color(1, 0, 0)), testing::StartsWith("<color=#FF0000FF>"));
}

} // namespace
} // namespace dv
