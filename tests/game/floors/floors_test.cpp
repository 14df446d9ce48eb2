// Changing floors, the lift, and the camera that goes with them.

#include "engine/assets/content_validator.h"
#include "engine/render/camera.h"
#include "game/camera/camera_controller.h"
#include "game/camera/move_camera.h"
#include "game/clickables/toggle_clickable.h"
#include "game/floors/elevator.h"
#include "game/floors/floor_manager.h"
#include "game/surfaces/surface_interface.h"
#include "support/game/location_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives a test location frame by frame and checks how the floor manager, the lift and the camera
// controller work together. A floor change gets the camera's work as two callbacks, one for the
// delay and one for the move to the next floor, so view, cabin and shown floors are measured in
// the middle of a ride as well as after it. Each test opens a location first, as the helpers read
// its live objects. Later tests pull and release a simulated finger to check glide, borders and
// spring back, and the last one runs the content validator over small templates.
class FloorsTest : public test::LocationTest {
protected:
    /// Three floors and a lift. Without stops, the cabin goes to each floor's left camera position.
    void openTower(bool isTopOpen = true) {
        // The text goes through `format`, so literal braces are doubled and the lone pair at
        // `isFloorEnabled` takes `isTopOpen`. Only the roof can be closed this way.
        locationMembers = format(R"("children": {{"House": {{
            "FloorManager": {{"floors": ["Lower", "Upper", "Roof"], "maybeElevator": {{"Elevator": {{
                "elevator": "Cabin", "surface": "Cabin", "doorOpen": {{"ToggleClickable": {{}}}}}}}}}},
            "children": {{
                "Roof": {{"extends": "test/floor", "position": [0, 14.4], "Floor": {{"isFloorEnabled": {}}},
                    "children": {{"Room": {{"InteractableObjectHolder": {{"sceneObjectId": "RoofRoom"}}}},
                                  "Room/Ground": {{"InteractableObjectHolder": {{"sceneObjectId": "RoofGround"}}}}}}}},
                "Cabin": {{"layer": 8, "BoxCollider": {{"size": [2, 0.2]}}, "SurfaceForwarder": {{}},
                    "InteractableObjectHolder": {{"cullObject": false, "doNotSort": true,
                        "interactableObject": {{"properties": {{"Surface": {{"cachedCollider": "."}}}}}}}}}}}}}}}})",
                                 isTopOpen);
        open();
        // Half a second passes before a test begins, so that it starts from a lift at rest with
        // its door open.
        stepSeconds(0.5f);
    }

    FloorManagerInit& floors() const { return *commonArgs().floorManager; }
    CameraControllerInit& camera() const { return commonArgs().cameraController(); }
    Vector3 view() const { return camera().transform().position(); }
    // Dereferences the optional lift without a check, so it is only for tests whose location sets
    // up `maybeElevator`.
    Elevator& lift() const { return *floors().elevatorOptRx.value(); }
    bool isCabinOpen() const { return lift().doorOpen().isOn(); }

    // Asks for a floor with the real camera as both callbacks. The task gives true when the floor
    // was reached and false when there was nothing to change or the way was barred. Calls made
    // during a ride wait their turn.
    Task<bool> goTo(int floor) const {
        // The lambdas copy this handle, because the change runs on for many frames after this
        // function has returned and a reference to the local would dangle.
        const Handle<CameraControllerInit> camera = this->camera();
        return floors().ChangeCurrentFloor(
            floor, [camera] { return camera->DelayCameraMovement(); },
            [camera](FloorInit& next) { return camera->SwitchFloor(next, false); });
    }

    // Indices of the floors whose scene objects are active, in the manager's own order, so
    // `ElementsAre` can compare them without sorting.
    std::vector<int> shownFloors() const {
        std::vector<int> shown;
        for (const Owned<FloorInit>& floor : floors().floors()) {
            if (floor->backing().sceneObject().isActiveSelf()) {
                shown.push_back(floor->thisFloorIdx);
            }
        }
        return shown;
    }

    /// Pulls the view by that much in each frame, and leaves the finger down.
    void pull(float unitsPerFrame, int frames) {
        // Each call starts again from the same point. A hundred pixels make one unit, and the
        // finger goes against the view: `pull(0.1f, 8)` moves it 10 pixels left per frame, from
        // 640 to 560, and the view goes right.
        Vector2 finger(640, 300);
        player.down(0, finger);
        for (int frame = 0; frame < frames; ++frame) {
            finger.x -= unitsPerFrame * 100;
            player.move(0, finger);
        }
    }

    /// How far the view moves in the next frames.
    float driftOver(int frames) {
        // The result is signed, negative when the view goes left.
        const float before = view().x;
        step(frames);
        return view().x - before;
    }
};

TEST_F(FloorsTest, TwoFloorsUpIsOneDelayTwoMovesAndAPause) {
    openTower();
    // The view is on floor 0 already, so there is nothing to change and the answer is false.
    EXPECT_FALSE(finish(goTo(0)));

    const Task<bool> change = goTo(2);
    stepSeconds(0.45f);
    // Still within the delay: the view has not moved, yet the floor above is already shown so that
    // it is there when the ride starts.
    EXPECT_EQ(view().y, 0);
    EXPECT_THAT(shownFloors(), ElementsAre(0, 1));
    stepSeconds(1.05f);
    EXPECT_NEAR(view().y, FLOOR_HEIGHT / 2, 0.4f);
    stepSeconds(1.2f);
    // The second leg has begun. Only the two floors that the view passes between are shown, so the
    // lowest one has gone.
    EXPECT_THAT(shownFloors(), ElementsAre(1, 2));
    stepSeconds(2.1f);
    EXPECT_FLOAT_EQ(view().y, 2 * FLOOR_HEIGHT);
    // The view has arrived but the change has not ended: the floor it came from stays on until the
    // closing pause is over.
    EXPECT_THAT(shownFloors(), ElementsAre(1, 2));

    const Task<bool> next = goTo(1);
    // The new request has to wait for that pause, so the current floor is still the roof.
    EXPECT_EQ(floors().currentFloorIndex().value(), 2);
    EXPECT_TRUE(finish(change, 25));
    EXPECT_TRUE(finish(next));
    EXPECT_THAT(shownFloors(), ElementsAre(1));
    // A height exactly halfway between two floors counts as the lower one.
    EXPECT_EQ(floors().GetFloorByPosition(FLOOR_HEIGHT / 2).thisFloorIdx, 0);
}

TEST_F(FloorsTest, TheCabinTravelsAtItsSpeedAndOpensOnlyAtTheTarget) {
    openTower();
    EXPECT_TRUE(isCabinOpen());

    goTo(2).forget();
    stepSeconds(0.6f);
    // Measured from a point after the delay, so that the 30 frames hold nothing but travel. They
    // are half a second, which makes 3.5 units a speed of 7 per second.
    const float from = lift().position().y;
    step(30);
    EXPECT_NEAR(lift().position().y - from, 3.5f, 0.01f);
    // Waits for the first opening. Had the door opened on the way past the middle floor, the
    // height checked next would be one floor short.
    ASSERT_TRUE(stepUntil([&] { return isCabinOpen(); }));
    EXPECT_NEAR(lift().position().y, 2 * FLOOR_HEIGHT, 0.001f);
}

// A floor is handed another stop when a door that the lift can stop at is put on its wall, and given back its own
// when that door goes: a cabin that stood at the stop it had goes to the new one at once, and one moved off it stays.
TEST_F(FloorsTest, ACabinAtItsFloorsStopGoesToTheStopThatTheFloorIsHandedNext) {
    // The upper floor's second stop lies on the lower floor's line, as a door on the lower floor's wall would.
    locationMembers = R"("children": {"House": {
        "FloorManager": {"floors": ["Lower", "Upper"], "maybeElevator": {"Elevator": {
            "elevator": "Cabin", "surface": "Cabin", "doorOpen": {"ToggleClickable": {}}}}},
        "children": {
            "Lower": {"Floor": {"maybeElevatorData": {"ElevatorData": {"transform": "Stop", "animation": {"right": "Stop"}}}},
                      "children": {"Stop": {"position": [-3, -1.8], "FlowTweenManagerV2": {"timeline": []}}}},
            "Upper": {"Floor": {"maybeElevatorData": {"ElevatorData": {"transform": "Door", "animation": {"right": "Door"}}}},
                      "children": {"Door": {"position": [4, -9], "FlowTweenManagerV2": {"timeline": []}}}},
            "Cabin": {"layer": 8, "BoxCollider": {"size": [2, 0.2]}, "SurfaceForwarder": {},
                "InteractableObjectHolder": {"cullObject": false, "doNotSort": true,
                    "interactableObject": {"properties": {"Surface": {"cachedCollider": "."}}}}}}}})";
    // The stops are local to their floors: the upper floor lies 7.2 up, so its stop at -9 ends up
    // at -1.8, level with the lower floor's stop.
    open();
    stepSeconds(0.5f);
    FloorInit& lower = *floors().floors().at(0);
    const Handle<FloorElevatorData> own = lower.elevatorDataRx.value();
    const Handle<FloorElevatorData> door = floors().floors().at(1)->elevatorDataRx.value();
    ASSERT_TRUE(own && door);
    EXPECT_LT(glm::distance(lift().position(), Vector2(-3, -1.8f)), 0.001f);

    lower.elevatorDataRx.setValue(door);
    step(2);
    EXPECT_LT(glm::distance(lift().position(), Vector2(4, -1.8f)), 0.001f);
    lower.elevatorDataRx.setValue(own);
    step(2);
    EXPECT_LT(glm::distance(lift().position(), Vector2(-3, -1.8f)), 0.001f)
        << "back at the floor's own stop once the door has gone";

    // Three units from the floor's own stop at -3, so the cabin no longer counts as standing there
    // when the stop is exchanged.
    lift().setPosition({0, -1.8f});
    lower.elevatorDataRx.setValue(door);
    step(2);
    EXPECT_LT(glm::distance(lift().position(), Vector2(0, -1.8f)), 0.001f)
        << "moved off its stop, it stays where it was put";
}

TEST_F(FloorsTest, WhatIsLetGoOverTheTravellingCabinLandsOnTheFloorThatTheViewGoesToUnwarned) {
    openTower();
    InteractableObjectBaseInit& toy = spawn("test/toy", {2, GROUND_Y});
    goTo(1).forget();
    // The cabin's floor takes nothing while it travels, and the lower floor's ground below it is no longer the
    // current floor's.
    ASSERT_TRUE(stepUntil([&] { return lift().position().y > 1 && floors().currentFloorIndex().value() == 1; }));
    const Vector2 cabin = lift().position();
    // By height alone this point belongs to the lower floor, so a landing on the upper one shows
    // that the current floor decides.
    ASSERT_LT(cabin.y, FLOOR_HEIGHT / 2);
    // The toy has to leave its surface before it is moved, and falls only once it is in place,
    // just above the cabin's floor.
    toy.TrySurfaceUnsnap();
    toy.getTransform().SetPosition2D(cabin + Vector2(0, 0.3f));
    toy.TryFalling({.immediately = true, .isUserAction = true});
    step();
    EXPECT_EQ(log.take("Failed to find valid hit"), 0);
    ASSERT_TRUE(toy.IsSnappedToSurface());
    EXPECT_EQ(toy.IsSnappedToSurface()->GetInit().name(), "Ground");
    // Both floors have a surface of that name, so the height is what tells them apart.
    EXPECT_GT(toy.position2D().y, FLOOR_HEIGHT / 2) << "on the upper floor's ground";
    EXPECT_NEAR(toy.position2D().x, cabin.x, 1) << "beside where it was let go";
}

TEST_F(FloorsTest, AChangeEndsBeforeAFloorThatIsClosedOrMissingAndTheCabinOpensThere) {
    openTower(false);
    // Clamped to 0, which is where the view already is, so nothing moves but an error is logged.
    EXPECT_FALSE(finish(goTo(-1)));
    // The ride gets as far as floor 1 and ends there, as the roof is closed. The answer is false
    // although the view has moved.
    EXPECT_FALSE(finish(goTo(2)));
    EXPECT_THAT(log.takeErrors(), ElementsAre("target floor is not existing! newFloorIndex=-1, clampedFloor=0, total=3",
                                              "target floor is not enabled: 2"));
    EXPECT_THAT(shownFloors(), ElementsAre(1));
    stepSeconds(0.5f);
    EXPECT_TRUE(isCabinOpen());
}

TEST_F(FloorsTest, AChangeThatFailsLetsTheNextThroughAndLeavingEndsThoseThatWait) {
    openTower();
    // The move callback throws, which has to reach whoever awaits the change and also free the
    // queue for the next one.
    const Task<bool> failing = floors().ChangeCurrentFloor(
        1, [] { return Task<>(); }, [](FloorInit&) -> Task<> { throw std::runtime_error("stuck"); });
    EXPECT_THROW(finish(failing), std::runtime_error);
    EXPECT_FALSE(floors().isChangingFloor());

    const Task<bool> running = goTo(2);
    const Task<bool> waiting = goTo(0);
    stepSeconds(0.8f);
    // One change is under way and the other still queued. Closing has to end both, or their
    // awaiters would hang.
    close();
    EXPECT_TRUE(running.isDone() && waiting.isDone());
    // Frames go on after the close, so that anything left of the rides would run now.
    stepSeconds(3);
}

// A timer's button asks for the ground floor while the view rides up, behind a ride down that takes it there first,
// and the child asks for the first floor again at once: the view was where the button asked when its turn came, so no
// change failed, and it ends where the child asked last.
TEST_F(FloorsTest, AViewAskedForTheFloorThatItHasReachedWhenItsTurnComesIsNoFailureWhenALaterRideTakesItOn) {
    openTower();
    // The four requests are served in the order they are made, so the button's turn comes when the
    // ride down has already brought the view to floor 0.
    const Task<bool> up = goTo(1);
    const Task<bool> down = goTo(0);
    const Task<> button = MoveCameraToPosition(3, 0, commonArgs(), false);
    const Task<bool> upAgain = goTo(1);
    EXPECT_TRUE(finish(up));
    EXPECT_TRUE(finish(down));
    finish(button);
    EXPECT_TRUE(finish(upAgain));
    EXPECT_THAT(log.takeErrors(), IsEmpty());
    EXPECT_EQ(floors().currentFloorIndex().value(), 1);
    EXPECT_THAT(shownFloors(), ElementsAre(1));
}

TEST_F(FloorsTest, AFlingLosesATwentiethEachFrameAndARestingFingerGivesNone) {
    open();
    pull(0.1f, 8);
    player.up(0);
    const float first = driftOver(1);
    EXPECT_NEAR(first, 0.1f, 0.02f);
    EXPECT_NEAR(driftOver(1) / first, 0.95f, 0.001f);
    step(35);
    // Frame 38 of the glide still moves about 0.1 * 0.95^37 = 0.015.
    EXPECT_GT(driftOver(1), 0.01f);
    step(12);
    // By decay alone this frame would still move nearly 0.008. It moves nothing, so a slow glide
    // is cut off instead of creeping on.
    EXPECT_EQ(driftOver(1), 0);

    pull(-0.1f, 8);
    // The finger stays down without moving, which uses up the speed of the pull before the
    // release.
    step(8);
    player.up(0);
    EXPECT_EQ(driftOver(5), 0);
}

TEST_F(FloorsTest, AFastFlingComesToRestOnTheBorderThatItReaches) {
    open();
    for (const float side : {1.f, -1.f}) {
        lookAt(0);
        // The pull covers 3 units and a glide from 0.5 per frame could add nearly 10 more, so the
        // border at 7.6 is sure to be reached.
        pull(side * 0.5f, 6);
        player.up(0);
        step(60);
        EXPECT_NEAR(view().x, side * 7.6f, 0.001f) << side;
        EXPECT_EQ(driftOver(30), 0) << side;
    }
}

TEST_F(FloorsTest, PulledPastABorderTheViewStopsAtTheEndAndSpringsBack) {
    open();
    lookAt(-7);
    // Three units from -7 would lead to -10. The view stops at -8.6, one unit past the border at
    // -7.6.
    pull(-0.3f, 10);
    EXPECT_NEAR(view().x, -8.6f, 0.001f);
    player.up(0);
    step(15);
    EXPECT_NEAR(view().x, -8.1f, 0.1f);

    // A finger put down halfway holds the view where it is, and the spring back goes on only when
    // it is lifted.
    player.down(0, Vector2(640, 300));
    EXPECT_EQ(driftOver(10), 0);
    player.up(0);
    step(20);
    EXPECT_NEAR(view().x, -7.6f, 0.001f);
}

TEST_F(FloorsTest, ASwitchEndsTheSpringBackAndIgnoresFingersUntilItArrives) {
    open();
    lookAt(-7);
    pull(-0.3f, 10);
    player.up(0);
    // Asked to be immediate, the switch needs no frames. The position of 100 is far outside and is
    // brought in to the border at 7.6.
    finish(camera().SwitchFloor(floors().floors()[1].handle(), true, FloorPosition(100.f)), 0);
    // Enough frames for the spring back towards -7.6 to show, had the switch not ended it.
    step(40);
    EXPECT_NEAR(view().x, 7.6f, 0.001f);
    EXPECT_FLOAT_EQ(view().y, FLOOR_HEIGHT);

    const Task<> down = camera().SwitchFloor(floors().floors()[0].handle(), false);
    // This pull falls within the ride down and must leave no trace. The same pull after arrival
    // moves the view its full 3 units, from 7.6 to 4.6.
    pull(-0.3f, 10);
    player.up(0);
    EXPECT_NEAR(view().x, 7.6f, 0.001f);
    finish(down);
    pull(-0.3f, 10);
    EXPECT_NEAR(view().x, 4.6f, 0.01f);
}

TEST_F(FloorsTest, WhatIsDraggedToASideScrollsTheViewAsFarAsTheBorder) {
    open();
    spawn("test/toy", {0, GROUND_Y});
    player.down(0, "toy");
    // Shares of the screen's width with the speed expected there: at 0.2 the view rests, at 0.1
    // and 0.9 it scrolls 5 units a second to that side.
    for (const auto& [share, speed] : {std::pair(0.2f, 0.f), {0.1f, -5.f}, {0.9f, 5.f}}) {
        player.move(0, Vector2(share * 1280, 300));
        step(15);
        // Thirty frames are half a second, hence the doubling. The 15 frames before let the speed
        // settle, and the left run stays well short of the border, which would falsify it.
        EXPECT_NEAR(driftOver(30) * 2, speed, 0.05f) << share;
    }
    stepSeconds(3);
    EXPECT_NEAR(view().x, 7.6f, 0.001f);
}

TEST_F(FloorsTest, ValidationNamesATransporterStationThatNoGroupOfItsFloorHolds) {
    // Single braces, because this is put into the templates as an argument of `format` and is not
    // itself a format text.
    constexpr auto STATION = R"("Station": {"InteractableObjectHolder": {"interactableObject": {"Transporter": {}}}})";
    const auto floorWith = [&](std::string_view members, std::string_view children) {
        return format(R"({{"extends": "test/floor", "children": {{"Room": {{
            "InteractableObjectHolder": {{"interactableObject": {{"properties": {{"ObjectGroup": {{"baseObjects": [{}]}}}}}}}},
            "children": {{{}}}}}}}}})",
                      members, children);
    };
    addTemplate("test/listed", floorWith(R"("Ground", "Station")", STATION));
    // The station is listed by an inner group that the room's group lists in turn, so it is held
    // at one remove and must not be reported.
    addTemplate("test/nested", floorWith(R"("Ground", "Fixtures")", format(R"("Fixtures": {{
        "InteractableObjectHolder": {{"interactableObject": {{"properties": {{"ObjectGroup": {{"baseObjects": ["Station"]}}}}}}}},
        "children": {{{}}}}})",
                                                                           STATION)));
    addTemplate("test/forgotten", floorWith(R"("Ground")", STATION));
    // A station with no floor around it has no groups to be missing from, so it must not be
    // reported either.
    addTemplate("test/station",
                format("{{{}}}", R"("InteractableObjectHolder": {"interactableObject": {"Transporter": {}}})"));

    std::vector<std::string> found;
    // The validator goes over all content, so findings on other matters are filtered out by their
    // wording.
    for (const engine::ContentFinding& finding : engine::validateContent()) {
        if (finding.problem.ToString().find("transporter station") != std::string::npos) {
            found.push_back(finding.ToString());
        }
    }
    log.takeErrors();
    EXPECT_THAT(found,
                ElementsAre("test/forgotten.template.json: Floor: The transporter station `Room/Station` is in none "
                            "of the floor's `rootObjectGroups`, so it is never sorted. List it among the "
                            "`baseObjects` of one of them. (Critical_BadSetup)"));
}

} // namespace
} // namespace dv::game
