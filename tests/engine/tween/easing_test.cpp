/*
 * Checks easing curves at single points against known values, then walks through every kind for
 * its two ends and for jumps between.
 */
#include "engine/tween/easing.h"

namespace dv::engine {
namespace {

TEST(Easing, MatchesTheStandardCurves) {
    using enum EaseKind;
    const std::tuple<EaseKind, float, float> cases[] = {
        {Linear, 0.3f, 0.3f},          {InSine, 0.5f, 0.29289f},     {OutQuad, 0.5f, 0.75f},
        {InOutCubic, 0.25f, 0.0625f},  {InQuart, 0.5f, 0.0625f},     {InOutQuint, 0.75f, 0.984375f},
        {OutExpo, 0.5f, 0.96875f},     {OutCirc, 0.5f, 0.86603f},    {OutBack, 0.5f, 1.0877f},
        {InOutBack, 0.25f, -0.09968f}, {OutBounce, 0.5f, 0.765625f}, {OutBounce, 0.95f, 0.98453f},
    };
    for (const auto& [kind, progress, expected] : cases) {
        EXPECT_NEAR(Easing(kind)(progress), expected, 1e-4f) << static_cast<int>(kind);
    }
    // At 0.15 the sine is at its peak, so the result is 1 + 2^-1.5, about 1.35355.
    EXPECT_NEAR(Easing(OutElastic, 1)(0.15f), 1.35355f, 1e-4f);
    EXPECT_NEAR(Easing(OutElastic, 0, 1)(0.5f), 1.03125f, 1e-4f);
    // Progress 0.25 is time 1 of the curve's 4, where its value is 0.5; the value is not scaled to
    // end at 1.
    EXPECT_NEAR(Easing::along(Curve::linear(0, 0, 4, 2))(0.25f), 0.5f, 1e-4f);
}

TEST(Easing, EveryKindRunsFromZeroToOneWithoutJumps) {
    // Relies on InOutBounce being the last kind.
    for (int kind = 0; kind <= static_cast<int>(EaseKind::InOutBounce); ++kind) {
        const Easing easing(static_cast<EaseKind>(kind));
        EXPECT_EQ(easing(0), 0) << kind;
        EXPECT_EQ(easing(1), 1) << kind;
        for (int i = 0; i < 1000; ++i) {
            ASSERT_NEAR(easing(i / 1000.f), easing((i + 1) / 1000.f), 0.05f) << kind << " at " << i;
        }
    }
}

} // namespace
} // namespace dv::engine
