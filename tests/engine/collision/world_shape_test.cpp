/*
 * Checks the geometry of single shapes against answers worked out by hand: overlap, containment,
 * closest point and ray distance. Two makers supply the polygons used again and again, a plain box
 * and a concave cup whose notch lies inside its bounds but outside its outline, so an answer taken
 * from bounds alone comes out wrong.
 */
#include "engine/collision/world_shape.h"

namespace dv::engine {
namespace {

// The corners go round counter-clockwise. Equal values in lower and upper give a line or a point,
// which some cases use on purpose.
WorldShape box(Vector2 lower, Vector2 upper) {
    return WorldShape::convex({lower, {upper.x, lower.y}, upper, {lower.x, upper.y}});
}

/// Three wide and three high, with a notch from (1, 1) to (2, 3).
WorldShape cup() {
    return WorldShape::polygon({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
}

// The notch is 1 wide, so a circle in its middle is 0.5 from either wall: a radius of 0.49 stays
// clear and 0.51 touches. The circle off the corner is about 0.57 from (1, 1), further than its
// radius of 0.5, although its bounds overlap the box.
TEST(WorldShape, OverlapsFollowTheOutline) {
    const struct {
        const char* name;
        WorldShape a, b;
        bool overlap;
    } cases[] = {
        {"box in the notch", cup(), box({1.2f, 1.2f}, {1.8f, 4}), false},
        {"circle in the notch", cup(), WorldShape::circle({1.5f, 2}, 0.49f), false},
        {"circle touching the notch", cup(), WorldShape::circle({1.5f, 2}, 0.51f), true},
        {"wholly inside", cup(), box({0.2f, 0.2f}, {0.4f, 0.4f}), true},
        {"wholly inside a circle", cup(), WorldShape::circle({-1, -1}, 9), true},
        {"crossing without corners inside", cup(), box({-1, 2}, {4, 2.1f}), true},
        {"sharing an edge", box({0, 0}, {1, 1}), box({1, 0}, {2, 1}), true},
        {"a pixel apart", box({0, 0}, {1, 1}), box({1.01f, 0}, {2, 1}), false},
        {"circle off the corner", box({0, 0}, {1, 1}), WorldShape::circle({1.4f, 1.4f}, 0.5f), false},
        {"no size, inside", box({0, 0}, {1, 1}), box({0.5f, 0.5f}, {0.5f, 0.5f}), true},
        {"no height, crossing", box({0, 0}, {2, 0}), box({1, -1}, {1, 1}), true},
        {"far from the origin", box({1e4f, 1e4f}, {10001, 10001}), WorldShape::circle({10001.4f, 10000.5f}, 0.5f),
         true},
        {"no points", cup(), WorldShape::polygon({}), false},
        {"not a number", cup(), box({0, 0}, {NAN, 1}), false},
    };
    for (const auto& [name, a, b, overlap] : cases) {
        EXPECT_EQ(a.overlaps(b), overlap) << name;
        // Asked the other way round as well, since the answer must not depend on which shape is
        // asked.
        EXPECT_EQ(b.overlaps(a), overlap) << name;
    }
}

TEST(WorldShape, ContainsItsEdgeAndFindsTheClosestPoint) {
    EXPECT_TRUE(cup().contains({0.5f, 1}));
    EXPECT_TRUE(cup().contains({3, 3}));
    EXPECT_FALSE(cup().contains({1.5f, 2}));
    EXPECT_FALSE(cup().contains({-1, 1}));
    // The left wall at x 1 is 0.25 away and the right one 0.75, so the left one wins.
    EXPECT_EQ(cup().closestPoint({1.25f, 2}), Vector2(1, 2));
    EXPECT_EQ(cup().closestPoint({0.5f, 0.5f}), Vector2(0.5f, 0.5f));
    EXPECT_EQ(WorldShape::circle({1, 1}, 2).closestPoint({5, 1}), Vector2(3, 1));
    EXPECT_EQ(WorldShape::circle({1, 1}, 2).closestPoint({1, 1}), Vector2(1, 1));
}

TEST(WorldShape, RaysStopAtTheFirstEdge) {
    const Vector2 down(0, -1);
    // The ray enters by the open top of the notch and meets its floor at y 1, so the distance is 5
    // - 1 = 4.
    EXPECT_EQ(cup().rayDistance({1.5f, 5}, down, 100), 4);
    EXPECT_EQ(cup().rayDistance({0.5f, 5}, down, 100), 2);
    EXPECT_EQ(cup().rayDistance({3, 5}, down, 100), 2) << "along an edge";
    EXPECT_EQ(cup().rayDistance({0.5f, 2}, down, 100), 0) << "from inside";
    EXPECT_EQ(cup().rayDistance({1.5f, 5}, down, 3.9f), std::nullopt) << "too short";
    EXPECT_EQ(cup().rayDistance({1.5f, -1}, down, 100), std::nullopt) << "facing away";
    EXPECT_EQ(box({0, 1}, {2, 1}).rayDistance({1, 3}, down, 100), 2) << "no height";
    EXPECT_EQ(WorldShape::circle({1, 1}, 1).rayDistance({1, 5}, down, 100), 3);
    EXPECT_EQ(WorldShape::circle({1, 1}, 1).rayDistance({1, 5}, down, 2.9f), std::nullopt);
}

} // namespace
} // namespace dv::engine
