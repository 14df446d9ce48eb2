/*
 * Plays a two-lane snail race through simulated frames and finger touches, and reads the outcome
 * from the track. openTrack lays out the scene and snaps the snails onto the start of their
 * trails, pressGate works the gate, and stepUntil lets frames pass until the track reports the
 * expected state or a limit runs out. Outside a race a press turns the gate round, so a test waits
 * for it to shut before it presses for the next race. pickUp leaves finger 0 down, so its caller
 * has to move and lift it before the finger can touch anything else.
 */
#include "engine/loop/clocks.h"
#include "game/clickables/clickable_part.h"
#include "game/dragging/draggable.h"
#include "game/snail_race/snail_race.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "support/game/location_test.h"
#include "support/game/near.h"

namespace dv::game {
namespace {

using namespace dv::test;

class SnailRaceTest : public LocationTest {
protected:
    // Passing "" opens the track without snails; the scene text then has a comma before its
    // closing brace, which the parser has to accept. Block is laid out either way, with a snap
    // type that fits the trails though it is no snail.
    void
    openTrack(const std::string& snails = R"("Pink": {"extends": "snail_race/snail_pink", "position": [-1.65, -2.9],
                     "InteractableObjectHolder": {"addressType": "StaticObjectId"}},
                 "Mint": {"extends": "snail_race/snail_mint", "position": [-1.55, -2.4],
                     "InteractableObjectHolder": {"addressType": "StaticObjectId"}})") {
        open(
            R"({"Block": {"extends": "test/toy", "position": [4, -2.5], "InteractableObjectHolder": {"addressType": "StaticObjectId",
                     "interactableObject": {"properties": {"Snapper": {"snapTypes": [{"DefaultSnapperType": "snail_race/kinds/racing"}]}}}}},
                 )" +
            snails + "}");
        spawn("snail_race/track", {0, -3.0f});
        settle();
        // Snails that the scene lacks are skipped. A failed assertion here leaves openTrack alone,
        // and the test that called it goes on.
        for (const auto& [snail, trail] : {std::pair("Pink", "StartFront"), std::pair("Mint", "StartBack")}) {
            if (!objects(snail).empty()) {
                ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(start(trail), object(snail), commonArgs(),
                                                                   {.isImmediate = true}));
            }
        }
        settle();
    }
    SnailRaceControllerInit& track() const { return dynamic_cast<SnailRaceControllerInit&>(object("track")); }
    SnapperHolder& start(std::string_view name) const {
        return dynamic_cast<SnapperHolder&>(*object(name).GetProperty<ICustomSnapperHolder>());
    }
    void pressGate() { tap("FlagButton"); }
    /// A finger takes it up and holds it there.
    void pickUp(std::string_view name) {
        // Read once, before the touch: the later moves are offsets from this place, wherever the
        // snail has got to meanwhile.
        const Vector2 at = object(name).position2D() + Vector2(0, 0.25f);
        player.down(0, screen(at));
        step(15);
        player.move(0, screen(at + Vector2(0.3f, 0.6f)));
        step(5);
        player.move(0, screen(at + Vector2(0.6f, 1.2f)));
        step(2);
        ASSERT_TRUE(object(name).GetProperty<IDraggable>()->IsDragged()) << name;
    }
};

TEST_F(SnailRaceTest, TheFasterSnailWinsShutsTheGateAndTheSlowerOneStillArrives) {
    openTrack();
    ASSERT_EQ(start("StartFront").TryGetSnappedInits().size(), 1U);
    ASSERT_EQ(start("StartBack").TryGetSnappedInits().size(), 1U);
    const float finish = object("track").sceneObject().find("Trails/FrontFinish")->transform().position().x;
    // Found while it still hangs directly under the track. The win moves it under
    // Trails/FrontPrize, where this path no longer leads, so the reference is kept.
    engine::SceneObject& winner = *object("track").sceneObject().find("Winner");
    engine::SceneObject& trophy = *winner.find("Trophy");

    pressGate();
    ASSERT_TRUE(stepUntil([&] { return track().isRaceInProgress(); }, 60));
    EXPECT_TRUE(track().isGateOpened());
    EXPECT_TRUE(object("track").sceneObject().find("Gate/Open")->isActiveSelf());
    pressGate();
    step(30);
    EXPECT_TRUE(track().isGateOpened()) << "The button does nothing during a race.";

    // The race counts as over as soon as the first snail arrives, which is why Mint may still be
    // running two lines further down.
    ASSERT_TRUE(stepUntil([&] { return !track().isRaceInProgress(); }, 60 * 7));
    EXPECT_TRUE(track().hasFinished(object("Pink"))) << "Six seconds beat seven.";
    EXPECT_TRUE(track().isRunning(object("Mint")));
    EXPECT_FALSE(track().isGateOpened());
    EXPECT_NEAR(object("Pink").position2D().x, finish, 0.01f);
    ASSERT_TRUE(stepUntil([&] { return trophy.isActiveSelf(); }, 30));
    EXPECT_EQ(winner.transform().parent(), &object("track").sceneObject().find("Trails/FrontPrize")->transform());

    ASSERT_TRUE(stepUntil([&] { return track().hasFinished(object("Mint")); }, 120));
    EXPECT_FALSE(track().isRaceInProgress()) << "The second gets no win.";

    // Finished snails stay out of the next race until they are picked up.
    pressGate();
    ASSERT_TRUE(stepUntil([&] { return track().isGateOpened(); }, 30));
    step(5);
    EXPECT_FALSE(track().isRunning(object("Pink")));
    // Nobody runs although both snails are still at the track, so the gate falls back on shutting
    // by itself.
    EXPECT_TRUE(track().isAutomaticCloseArmed());
}

TEST_F(SnailRaceTest, AnOpenGateWithoutSnailsShutsAfterFiveSecondsOfRealTime) {
    openTrack("");
    pressGate();
    ASSERT_TRUE(stepUntil([&] { return track().isGateOpened(); }, 30));
    EXPECT_TRUE(track().isAutomaticCloseArmed());
    clocks().setTimeScale(0.25f);
    // At a quarter of the speed, 4.5 real seconds are 1.125 scaled ones. A timer on scaled time
    // would need 5 / 0.25 = 20 real seconds and would miss the limit of 60 steps below.
    stepSeconds(4.5f);
    EXPECT_TRUE(track().isGateOpened());
    EXPECT_TRUE(stepUntil([&] { return !track().isGateOpened(); }, 60)) << "Real seconds, whatever the time scale.";
    clocks().setTimeScale(1);

    // Something that is not a snail, put on a trail while the gate is open, holds no race open.
    pressGate();
    ASSERT_TRUE(stepUntil([&] { return track().isGateOpened(); }, 30));
    ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(start("StartFront"), object("Block"), commonArgs(),
                                                       {.isImmediate = true}));
    EXPECT_FALSE(track().isRaceInProgress());
    pressGate();
    // The limit of 30 steps is far below the five seconds of the automatic close, so a pass is
    // owed to the button.
    EXPECT_TRUE(stepUntil([&] { return !track().isGateOpened(); }, 30)) << "The button still shuts it.";
}

TEST_F(SnailRaceTest, ASnailPickedUpLeavesTheRaceAndLeavesNoListenersBehind) {
    openTrack();
    pressGate();
    ASSERT_TRUE(stepUntil([&] { return track().isRaceInProgress(); }, 60));
    stepSeconds(1);
    for (const char* name : {"Pink", "Mint"}) {
        pickUp(name);
        EXPECT_FALSE(track().isRunning(object(name))) << name;
        // Taken while the finger holds the snail, so the distance below shows that it followed the
        // finger away and did not slip back to its trail.
        const Vector2 held = object(name).position2D();
        player.move(0, screen({5, -1.5f}));
        step(30);
        player.up(0);
        step(30);
        EXPECT_GT(glm::distance(object(name).position2D(), held), 1.f) << name << " went with the finger.";
    }
    EXPECT_FALSE(track().isRaceInProgress());
    EXPECT_TRUE(track().isAutomaticCloseArmed());
    // The limit leaves room for the five seconds of the automatic close, which began when the last
    // snail was taken out.
    ASSERT_TRUE(stepUntil([&] { return !track().isGateOpened(); }, 60 * 6));

    // Every race leaves the snail's dragged state with as many listeners as before it.
    const int listeners = object("Pink").GetProperty<IDraggable>()->draggedCondition().subscriberCount();
    // One listener left behind per race would make the count two higher after these two rounds.
    for (int race = 0; race < 2; ++race) {
        pressGate();
        ASSERT_TRUE(stepUntil([&] { return track().isGateOpened(); }, 30));
        // Snapped on with the gate already open, the snail runs at once: the check below comes
        // without a step between.
        ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(start("StartFront"), object("Pink"), commonArgs(),
                                                           {.isImmediate = true}));
        ASSERT_TRUE(track().isRunning(object("Pink")));
        step(20);
        pickUp("Pink");
        player.move(0, screen({5, -1.5f}));
        step(20);
        player.up(0);
        // The next round's press must find the gate shut, or it would shut it where it should open
        // it.
        ASSERT_TRUE(stepUntil([&] { return !track().isGateOpened(); }, 60 * 6));
    }
    EXPECT_EQ(object("Pink").GetProperty<IDraggable>()->draggedCondition().subscriberCount(), listeners);
}

TEST_F(SnailRaceTest, EverySnailOnEitherTrailIsPickedUpBeforeTheBoardThatTheRoomEditorCarries) {
    openTrack();
    // The board can be dragged as well, so a touch on a snail has two candidates, and the snail
    // has to win.
    ASSERT_TRUE(object("track").HasProperty<IDraggable>());
    const auto enter = [&](const char* pinkTrail, const char* mintTrail) {
        for (const auto& [snail, trail] : {std::pair("Pink", pinkTrail), std::pair("Mint", mintTrail)}) {
            // A snail that already sits on its trail is left there, since snapping it again is not
            // what is tested.
            if (std::ranges::count(start(trail).TryGetSnappedInits(), Handle(object(snail))) == 0) {
                ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(start(trail), object(snail), commonArgs(),
                                                                   {.isImmediate = true}));
            }
        }
        settle();
    };
    // Each is carried off the board and let go beside it.
    const auto pickUpBoth = [&] {
        for (const auto& [snail, away] : {std::pair("Pink", 5.f), std::pair("Mint", -5.f)}) {
            pickUp(snail);
            EXPECT_FALSE(track().isRunning(object(snail))) << snail;
            player.move(0, screen({away, -1.5f}));
            step(20);
            player.up(0);
            step(30);
            // Dividing by the signed target lets one check serve both sides: with 5 it asks for x
            // > 2.5, with -5 for x < -2.5.
            EXPECT_GT(object(snail).position2D().x / away, 0.5f) << snail << " stayed on the board.";
        }
    };
    // Both ways round, so that the snail on the back trail is picked up first once and second once: the first
    // pick-up sorts the room again while the other still runs.
    for (const auto& [pinkTrail, mintTrail] :
         {std::pair("StartFront", "StartBack"), std::pair("StartBack", "StartFront")}) {
        SCOPED_TRACE(std::string("Pink on ") + pinkTrail);
        {
            SCOPED_TRACE("waiting at the gate");
            enter(pinkTrail, mintTrail);
            pickUpBoth();
        }
        {
            SCOPED_TRACE("racing");
            enter(pinkTrail, mintTrail);
            pressGate();
            ASSERT_TRUE(stepUntil([&] { return track().isRaceInProgress(); }, 60));
            stepSeconds(1);
            pickUpBoth();
            ASSERT_TRUE(stepUntil([&] { return !track().isGateOpened(); }, 60 * 6));
        }
        {
            SCOPED_TRACE("arrived");
            enter(pinkTrail, mintTrail);
            pressGate();
            // Waits for the slower snail too. The gate has shut by then, as the first arrival
            // shuts it, so the next round starts from a shut gate.
            ASSERT_TRUE(stepUntil(
                [&] { return track().hasFinished(object("Pink")) && track().hasFinished(object("Mint")); }, 60 * 9));
            pickUpBoth();
        }
    }
}

} // namespace
} // namespace dv::game
