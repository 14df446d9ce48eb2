/*
 * Checks curve and gradient evaluation against values worked out by hand, including times outside
 * the keys and objects without any.
 */
#include "core/math/curve.h"
#include "core/math/gradient.h"

namespace dv {
namespace {

TEST(Curve, FollowsItsTangentsAndHoldsItsEnds) {
    EXPECT_EQ(Curve().evaluate(1), 0);
    EXPECT_FLOAT_EQ(Curve::linear(1, 10, 3, 20).evaluate(1.5f), 12.5f);
    // Flat tangents at both ends give 3t² - 2t³, so 0.1875 - 0.03125 at a quarter.
    EXPECT_FLOAT_EQ(Curve::easeInOut().evaluate(0.25f), 0.15625f);

    // The keys are given out of order and carry the slopes of y = x², which the cubic then
    // reproduces exactly. Outside them the end values hold.
    const Curve parabola({{2, 4, 4, 4}, {0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(parabola.evaluate(0.5f), 0.25f);
    EXPECT_EQ(parabola.evaluate(-1), 0);
    EXPECT_EQ(parabola.evaluate(9), 4);

    // An infinite outgoing tangent holds the value until the next key's time.
    const Curve step({{0, 1, 0, INFINITY}, {1, 2, 0, 0}});
    EXPECT_EQ(step.evaluate(0.99f), 1);
    EXPECT_EQ(step.evaluate(1), 2);
}

TEST(Curve, ASmoothOneNeverOvershoots) {
    const Curve curve = Curve::smoothThrough({{0, 0}, {0.1f, 0.95f}, {0.9f, 1}, {1, 0}});
    for (float time = 0; time <= 1; time += 0.01f) {
        // Stands for the range 0 to 1 with a sliver for rounding.
        ASSERT_NEAR(curve.evaluate(time), 0.5f, 0.50001f) << time;
    }
    EXPECT_FLOAT_EQ(curve.evaluate(0.1f), 0.95f);
}

TEST(Gradient, BlendsColourAndAlphaApart) {
    EXPECT_EQ(Gradient().evaluate(0.3f), Color::white());
    // Colour and alpha have separate keys. At 0.25 the colour still holds its first key, black at
    // 0.5, while alpha has already fallen to 0.75.
    const Gradient fade({{Color::white(), 1}, {Color::black(), 0.5f}}, {{1, 0}, {0, 1}});
    EXPECT_EQ(fade.evaluate(0.25f), Color(0, 0, 0, 0.75f));
    EXPECT_EQ(fade.evaluate(0.75f), Color(0.5f, 0.5f, 0.5f, 0.25f));
    // The three colours sit at 0, 0.5 and 1, so this is halfway from red to clear.
    EXPECT_EQ(Gradient::through({Color::black(), Color(1, 0, 0), Color::clear()}).evaluate(0.75f),
              Color(0.5f, 0, 0, 0.5f));
}

} // namespace
} // namespace dv
