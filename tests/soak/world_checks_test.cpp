// The soak's look at a location as it was left and as it is found again.

#include "soak/world_checks.h"

namespace dv::soak {
namespace {

constexpr auto TEDDY = "teddy";

/// A teddy on a long floor, falling towards 6 along it from where it is at 2, a little above the floor's line.
World falling() {
    return {{TEDDY,
             {.name = "Teddy",
              .surface = "ward-floor",
              .position = {2, 0.4f},
              .world = {2, -2.6f},
              .floor = 1,
              .fallEnd = Vector2(6, 0)}}};
}

World foundAt(Vector2 position, const std::string& surface = "ward-floor") {
    World world = falling();
    Whereabouts& teddy = world.at(TEDDY);
    teddy.surface = surface;
    teddy.position = position;
    teddy.world = position + Vector2(0, -3);
    teddy.fallEnd = None;
    return world;
}

// What was falling onto a surface may be found on it where the fall was to end, or below where it was, but nowhere
// else along it, nor on another surface.
TEST(WorldChecksTest, WhatWasFallingIsFoundOnItsSurfaceWhereItsFallEndedOrBelowWhereItWas) {
    struct Case {
        Vector2 found;
        std::string surface;
        bool isAccepted;
    };
    for (const Case& each :
         {Case{{6, 0}, "ward-floor", true}, Case{{5.4f, 0.3f}, "ward-floor", true}, Case{{2, 0}, "ward-floor", true},
          Case{{2, 0.4f}, "ward-floor", true}, Case{{10, 0}, "ward-floor", false}, Case{{-1, 0}, "ward-floor", false},
          Case{{3, 0}, "ward-floor", false}, Case{{6, 0}, "bed", false}}) {
        SCOPED_TRACE(format("on {} at {}", each.surface, each.found));
        if (each.isAccepted) {
            EXPECT_NO_THROW(requireSameWorld(falling(), foundAt(each.found, each.surface)));
        } else {
            EXPECT_THROW(requireSameWorld(falling(), foundAt(each.found, each.surface)), SoakFailure);
        }
    }
    // Not falling, it must be found where it lay.
    World still = falling();
    still.at(TEDDY).fallEnd = None;
    EXPECT_THROW(requireSameWorld(still, foundAt({6, 0})), SoakFailure);
    EXPECT_NO_THROW(requireSameWorld(still, foundAt({2, 0.4f})));
}

} // namespace
} // namespace dv::soak
