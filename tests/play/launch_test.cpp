/*
 * Runs the game through a quit and a relaunch on the same stored data, and checks the counters
 * that time the scene changes on the way to a place.
 */
#include "engine/storage/preferences.h"
#include "game/saving/profiler_counters.h"
#include "support/game/play_test.h"

namespace dv::game {
namespace {

using LaunchTest = test::PlayTest;

TEST_F(LaunchTest, StartsCleanlyQuitsAndStartsAgainOnTheSameData) {
    play("wait 120 \n pause \n resume");
    preferences().setInt("LaunchTest.mark", 7);
    play("quit");

    restart();
    play("wait 120");
    // The fallback is 0, so a 7 can only come from what was stored before the restart.
    EXPECT_EQ(preferences().getInt("LaunchTest.mark", 0), 7);
}

TEST_F(LaunchTest, EachSceneLoadedAndUnloadedOnTheWayToAPlaceIsTimed) {
    showMap();
    visit("GardenLawn");
    namespace Counters = ProfilerCounterValues;
    // The menu's scene and the garden's are loaded, and the menu's is unloaded.
    EXPECT_EQ(Counters::Read(Counters::sceneLoad).ends, 2);
    EXPECT_EQ(Counters::Read(Counters::sceneUnload).ends, 1);
    // Each phase must have ended at least once and not be left running; the exact counts are
    // checked only for the scenes.
    for (const ProfilerCounter& phase :
         {Counters::sceneLoad, Counters::sceneUnload, Counters::spawnDynamics, Counters::gameControllerInit}) {
        SCOPED_TRACE(phase.name);
        EXPECT_FALSE(Counters::Read(phase).isRunning);
        EXPECT_GE(Counters::Read(phase).ends, 1);
    }
}

} // namespace
} // namespace dv::game
