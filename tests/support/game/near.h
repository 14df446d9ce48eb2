/*
 * Compares two points within a tolerance, and on failure gives a message that shows both, for use
 * in `EXPECT_TRUE`.
 */
#pragma once

#include <gtest/gtest.h>

namespace dv::test {

/// `EXPECT_TRUE(near(item.position2D(), {1, 2}))`
inline testing::AssertionResult near(Vector2 actual, Vector2 expected, float tolerance = 0.001f) {
    if (Approx(actual, expected, tolerance)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << ToString(actual) << " is not " << ToString(expected);
}

} // namespace dv::test
