#include "engine/storage/preferences.h"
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
    EXPECT_EQ(preferences().getInt("LaunchTest.mark", 0), 7);
}

} // namespace
} // namespace dv::game
