/*
 * Checks the plane geometry helpers with shapes whose distances, areas and crossings can be
 * computed by hand. Most cases sit just on either side of a boundary: touching or a hair apart, a
 * margin that fits or does not, a segment that ends before the crossing. Degenerate input such as
 * segments without length, repeated corners and boxes without area has defined answers that are
 * pinned too. The triangulation test goes further and checks properties of the result from every
 * starting corner in both windings.
 */
#include "core/geometry/angles.h"
#include "core/geometry/boxes.h"
#include "core/geometry/float3.h"
#include "core/geometry/polygons.h"
#include "core/geometry/segments.h"
#include "core/geometry/triangulation.h"

namespace dv {
namespace {

using Points = std::vector<Vector2>;

// Corners run counterclockwise with y up, starting at the lower left. The winding matters to the
// IsCW check and the triangle order expected below. Adding the bare half shifts both coordinates.
Points square(Vector2 center, float side) {
    const float half = side / 2;
    return {center + Vector2(-half, -half), center + Vector2(half, -half), center + half,
            center + Vector2(-half, half)};
}

TEST(Polygons, TouchingCountsAsOverlap) {
    // Both squares have a side at x = 0.5, and sharing it counts as overlap. A gap of 0.001 does
    // not.
    EXPECT_TRUE(DoPolygonsOverlapOptimized(square({0, 0}, 1), square({1, 0}, 1)));
    EXPECT_FALSE(DoPolygonsOverlap(square({0, 0}, 1), square({1.001f, 0}, 1)));

    // The triangle's box starts at (0.2, 0.2) and overlaps the square's, but its slanted side lies
    // on x + y = 1.2 while the square's corner reaches 0.5 + 0.5 = 1. That side's normal is what
    // separates them.
    const Points pastTheCorner{{1, 0.2f}, {1, 1}, {0.2f, 1}};
    EXPECT_TRUE(BoundingBoxesOverlap(square({0, 0}, 1), pastTheCorner));
    EXPECT_FALSE(DoPolygonsOverlapOptimized(square({0, 0}, 1), pastTheCorner));
    EXPECT_THROW(GetBoundingBox({}), std::invalid_argument);
}

TEST(Polygons, ContainmentKeepsItsMargin) {
    const Points inner = square({0, 0}, 1);
    // The sides are 1 - 0.5 = 0.5 apart, between the two margins.
    EXPECT_TRUE(IsPolygonContainedWithin(square({0, 0}, 2), inner, 0.4f));
    EXPECT_FALSE(IsPolygonContainedWithin(square({0, 0}, 2), inner, 0.6f));

    // The diamond's sides lie on |x| + |y| = 1.2, so the inner corners are (1.2 - 1) / sqrt(2),
    // about 0.141, away from them. It runs clockwise and the squares counterclockwise, so
    // containment has to work for either winding of the outer polygon.
    const Points diamond{{0, 1.2f}, {1.2f, 0}, {0, -1.2f}, {-1.2f, 0}};
    EXPECT_TRUE(IsPolygonContainedWithin(diamond, inner, 0.1f));
    EXPECT_FALSE(IsPolygonContainedWithin(diamond, inner, 0.2f));
    EXPECT_FALSE(IsPointInsidePolygon({1, 1}, diamond));
    EXPECT_TRUE(IsCW(diamond));
    EXPECT_FALSE(IsCW(inner));
    EXPECT_THAT([&] { IsPolygonContainedWithin(diamond, Points(3)); },
                testing::ThrowsMessage<std::invalid_argument>("Both polygons must have exactly 4 points"));
}

TEST(Boxes, WhatCoversTogetherIsCountedOnce) {
    const MinMaxVector2 box{{0, 0}, {2, 2}};
    // Two covers over the lower half that overlap each other, and one that only touches the box's side.
    const std::vector<MinMaxVector2> lowerHalf{{{-1, -1}, {1.2f, 1}}, {{0.8f, 0}, {3, 1}}, {{2, 0}, {3, 2}}};
    EXPECT_FLOAT_EQ(UncoveredShare(box, lowerHalf), 0.5f);
    EXPECT_FLOAT_EQ(UncoveredShare(box, {}), 1);
    EXPECT_FLOAT_EQ(UncoveredShare(box, std::vector<MinMaxVector2>{{{-1, -1}, {3, 3}}}), 0);
    EXPECT_FLOAT_EQ(UncoveredShare({{1, 1}, {1, 2}}, lowerHalf), 1) << "a box without area";

    EXPECT_TRUE(IsUncovered({{0.5f, 1}, {1.5f, 2}}, lowerHalf)) << "touching is not covering";
    EXPECT_FALSE(IsUncovered({{0.5f, 0.9f}, {1.5f, 2}}, lowerHalf));
    // The free upper half is 2 by 1, so a square with side 1 just fits.
    EXPECT_TRUE(HasUncoveredSquare(box, lowerHalf, 1));
    EXPECT_FALSE(HasUncoveredSquare(box, lowerHalf, 1.01f));
    // A narrow cover up the middle leaves a square at either side only as wide as what it leaves.
    const std::vector<MinMaxVector2> middle{{{0.7f, -1}, {1.3f, 3}}};
    EXPECT_TRUE(HasUncoveredSquare(box, middle, 0.7f));
    EXPECT_FALSE(HasUncoveredSquare(box, middle, 0.75f));
    EXPECT_FALSE(HasUncoveredSquare(box, {}, 2.5f)) << "larger than the box";
}

TEST(Segments, ClosestPointsAndCrossings) {
    // The point is the last argument here, whereas DistancePointToLineSegment below takes it
    // first. Proc is the projection along the segment before clamping, 3 / 2 = 1.5, while Position
    // is clamped to the end. Distance is squared: 1 + 1 = 2.
    const auto beyond = PointDistanceToSegmentSqr({0, 0}, {2, 0}, {3, 1});
    EXPECT_EQ(std::tuple(beyond.Position, beyond.Distance, beyond.Proc), std::tuple(Vector2(2, 0), 2.f, 1.5f));
    EXPECT_EQ(DistancePointToLineSegment({3, 4}, {0, 0}, {0, 0}), 5);
    EXPECT_TRUE(ClosestPointToLineSegment({0, 1, 0}, {0, 0, 0}, {2, 0, 0}).isWithinSegment);
    EXPECT_EQ(ClosestPointToLineSegment({3, 1, 0}, {0, 0, 0}, {2, 0, 0}).point, Vector3(2, 0, 0));

    EXPECT_EQ(SegmentToSegmentIntersection({0, 0}, {4, 4}, {0, 2}, {2, 0}), Some(Vector2(1, 1)));
    // The lines would meet at (1.5, 1.5), but the second segment runs from (3, 0) to (2, 1) and
    // stops short of it.
    EXPECT_EQ(SegmentToSegmentIntersection({0, 0}, {4, 4}, {3, 0}, {2, 1}), None);
    EXPECT_EQ(SegmentToSegmentIntersection({0, 0}, {2, 0}, {1, 0}, {3, 0}), None);

    // A corner of the triangle counts as inside.
    EXPECT_TRUE(PointInTriangle({0, 0}, {0, 0}, {0, 2}, {2, 0}));
    EXPECT_FALSE(PointInTriangle({2, 2}, {0, 0}, {0, 2}, {2, 0}));
}

TEST(Segments, DegenerateAndParallelOnesHaveTheirOwnAnswers) {
    // A segment without length has no direction to project on, so Proc is 0 and the distance goes
    // to its one point: 9 + 16 = 25, still squared.
    const auto point = PointDistanceToSegmentSqr({1, 1}, {1, 1}, {4, 5});
    EXPECT_EQ(std::tuple(point.Position, point.Distance, point.Proc), std::tuple(Vector2(1, 1), 25.f, 0.f));
    // This variant returns the plain distance, 5 for offsets of 3 and 4. Proc goes negative before
    // the start: -3 / 2.
    const auto before = PointDistanceToSegment({0, 0}, {2, 0}, {-3, 4});
    EXPECT_EQ(std::tuple(before.Position, before.Distance, before.Proc), std::tuple(Vector2(0, 0), 5.f, -1.5f));

    const std::tuple<std::array<Vector2, 4>, Option<Vector2>> crossings[] = {
        {{{{0, 0}, {2, 2}, {0, 2}, {2, 0}}}, Vector2(1, 1)},
        {{{{0, 0}, {1, 0}, {1, 0}, {1, 1}}}, Vector2(1, 0)}, // meeting at their ends
        {{{{0, 0}, {2, 0}, {0, 1}, {2, 1}}}, None},          // parallel
        {{{{0, 0}, {2, 0}, {1, 0}, {3, 0}}}, None},          // collinear and overlapping
        {{{{1, 1}, {1, 1}, {0, 0}, {2, 2}}}, None},          // a point on the other
        {{{{0, 0}, {1, 0}, {2, -1}, {2, 1}}}, None},         // would cross further on
    };
    for (const auto& [ends, crossing] : crossings) {
        EXPECT_EQ(SegmentToSegmentIntersection(ends[0], ends[1], ends[2], ends[3]), crossing) << ToString(ends);
    }

    // A corner given twice makes an edge without length, which separates nothing.
    const Points doubled{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    // The second square starts at x = 0.4, inside the side at 0.5. Centred on 1.1 it starts at 0.6
    // and is clear of it.
    EXPECT_TRUE(DoPolygonsOverlap(doubled, square({0.9f, 0}, 1)));
    EXPECT_FALSE(DoPolygonsOverlap(doubled, square({1.1f, 0}, 1)));
    EXPECT_EQ(IsPointInsidePolygonWithMargin({0.4f, 0.4f}, doubled, 0), IsPointInsidePolygon({0.4f, 0.4f}, doubled));
    // The point is 0.1 from the nearest sides, so a margin of 0.2 excludes it and 0.05 does not.
    EXPECT_FALSE(IsPointInsidePolygonWithMargin({0.4f, 0.4f}, doubled, 0.2f));
    EXPECT_TRUE(IsPointInsidePolygonWithMargin({0.4f, 0.4f}, doubled, 0.05f));

    // A vector this short becomes zero instead of being scaled up to unit length.
    EXPECT_EQ(Normalized(Vector2(1e-6f, 0)), Vector2(0, 0));
    EXPECT_EQ(LimitVector(Vector2(3, 4), 10), Vector2(3, 4));
    // The length is 5, so both parts are divided by 5. A vector already within the limit comes
    // back unchanged, and the zero vector must not be divided by its length.
    EXPECT_EQ(LimitVector(Vector2(3, 4), 1), Vector2(0.6f, 0.8f));
    EXPECT_EQ(LimitVector(Vector2(0, 0), 0), Vector2(0, 0));
}

TEST(Angles, WrapAndTurn) {
    // Full turns in either direction come out as 360 here, not 0.
    for (const auto& [angle, valid] : {std::pair{-30.f, 330.f}, {360, 360}, {-360, 360}, {725, 5}}) {
        EXPECT_EQ(ValidateAngle(angle), valid);
    }
    EXPECT_EQ(ValidateAngle180(190), -170);
    EXPECT_EQ(ValidateAngle180(360), 0);
    // The half turn is reported as 180, so -180 is not a result of this function.
    EXPECT_EQ(ValidateAngle180(-180), 180);
    // Differences take the short way round, but an exact half turn keeps its sign: -180 here and
    // 180 for the opposite order.
    EXPECT_EQ(GetAngleDifference(180, 0), -180);
    EXPECT_EQ(GetAngleDifference(350, 10), 20);
    EXPECT_EQ(GetAngleDifference(10, 350), -20);
    EXPECT_EQ(GetAngleDifference(0, 180), 180);
    // Angle gives 90 for the x axis, so its zero is not there, while Rotate by 90 takes x to y.
    // Don't combine the two as if they shared a convention.
    EXPECT_FLOAT_EQ(Angle({1, 0}), 90);
    EXPECT_TRUE(Approx(Rotate({1, 0}, 90), Vector2(0, 1)));
}

TEST(Float3, RoundsHalvesToEven) {
    EXPECT_EQ(float3(Vector3(1.23456f, 0, -2)).ToString(), "float3(1.235, 0, -2)");
    // Despite its name Truncate rounds, with halves going to the even neighbour: 2.5 to 2 but 3.5
    // to 4.
    EXPECT_EQ(float3::Truncate(2.5, 0), 2);
    EXPECT_EQ(float3::Truncate(3.5, 0), 4);
    EXPECT_EQ(float3::Truncate(-2.5, 0), -2);
    EXPECT_EQ(Vector3(float3(1.5f, 0.25f, -3)), Vector3(1.5f, 0.25f, -3));
}

TEST(Triangulation, ClipsTheFirstEar) {
    // Corner 0 is clipped first with its neighbours 3 and 1, and the remaining 1, 2, 3 form the
    // last triangle.
    EXPECT_THAT(Triangulate(square({0, 0}, 1)), testing::ElementsAre(3, 0, 1, 1, 2, 3));
    EXPECT_THAT(Triangulate(std::vector<Vector3>{{0, 0, 5}, {1, 0, 0}, {0, 1, 0}}), testing::ElementsAre(0, 1, 2));
    EXPECT_TRUE(Triangulate(Points(2)).empty());
}

TEST(Triangulation, CoversAPolygonExactlyFromAnyStartAndWinding) {
    // An L, a square with an extra corner in the middle of a side, and a U with two inward
    // corners, each with its area.
    const std::pair<Points, float> shapes[] = {
        {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {{{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 4},
        {{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 5},
    };
    // The points are copied because the loops below rotate and reverse them.
    for (auto [points, area] : shapes) {
        for (const float winding : {1, -1}) {
            for (std::size_t start = 0; start < points.size(); ++start) {
                const std::vector<int> corners = Triangulate(points);
                // Cutting n corners into triangles takes n - 2 of them, with the corner in line
                // included.
                ASSERT_EQ(corners.size(), 3 * (points.size() - 2));
                float covered = 0;
                for (std::size_t i = 0; i < corners.size(); i += 3) {
                    // The sign gives twice the signed area. Each triangle must turn the same way
                    // as the polygon, and 0 is let through for three corners in line.
                    const float doubled =
                        PointInTriangleSign(points[corners[i]], points[corners[i + 1]], points[corners[i + 2]]);
                    EXPECT_GE(doubled * winding, 0) << ToString(points);
                    covered += std::abs(doubled) / 2;
                }
                // With small whole coordinates the sums are exact, so no tolerance is needed.
                EXPECT_EQ(covered, area) << ToString(points);
                // After as many turns as there are corners the points are back in their first
                // order, ready to be reversed for the second winding.
                std::ranges::rotate(points, points.begin() + 1);
            }
            std::ranges::reverse(points);
        }
    }
}

} // namespace
} // namespace dv
