/*
 * Plays the remote car and the moving robot in small scenes written as JSON, and checks how they
 * drive, crash, switch functions, save and load. Each fixture opens tables with known edges, and
 * its helpers look the object up by name on each call, so a test can go on using them after a
 * reopen. The scene tests press fingers, place the camera or call the object directly, step frames
 * until a condition holds or a frame limit runs out, and compare the result with table edges and
 * waypoints. Two tests need no scene: they call the target rounding and the icon validation alone.
 */
#include "core/json/json.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/data_folder.h"
#include "game/culling/object_culling_manager.h"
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
        // A table is 2 wide around its position, so x = 3 gives the edges 2 and 4 that the driving
        // test compares with.
        open(R"({"Table": {"extends": "test/table", "position": [3, -2.5]},
                 "Other": {"extends": "test/table", "position": [5, -2.5]}})");
    }
    RemoteCarInit& car() const { return dynamic_cast<RemoteCarInit&>(object("remote_car")); }
    engine::ParticleSystem& crash(const char* side) const {
        return *sceneObject(side).component<engine::ParticleSystem>();
    }
    // The car's position minus or plus this is its left or right edge. The tests hold these edges,
    // not the centre, against the ends of the table.
    float halfWidth() const { return car().currentSortingData().collisionSize().x / 2; }
    /// Holds the arrow on that side until the car stands, and lets go.
    void drive(const char* side) {
        // Finger 0 is still down when this returns, so the caller lifts it with player.up(0).
        player.down(0, std::string(side));
        // A standing car already has speed 0, so it has to be moving before the wait below;
        // otherwise that wait would end at once and prove nothing.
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
    // More than 0.2 in 0.25 s means an average above 0.8 units a second.
    EXPECT_LT(car().position2D().x, start - 0.2f) << "It drives at its speed.";
    ASSERT_TRUE(stepUntil([&] { return car().currentSpeed() == 0; }, 900));
    EXPECT_TRUE(crash("CrashLeft").isPlaying());
    EXPECT_FALSE(crash("CrashRight").isPlaying());
    const float stopped = car().position2D().x;
    // Together the two checks let the left edge stop only between 1.95 and 2.1, around the table's
    // end at 2.
    EXPECT_GE(stopped - halfWidth(), 2 - 0.05f) << "Its footprint is still on the table.";
    EXPECT_LT(stopped - halfWidth(), 2 + 0.1f);

    stepSeconds(0.5f);
    EXPECT_EQ(car().position2D().x, stopped) << "Holding on after the crash does nothing.";
    player.up(0);
    step(2);

    // The other table touches this one, but the car keeps to the surface it stands on.
    drive("Right");
    EXPECT_TRUE(crash("CrashRight").isPlaying());
    // The right edge has to stop between 3.9 and 4.05. A car that crossed over to "Other" would
    // not run out of table until x = 6.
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
    // Sorted, the keys compare equal whatever order they were written in, while an added or
    // dropped field still fails the test.
    std::ranges::sort(members);
    EXPECT_EQ(members, (std::vector<std::string>{"loc", "pos", "t"}));

    // The car is under way when the location is reopened, yet it must come back standing. The
    // place was taken before these five frames of driving, which is why the comparison below
    // allows 0.2.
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
    // The arrow still gives the car a speed, negative for left, but the drag holds it in place.
    // The position is compared exactly because not even a small move is allowed.
    player.down(0, std::string("Left"));
    step(20);
    EXPECT_EQ(car().position2D().x, x);
    EXPECT_LT(car().currentSpeed(), 0) << "It goes on once it is dropped.";
    // Finger 0 has been down all along, so ending the drag is all it takes for the car to move.
    car().draggable().SetIsDragged(false, true);
    step(5);
    EXPECT_LT(car().position2D().x, x);
    player.up(0);

    // A move of zero has to succeed and set off no crash. The car is near the middle of its table
    // here, so there is room on its right.
    EXPECT_TRUE(car().TryMoveSelf(0));
    EXPECT_FALSE(crash("CrashRight").isPlaying());
}

class MovingRobotTest : public LocationTest {
protected:
    using Follow = MovingRobot::Follow;

    /// Two tables meet at x = 0, "West" from -2 to 0 and "East" from 0 to 2, each with a path along its top. The robot
    /// rests on West, beside its duster "Tool".
    void openWithRobot(const std::string& robotMembers = "") {
        // The text is joined from pieces: robotMembers must begin with a comma if it is not empty,
        // since it follows the position directly. Child positions add to the table's, so West's
        // path runs from x = -1.9 to 0 and East's from 0 to 1.9, both at y = -2.5 + 1.1 = -1.4.
        // Only functions 1 and 2 are set here.
        open(R"({"West": {"extends": "test/table", "position": [-1, -2.5], "children": {
                     "Start": {"position": [-0.9, 1.1]}, "End": {"position": [1, 1.1]}}},
                 "East": {"extends": "test/table", "position": [1, -2.5], "children": {
                     "Start": {"position": [-1, 1.1]}, "End": {"position": [0.9, 1.1]}}},
                 "Tool": {"extends": "moving_toys/duster", "position": [-3, -2.5]},
                 "Robot": {"extends": "moving_toys/robot", "position": [-1.4, -1.4]
                     )" +
             robotMembers + R"(, "InteractableObjectHolder": {)" + robotHolderMembers +
             R"("overrideSurfaceToSnapTo": "../West/Top",
                     "interactableObject": {"MovingRobot": {"functions": {
                     "1": {"Follow": {"paths": [
                         ["../West/Top", {"path": ["../West/End", "../West/Start"], "nextSegment": "../East/Top"}],
                         ["../East/Top", {"path": ["../East/Start", "../East/End"], "previousSegment": "../West/Top"}]
                     ]}},
                     "2": {"Cleaning": {"disableObject": "../Tool"}}}}}}}})");
        settle();
    }
    /// Fields of its holder put before the scene's own, each followed by a comma.
    std::string robotHolderMembers;
    MovingRobotInit& robot() const { return dynamic_cast<MovingRobotInit&>(object("Robot")); }
    engine::SceneObject& part(std::string_view name) const { return *robot().sceneObject().find(name); }
    Follow& follow() const { return *robot().HasFunction<Follow>(); }
    // Turns the ring one place at a time and runs each switch to its end, without the arrows. To
    // the right, going from 0 to 2 passes through 1, so Follow is entered and left on the way; to
    // the left it is a single switch. An index outside the ring would never be reached and the
    // loop would not end.
    void switchTo(int index, bool isToTheLeft = false) {
        while (robot().currentFunctionIndex() != index) {
            finish(robot().MoveFunctions(CommonArgs(commonArgs()), isToTheLeft));
        }
    }
    // True only when both the tool's interactions and its dragging are blocked under the robot's
    // key.
    bool toolIsBlocked() const {
        return object("Tool").AreInteractionsBlockedBy(MovingRobot::MovingRobotFunction::BLOCK_KEY) &&
               object("Tool").GetProperty<IDraggable>()->IsDraggingBlockedBy(
                   MovingRobot::MovingRobotFunction::BLOCK_KEY);
    }
};

TEST_F(MovingRobotTest, TheArrowsTurnTheRingOneSwitchAtATime) {
    openWithRobot();
    EXPECT_EQ(robot().currentFunctionIndex(), 0);
    EXPECT_TRUE(part("Picture").component<engine::SpriteRenderer>()->isEnabled());

    player.tap(std::string("ArrowLeft"));
    ASSERT_TRUE(stepUntil([&] { return robot().currentFunctionIndex() == 2; }, 200))
        << "Left of the first is the last.";
    // Lets the first switch come to rest, so that the frames counted below belong to the right
    // taps alone.
    step(60);

    // Two quick taps on the right arrow: the second waits for the first, and each for its icon's slide.
    player.tap(std::string("ArrowRight"));
    player.tap(std::string("ArrowRight"));
    const int tapped = clocks().frame();
    ASSERT_TRUE(stepUntil([&] { return robot().currentFunctionIndex() == 0; }, 200));
    const int first = clocks().frame();
    ASSERT_TRUE(stepUntil([&] { return robot().currentFunctionIndex() == 1; }, 200));
    const int second = clocks().frame();
    EXPECT_GE(first - tapped, 40) << "The icon slides for 0.75 s first.";
    // Counted from the first switch, not from the taps: if both slides ran at once, this gap would
    // be close to 0.
    EXPECT_GE(second - first, 40);
    EXPECT_EQ(
        robot().currentFunction().getSprite(),
        robot().sceneObject().find("Picture/Window/Icons/Current")->component<engine::SpriteRenderer>()->sprite());
}

TEST_F(MovingRobotTest, LeavingAFunctionDropsAndBlocksItsTool) {
    openWithRobot();
    EXPECT_FALSE(toolIsBlocked()) << "Only the function that was left blocks its tool.";
    switchTo(2);
    EXPECT_FALSE(toolIsBlocked());
    // A finger holds the duster up when the robot stops cleaning: the duster drops from the finger.
    player.down(1, std::string("Tool"));
    step(15);
    player.move(1, screen({-3, 0.5f}));
    step(5);
    player.move(1, screen({-3, 1}));
    ASSERT_TRUE(object("Tool").GetProperty<IDraggable>()->IsDragged());
    // Finger 1 stays down through the switch and is lifted only after the fall, so it is the
    // switch that ends the drag.
    switchTo(0);
    EXPECT_TRUE(toolIsBlocked());
    EXPECT_FALSE(object("Tool").GetProperty<IDraggable>()->IsDragged());
    EXPECT_TRUE(stepUntil([&] { return object("Tool").position2D().y < -1.5f; }, 300)) << "It fell to the ground.";
    player.up(1);
    // One step to the left of 0 is 2, so the robot takes up cleaning again without passing through
    // Follow.
    switchTo(2, true);
    EXPECT_FALSE(toolIsBlocked());
}

TEST_F(MovingRobotTest, ItSavesItsFunctionAndTakesTheFirstForOneThatIsNotThere) {
    openWithRobot();
    switchTo(2);
    const Json record = SaveDataConverter::WriteJson(*robot().CreateSaveData());
    EXPECT_EQ(record.at("t").asInt(), 30);
    EXPECT_EQ(record.at("f").asInt(), 2);
    reopen();
    EXPECT_EQ(robot().currentFunctionIndex(), 2);
    EXPECT_EQ(&robot().currentFunction(), robot().HasFunction<MovingRobot::Cleaning>().get());
    close();

    // Each pair is the text put in place of the saved function and the index expected after
    // loading. A missing field, 7 and -1 all give 0, while 1 is kept, so the fallback does not
    // swallow valid values.
    for (const auto& [written, expected] :
         std::vector<std::pair<std::string, int>>{{"", 0}, {R"(,"f":7)", 0}, {R"(,"f":-1)", 0}, {R"(,"f":1)", 1}}) {
        std::string saved = savedText();
        const std::size_t at = saved.find(R"("f":2)");
        ASSERT_NE(at, std::string::npos) << saved;
        // The match is five characters long. Starting one earlier and replacing six takes the
        // comma before it too, so an empty replacement leaves valid JSON.
        saved.replace(at - 1, 6, written);
        dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), saved);
        open();
        EXPECT_EQ(robot().currentFunctionIndex(), expected) << written;
        // Puts function 2 back before closing, so that the next round finds the same text to
        // replace.
        switchTo(2);
        close();
    }
    // Only 7 and -1 are reported. A save without the field takes the first function silently.
    EXPECT_EQ(log.take("is not one of its 3"), 2);
}

TEST_F(MovingRobotTest, TheTargetIsTheCameraCutToAnEvenNumber) {
    // The cut goes towards zero on both sides: -7.9 gives -6, not -8, and whatever lies between -2
    // and 2 gives 0.
    for (const auto& [camera, target] :
         std::vector<std::pair<float, float>>{{7.9f, 6}, {-7.9f, -6}, {5.99f, 4}, {-1.5f, 0}, {2, 2}, {0.4f, 0}}) {
        EXPECT_EQ(Follow::TargetX(camera), target) << camera;
    }
}

TEST_F(MovingRobotTest, FollowingDrivesAlongThePathsAndOnToTheNextSurface) {
    openWithRobot();
    lookAt(0);
    switchTo(1);
    ASSERT_EQ(robot().IsSnappedToSurface(), Handle<ISurface>(property<Surface>("West")));
    EXPECT_TRUE(follow().isFollowing());
    EXPECT_EQ(follow().moveDirection(), Follow::MoveDirection::Stationary) << "It is within 2 of x = 0.";

    // A camera at 5 gives the target 4, which is beyond both tables, so the robot has to leave
    // West and cross East.
    lookAt(5);
    ASSERT_TRUE(
        stepUntil([&] { return robot().IsSnappedToSurface() == Handle<ISurface>(property<Surface>("East")); }, 300))
        << "It changes over at the end of the path.";
    step(3);
    EXPECT_EQ(follow().moveDirection(), Follow::MoveDirection::Right);
    ASSERT_TRUE(stepUntil([&] { return follow().movePosition().x > 1.85f; }, 300));
    // East's path ends at 1 + 0.9 = 1.9 and names no next segment, so the target 4 stays out of
    // reach. The extra frames show that the robot holds there and does not run on.
    step(60);
    EXPECT_TRUE(near(follow().movePosition(), {1.91f, -1.4f}, 0.02f)) << "It waits just past the last waypoint.";

    // Picked up, it stops; let go on the path, it goes on, here back to the left.
    robot().draggable().SetIsDragged(true, true);
    step(2);
    EXPECT_FALSE(follow().isFollowing());
    EXPECT_EQ(follow().moveDirection(), Follow::MoveDirection::Stationary);
    robot().draggable().SetIsDragged(false, true);
    lookAt(-4);
    step(2);
    EXPECT_TRUE(follow().isFollowing());
    ASSERT_TRUE(stepUntil([&] { return follow().movePosition().x < 1.95f; }, 120));
    EXPECT_EQ(follow().moveDirection(), Follow::MoveDirection::Left);

    switchTo(2);
    EXPECT_FALSE(follow().isFollowing());
}

TEST_F(MovingRobotTest, ARobotOffItsPathGoesBackToItFirst) {
    openWithRobot();
    lookAt(5);
    // The robot hangs above West's path at x = -1.5, between its ends, so the nearest point is
    // straight below. The camera is already to the right, which would show as a sideways move if
    // the robot skipped the way back.
    robot().transform().setPosition({-1.5f, 0.5f, robot().position3D().z});
    switchTo(1);
    step(1);
    const Vector2 start = follow().movePosition();
    step(10);
    const Vector2 moved = follow().movePosition() - start;
    EXPECT_LT(moved.y, 0) << "Straight down to the path, not along it.";
    EXPECT_NEAR(moved.x, 0, 0.02f);
}

// The robot goes after the view, so the view leaving it behind must not switch it off: switched off, it would neither
// drive nor be found again until the view came back by itself.
TEST_F(MovingRobotTest, TheViewFarAwayLeavesTheRobotOnAndFollowing) {
    // Even where its holder would let it be culled.
    robotHolderMembers = R"("cullObject": true, )";
    openWithRobot();
    lookAt(0);
    switchTo(1);
    ASSERT_TRUE(follow().isFollowing());
    EXPECT_FALSE(commonArgs().cullingManager().ContainsObject(robot())) << "It is never culled.";

    lookAt(80);
    // Updates the culling manager by hand, so the check does not depend on when it would next look
    // at the robot.
    commonArgs().cullingManager().UpdateObject(robot(), false, false);
    step(30);
    EXPECT_TRUE(robot().sceneObject().isActiveSelf());
    EXPECT_TRUE(follow().isFollowing());
    EXPECT_EQ(follow().moveDirection(), Follow::MoveDirection::Right) << "It sets off after the view.";
}

TEST_F(MovingRobotTest, ItStandsWhereItWasLeftUntilTheCameraIsPlacedAfterALoad) {
    // Until the save is loaded, the camera is where the scene has it, far to the right of where the location puts it.
    locationMembers = R"("children": {"Camera": {"position": [8, 0, -10]}})";
    openWithRobot();
    lookAt(0);
    switchTo(1);
    step(30);
    ASSERT_TRUE(follow().isFollowing());
    ASSERT_EQ(follow().moveDirection(), Follow::MoveDirection::Stationary) << "It is within 2 of x = 0.";
    const Vector2 left = follow().movePosition();

    reopen();
    // Checked before any further step, to catch driving during the load itself: the scene's camera
    // at x = 8 gives the target 8, far to the right of the robot.
    EXPECT_TRUE(near(follow().movePosition(), left)) << "It does not drive after the camera of a location that loads.";
    EXPECT_TRUE(follow().isFollowing());
    step(30);
    EXPECT_TRUE(near(follow().movePosition(), left)) << "Nor once the camera is placed within 2 of it.";
}

TEST_F(MovingRobotTest, TheIconsMustSlideWithTheirRoot) {
    MovingRobot::IconChanger icons;
    auto& current = AppTest::spawn<engine::SpriteRenderer>();
    auto& second = AppTest::spawn<engine::SpriteRenderer>();
    icons._currentFunction = current;
    icons._secondFunction = second;
    icons._movingRoot = AppTest::spawn<engine::SpriteRenderer>().transform();
    const ValidationErrors errors = icons.Validate();
    // Both renderers are outside the root, yet they are reported together as one error.
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0].error, "Sprite renderers for Moving Robot icon changer should be children of moving root");
    EXPECT_EQ(errors[0].category, ErrorCategory::TodoForRelease_MightCauseVisualBugs);

    current.transform().setParent(icons._movingRoot.get());
    second.transform().setParent(icons._movingRoot.get());
    EXPECT_TRUE(icons.Validate().empty());
}

} // namespace
} // namespace dv::game
