#include "core/json/json.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/data_folder.h"
#include "game/dragging/draggable.h"
#include "game/moving_toys/moving_robot_follow.h"
#include "game/moving_toys/remote_car.h"
#include "game/saving/gameplay_saving.h"
#include "game/surfaces/surface.h"
#include "support/game/location_test.h"
#include "support/game/near.h"

namespace dv::game {
namespace {

using namespace dv::test;

class RemoteCarTest : public LocationTest {
protected:
    /// Two tables that meet at x = 4: "Table" from 2 to 4, and "Other" from 4 to 6. Their tops are at y = -1.5.
    void openWithTables() {
        open(R"({"Table": {"extends": "test/table", "position": [3, -2.5]},
                 "Other": {"extends": "test/table", "position": [5, -2.5]}})");
    }
    RemoteCarInit& car() const { return dynamic_cast<RemoteCarInit&>(object("remote_car")); }
    engine::ParticleSystem& crash(const char* side) const {
        return *sceneObject(side).component<engine::ParticleSystem>();
    }
    float halfWidth() const { return car().currentSortingData().collisionSize().x / 2; }
    /// Holds the arrow on that side until the car stands, and lets go.
    void drive(const char* side) {
        player.down(0, std::string(side));
        step(3);
        EXPECT_NE(car().currentSpeed(), 0) << side;
        ASSERT_TRUE(stepUntil([&] { return car().currentSpeed() == 0; }, 900)) << side;
    }
};

TEST_F(RemoteCarTest, HoldingAnArrowDrivesToTheEndOfTheSurfaceAndCrashesThere) {
    openWithTables();
    spawn("moving_toys/remote_car", {3.4f, 0});
    ASSERT_EQ(car().IsSnappedToSurface(), Handle<ISurface>(property<Surface>("Table")));

    const float start = car().position2D().x;
    player.down(0, std::string("Left"));
    stepSeconds(0.25f);
    EXPECT_LT(car().position2D().x, start - 0.2f) << "It drives at its speed.";
    ASSERT_TRUE(stepUntil([&] { return car().currentSpeed() == 0; }, 900));
    EXPECT_TRUE(crash("CrashLeft").isPlaying());
    EXPECT_FALSE(crash("CrashRight").isPlaying());
    const float stopped = car().position2D().x;
    EXPECT_GE(stopped - halfWidth(), 2 - 0.05f) << "Its footprint is still on the table.";
    EXPECT_LT(stopped - halfWidth(), 2 + 0.1f);

    stepSeconds(0.5f);
    EXPECT_EQ(car().position2D().x, stopped) << "Holding on after the crash does nothing.";
    player.up(0);
    step(2);

    // The other table touches this one, but the car keeps to the surface it stands on.
    drive("Right");
    EXPECT_TRUE(crash("CrashRight").isPlaying());
    EXPECT_LE(car().position2D().x + halfWidth(), 4 + 0.05f);
    EXPECT_GT(car().position2D().x + halfWidth(), 4 - 0.1f);
    EXPECT_EQ(car().IsSnappedToSurface(), Handle<ISurface>(property<Surface>("Table")));
    player.up(0);
}

TEST_F(RemoteCarTest, ItSavesOnlyWhereItIsAndStandsAfterALoad) {
    openWithTables();
    spawn("moving_toys/remote_car", {3, 0});
    const Vector2 place = car().position2D();
    const Json record = SaveDataConverter::WriteJson(*car().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 31);
    std::vector<std::string> members;
    for (const auto& member : record.members()) {
        members.push_back(member.key);
    }
    std::ranges::sort(members);
    EXPECT_EQ(members, (std::vector<std::string>{"loc", "pos", "t"}));

    player.down(0, std::string("Right"));
    step(5);
    reopen();
    EXPECT_TRUE(near(car().position2D(), place, 0.2f));
    EXPECT_EQ(car().currentSpeed(), 0);
    EXPECT_EQ(car().IsSnappedToSurface(), Handle<ISurface>(property<Surface>("Table")));
}

TEST_F(RemoteCarTest, ADraggedCarDoesNotDriveButAFrameOfNothingProbesTheRight) {
    openWithTables();
    spawn("moving_toys/remote_car", {3, 0});
    car().draggable().SetIsDragged(true, true);
    const float x = car().position2D().x;
    player.down(0, std::string("Left"));
    step(20);
    EXPECT_EQ(car().position2D().x, x);
    EXPECT_LT(car().currentSpeed(), 0) << "It goes on once it is dropped.";
    car().draggable().SetIsDragged(false, true);
    step(5);
    EXPECT_LT(car().position2D().x, x);
    player.up(0);

    EXPECT_TRUE(car().TryMoveSelf(0));
    EXPECT_FALSE(crash("CrashRight").isPlaying());
}

} // namespace
} // namespace dv::game
