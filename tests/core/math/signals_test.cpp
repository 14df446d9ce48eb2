/*
 * Checks curves, wandering signals and running averages by numbers that can be worked out by hand.
 * The signals are sampled over many small steps, since their path is random and just their range
 * and smoothness can be foretold.
 */
#include "core/math/hermite.h"
#include "core/math/random.h"
#include "core/math/random_signals.h"
#include "core/math/running_average.h"

namespace dv {
namespace {

TEST(Hermite, RunsBetweenTheMiddlePoints) {
    EXPECT_EQ(Hermite0123(0, 1, 2, 3, 0.5f, 0, 0), 1.5f);
    // The curve is flat but for its first tangent, 4 * 1.5 * 0.5 / 2 = 1.5. Halfway its weight is
    // 0.125, which adds 0.1875 to 4.
    EXPECT_FLOAT_EQ(Hermite0123(0, 4, 4, 4, 0.5f, 0.5f, 0.5f), 4.1875f);

    const std::vector<Vector3> loop{{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}};
    // The index names the first of four control points, here 2, 3, 0 and 1, and the curve runs
    // between the middle two. Without the loop, index 1 would need a fifth point.
    EXPECT_EQ(Hermite3DLoop(loop, 2, 0), loop[3]);
    EXPECT_EQ(Hermite3DLoop(loop, 2, 1), loop[0]);
    EXPECT_THROW(Hermite3D(loop, 1, 0), std::out_of_range);
    EXPECT_THROW(Hermite3DLoop({}, 0, 0), std::out_of_range);
}

/// The least value, the greatest, and the largest change in one step.
Vector3 watch(auto signal) {
    // The infinities give way to the first sample, whatever it is.
    Vector3 seen(INFINITY, -INFINITY, 0);
    for (int i = 0; i < 4000; ++i) {
        const float before = signal.GetPosition();
        signal.AddTime(0.01f);
        const float now = signal.GetPosition();
        seen = {std::min(seen.x, now), std::max(seen.y, now), std::max(seen.z, std::abs(now - before))};
    }
    return seen;
}

TEST(RandomSignals, CoverTheirRangeWithoutJumps) {
    seedRandomStreams(1);
    // One tolerance covers all three parts: the least near 0, the greatest near 1, and no step
    // much above 0.15.
    EXPECT_TRUE(Approx(watch(RandomHermite(0.5f, 1)), Vector3(0, 1, 0), 0.15f));
    EXPECT_TRUE(Approx(watch(RandomSinus(2, 4, 0.5f)), Vector3(2, 4, 0), 0.021f));
}

TEST(RunningAverage, ForgetsTheOldest) {
    AverageNumber numbers(3);
    EXPECT_EQ(numbers.average(), 0);
    numbers.Add(1);
    numbers.Add(2);
    EXPECT_EQ(numbers.average(), 1.5f);
    EXPECT_FALSE(numbers.reachedCount());
    numbers.Add(3);
    // The window holds three, so 4 pushes out 1 and leaves (2 + 3 + 4) / 3 = 3.
    numbers.Add(4);
    EXPECT_EQ(numbers.average(), 3);

    AverageVector2 moves(5);
    // Populate fills all five places, so one 7 gives (4 * 2 + 7) / 5 = 3.
    moves.Populate({2, 0});
    moves.Add({7, 0});
    EXPECT_EQ(moves.average(), Vector2(3, 0));
    EXPECT_THROW(AverageNumber(0).Add(1), std::out_of_range);
}

TEST(RunningAverage, RecoversFromNotANumber) {
    AverageVector2 moves(3);
    moves.Populate({9, 9});
    // Subtracting NaN from a running sum leaves NaN, so the average must start afresh. The window
    // then counts as not full until three new values are in.
    moves.Add({NAN, 0});
    EXPECT_FALSE(moves.reachedCount());
    for (int i = 0; i < 3; ++i) {
        moves.Add({3, 0});
    }
    EXPECT_EQ(moves.average(), Vector2(3, 0));

    AverageNumber numbers(2);
    numbers.Populate(9);
    // Here the window stays full and the average reads 0.
    numbers.Add(NAN);
    EXPECT_TRUE(numbers.reachedCount());
    EXPECT_EQ(numbers.average(), 0);
}

} // namespace
} // namespace dv
