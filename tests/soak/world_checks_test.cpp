// The soak's look at a location as it was left and as it is found again.

#include "soak/world_checks.h"

#include "game/black_hole/black_hole.h"
#include "game/holograms/hologram_board.h"
#include "game/saving/object_resolver.h"
#include "game/snapping/custom_snapper.h"
#include "support/game/location_test.h"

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

// A thing that moved across a restart is named with where it was and where it is found, each counted from its surface
// and in the location, where a reader finds it on the screen.
TEST(WorldChecksTest, AThingThatMovedIsToldWithItsPlaceInTheLocationBeforeAndAfter) {
    World still = falling();
    still.at(TEDDY).fallEnd = None;
    try {
        requireSameWorld(still, foundAt({6, 0.25f}));
        ADD_FAILURE() << "The teddy moved along the floor.";
    } catch (const SoakFailure& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "Teddy was at (2.00, 0.40), on the holder [] and the surface [ward-floor], in the location at (2.00, "
                  "-2.60), and is loaded at (6.00, 0.25), on the holder [] and the surface [ward-floor], in the "
                  "location at (6.00, -2.75).");
    }
}

class SwallowedWorldTest : public test::LocationTest {
protected:
    game::HologramInit& space() const { return dynamic_cast<game::HologramBoardInit&>(object("Board")).hologram(0); }
    game::BlackHoleInit& hole() const { return *space().blackHole(); }
    World looked() const { return inspect(*commonArgs().resolver, commonArgs().floorManager); }
};

// A star, planet or comet that the spiral has brought within the black hole's reach in the very frame that the location
// is left is swallowed as the location opens again, and as the black hole's own spawn it is then gone: that is no loss.
// What is still on its way in must be found again.
TEST_F(SwallowedWorldTest, WhatIsWithinTheBlackHolesReachMayBeGoneAfterALoadButNotOneStillOnItsWay) {
    open(R"({"Board": {"extends": "holograms/board", "position": [0, -2.0]}})");
    settle();
    player.tap(screen(Vector2(object("Board").sceneObject().find("SpaceSwitch")->transform().position())));
    ASSERT_TRUE(stepUntil([&] { return space().isEnabled(); }, 60));
    game::BlackHoleObjectSpawnerInit& spawner = *hole().objectSpawners()[0];
    const Handle<game::InteractableObjectBaseInit> made = spawner.SpawnRandomObject();
    ASSERT_TRUE(made);
    game::InteractableObjectBaseInit& star = *made;
    spawner.SnapOrDropObject(star);
    ASSERT_EQ(game::holderObjectOf(star), Handle<game::InteractableObjectBaseInit>(object("Board")));
    const std::string id = star.objectId().ToString();

    EXPECT_FALSE(looked().at(id).isBeingSwallowed);
    // The frame in which the spiral has brought it within reach, before the black hole has looked.
    ASSERT_TRUE(
        stepUntil([&] { return hole().Reaches(star) && !star.AreInteractionsBlockedBy(game::BlackHole::BLOCKING_KEY); },
                  20 * 60));
    const World left = looked();
    EXPECT_TRUE(left.at(id).isBeingSwallowed);

    reopen();
    stepSeconds(2);
    const World found = looked();
    ASSERT_FALSE(found.contains(id)) << "Swallowed at once, and destroyed as the black hole's own.";
    EXPECT_NO_THROW(requireSameWorld(left, found));
    World stillOnItsWay = left;
    stillOnItsWay.at(id).isBeingSwallowed = false;
    EXPECT_THROW(requireSameWorld(stillOnItsWay, found), SoakFailure);
}

} // namespace
} // namespace dv::soak
