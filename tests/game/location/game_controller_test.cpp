/*
 * Opens a small location, acts in it and closes, reopens or restarts it, then checks what was
 * timed, logged and saved. Many of the saving tests start a save, change the scene while it is
 * under way and look for the change in the saved text or in the reopened room. Saves are counted
 * from the log, and counting takes the entries out, so a count covers what happened since the
 * previous matching one. Further tests cover the shader swap, the footprints of stretched objects,
 * the loading screen and the clamping of floor outlines.
 */
#include "engine/assets/asset_catalogue.h"
#include "engine/collision/polygon_collider.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/label.h"
#include "game/location/floor_fixer.h"
#include "game/location/game_controller.h"
#include "game/location/loading_screen.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/profiler_counters.h"
#include "game/saving/spawning.h"
#include "support/engine/inline_content.h"
#include "support/game/location_test.h"

#include <gmock/gmock.h>

namespace dv::game {
namespace {

class GameControllerTest : public test::LocationTest {
protected:
    /// Lets game time pass in long frames.
    void pass(int seconds) {
        // Four frames make a second, so 97 seconds take 388 frames instead of 5820. The usual
        // frame length is put back afterwards for the steps that follow.
        timeSource().setFrameSeconds(0.25);
        step(seconds * 4);
        timeSource().setFrameSeconds(1.0 / 60);
    }

    // The reason is matched as the start of the text, so an empty one counts saves of any kind.
    int savesFor(const std::string& reason) { return log.take("STARTING `Saving... " + reason); }
    static bool hasSavedToy() { return savedText().find("test/toy") != std::string::npos; }
};

TEST_F(GameControllerTest, EachPhaseOfLoadingTheLocationIsTimedOnceAndHasEndedWhenItIsOpen) {
    open();
    namespace Counters = ProfilerCounterValues;
    for (const ProfilerCounter& phase :
         {Counters::spawnDynamics, Counters::loadSaveFiles, Counters::createInits, Counters::setupStatesAsync,
          Counters::postLoadInit, Counters::gameControllerInit}) {
        SCOPED_TRACE(phase.name);
        const Counters::Reading reading = Counters::Read(phase);
        EXPECT_FALSE(reading.isRunning);
        EXPECT_EQ(reading.ends, 1);
    }

    // Ending one that does not run changes nothing; a scope that is moved ends its phase once.
    Counters::End(Counters::createInits);
    EXPECT_EQ(Counters::Read(Counters::createInits).ends, 1);
    {
        ProfilerCounterValueScope scope = Counters::Auto(Counters::sceneLoad);
        EXPECT_TRUE(Counters::Read(Counters::sceneLoad).isRunning);
        // The move hands over the duty to end the run. Both objects are destroyed at the end of
        // this block, yet the count goes up by one.
        const ProfilerCounterValueScope moved = std::move(scope);
    }
    EXPECT_FALSE(Counters::Read(Counters::sceneLoad).isRunning);
    EXPECT_EQ(Counters::Read(Counters::sceneLoad).ends, 1);
}

// A location whose save and shipped save both fail to load gives up part way through each phase: none of them shows
// as running afterwards, and each failed load of the files has ended.
TEST_F(GameControllerTest, APhaseOfLoadingThatFailsPartWayHasEndedAllTheSame) {
    // An unclosed bracket is not valid JSON, so the shipped save cannot be parsed.
    addFile("resources/DefaultSaveFiles/TestRoom.json", "[");
    EXPECT_THROW(open(), std::exception);
    EXPECT_THAT(log.takeErrors(), ::testing::Contains(::testing::HasSubstr("Failed loading default save file3: ")));
    namespace Counters = ProfilerCounterValues;
    struct Case {
        const ProfilerCounter& phase;
        int ends;
    };
    // The first two phases end twice, once for each failed load, while the controller's own phase
    // ends once.
    for (const Case& c : std::vector<Case>{
             {Counters::spawnDynamics, 2}, {Counters::loadSaveFiles, 2}, {Counters::gameControllerInit, 1}}) {
        SCOPED_TRACE(c.phase.name);
        EXPECT_FALSE(Counters::Read(c.phase).isRunning);
        EXPECT_EQ(Counters::Read(c.phase).ends, c.ends);
    }
}

TEST_F(GameControllerTest, AScopeEndsOnlyTheRunOfItsPhaseThatItStarted) {
    namespace Counters = ProfilerCounterValues;
    const auto reading = [] { return Counters::Read(Counters::sceneLoad); };
    {
        ProfilerCounterValueScope first = Counters::Auto(Counters::sceneLoad);
        {
            // A second start ends the first run.
            ProfilerCounterValueScope second = Counters::Auto(Counters::sceneLoad);
            EXPECT_EQ(reading().ends, 1);
            // The second start has already ended this scope's run, so disposing of it must neither
            // stop the second run nor raise the count. A scope is tied to its own run, not just to
            // the phase.
            first.Dispose();
            EXPECT_TRUE(reading().isRunning) << "the second run goes on";
            EXPECT_EQ(reading().ends, 1);
            second.Dispose();
            EXPECT_FALSE(reading().isRunning);
            EXPECT_EQ(reading().ends, 2);
        }
        EXPECT_EQ(reading().ends, 2) << "a disposed scope ends nothing when it goes";
        // A run that another ended, and then one that a plain start began.
        ProfilerCounterValueScope third = Counters::Auto(Counters::sceneLoad);
        // This ends the third scope's run and makes the count 3. The plain start then begins a run
        // that belongs to no scope, so it outlives the Dispose and needs its own End, the fourth.
        Counters::End(Counters::sceneLoad);
        Counters::Start(Counters::sceneLoad);
        third.Dispose();
        EXPECT_TRUE(reading().isRunning);
        Counters::End(Counters::sceneLoad);
        EXPECT_EQ(reading().ends, 4);
    }
    EXPECT_EQ(reading().ends, 4);
}

TEST_F(GameControllerTest, SavesEveryHundredSecondsButNotWhileSomethingIsHeld) {
    open();
    spawn("test/toy", {0, GROUND_Y});
    pass(97);
    EXPECT_EQ(savesFor(""), 0);
    // 97 + 4 seconds cross the hundred-second mark once. The -9999 in the log stands for no
    // earlier save.
    pass(4);
    EXPECT_EQ(savesFor("RecurringSave lastSaveAt=-9999"), 1);
    EXPECT_TRUE(hasSavedToy());

    player.down(0, "toy");
    player.move(0, screen({1, 0}));
    // The next save falls due during this time but is held back by the toy in hand; it follows
    // within two frames of letting go. Its lastSaveAt begins with 10 because the first save came
    // at a hundred-odd seconds.
    pass(105);
    EXPECT_EQ(savesFor(""), 0);
    player.up(0);
    step(2);
    EXPECT_EQ(savesFor("RecurringSave lastSaveAt=10"), 1);
}

TEST_F(GameControllerTest, LeavingDuringASaveWaitsForItSavesAgainAndThenNeverAgain) {
    open();
    controller().TrySave(GameController::SaveReason::RecurringSave).forget();
    // Spawned after the save has begun, so it takes a later save to record the toy. This has to
    // come before leave, which forbids spawning at once.
    Spawning::Spawn({0, GROUND_Y, 0}, {"test/toy"}, commonArgs());
    controller().leave();
    EXPECT_FALSE(Spawning::allowSpawning());
    EXPECT_EQ(savesFor("LeaveGame"), 0);

    // Longer than the interval between recurring saves, so the single RecurringSave counted below
    // is the one started by hand: leaving has stopped the timer.
    pass(105);
    EXPECT_EQ(savesFor("LeaveGame"), 1);
    EXPECT_EQ(savesFor("RecurringSave"), 1);
    EXPECT_TRUE(hasSavedToy());

    reopen();
    EXPECT_TRUE(Spawning::allowSpawning());
    EXPECT_EQ(objects("toy").size(), 1);
}

TEST_F(GameControllerTest, PausingAndQuittingSaveWithoutAnotherFrame) {
    open();
    spawn("test/toy", {0, GROUND_Y});
    // No frame is stepped before the check, so the save must be finished by the time the call
    // returns.
    app().setPaused(true);
    EXPECT_TRUE(hasSavedToy());
    app().setPaused(false);

    // The second toy arrives while this save is under way. Finding two after the restart shows
    // that quitting does not settle for the save already running.
    controller().TrySave(GameController::SaveReason::RecurringSave).forget();
    Spawning::Spawn({2, GROUND_Y, 0}, {"test/toy"}, commonArgs());
    restart();
    open();
    EXPECT_EQ(objects("toy").size(), 2);
}

TEST_F(GameControllerTest, QuittingRightAfterLeavingDuringASaveKeepsWhatCameAfterIt) {
    open();
    controller().TrySave(GameController::SaveReason::RecurringSave).forget();
    Spawning::Spawn({0, GROUND_Y, 0}, {"test/toy"}, commonArgs());
    // The leaving save is still waiting for the first one when the restart comes, with no frame
    // between them, and the toy must be kept all the same.
    controller().leave();
    restart();
    open();
    EXPECT_EQ(objects("toy").size(), 1);
}

TEST_F(GameControllerTest, NothingIsSavedWhileTheLocationLoads) {
    // Subscribed before opening, so that the pause and quit events arrive as soon as the common
    // arguments exist, while the location is still loading. Once it is open, such events do save.
    GameControllerInit::initializedFtr().Subscribe([](const Handle<GameControllerInit>& location) {
        location->commonArgsFtr().Subscribe([location] {
            location->backing().onApplicationPauseEvent.Push(true);
            location->backing().onApplicationQuitEvent.Push();
        });
    });
    open();
    EXPECT_EQ(savesFor(""), 0);
    EXPECT_EQ(savedText(), "");
}

TEST_F(GameControllerTest, ASaveCatchesAFallingObjectWhereItWillLand) {
    open();
    Spawning::Spawn({0, 2, 0}, {"test/toy"}, commonArgs(), {.fall = true});
    // Three frames are a twentieth of a second, so the toy is still high up when it is saved;
    // after reopening it is already down.
    step(3);
    reopen();
    EXPECT_LT(object("toy").position2D().y, -1.5f);
}

TEST_F(GameControllerTest, TheDefaultSpriteShaderIsReplacedOnlyForTheVisit) {
    // Both shaders share one source because only their names are compared. The plain material
    // names no shader and so gets the replacement, while the special one keeps its own.
    const std::string source = "uniform sampler2D _MainTex;\nvec4 shade() { return picture(_MainTex, v_uv); }";
    addFile("replacement.glsl", source);
    addFile("other.glsl", source);
    addFile("plain.material.json", "{}");
    addFile("special.material.json", R"({"shader": "other"})");
    // Has to be set before open, which builds the location from it.
    locationMembers = R"("GameController": {"defaultSpriteRendererShaderWithZBufferWriteOn": "replacement"})";
    open(R"({"A": {"extends": "test/thing", "SpriteRenderer": {"material": "plain"}},
             "B": {"extends": "test/thing", "SpriteRenderer": {"material": "special"}}})");
    const auto shaderOf = [](const std::string& material) {
        return assets().load<Material>(material)->shader().name();
    };
    EXPECT_EQ(shaderOf("plain"), "replacement");
    EXPECT_EQ(shaderOf("special"), "other");
    close();
    EXPECT_EQ(shaderOf("plain"), Shader::DEFAULT_NAME);
}

TEST_F(GameControllerTest, AStretchableObjectsFootprintFollowsItsRectangle) {
    const auto stretched = [](const std::string& calculation) {
        return format(R"({{"extends": "test/thing", "UiRect": {{"size": [3, 2], "pivot": [0, 0]}},
            "RectTransformSizeUnifier": {{"keepRunningInPlayMode": true,
                                          "interactableBottomOffsetCalculation": "{}"}}}})",
                      calculation);
    };
    open(format(R"({{"Shelf": {}, "Rug": {}, "Kept": {}}})", stretched("TopLine"), stretched("WholeObject"),
                stretched("Keep")));
    // The pivot is at the corner, so the centre of the 3 by 2 rectangle lies at (1.5, 1). TopLine
    // leaves a strip 0.01 high along the upper edge, at 2 - 0.01 = 1.99; WholeObject uses the full
    // rectangle, and Keep leaves the size of 1 by 1 alone.
    const SortingData& shelf = object("Shelf").currentSortingData();
    EXPECT_EQ(shelf.collisionSize2D(), Vector2(3, 2));
    EXPECT_EQ(shelf.localCollisionCenterOffset2D(), Vector2(1.5f, 1));
    EXPECT_FLOAT_EQ(shelf.bottomAreaOffset().y, 1.99f);
    EXPECT_EQ(shelf.bottomArea2DSize(), Vector2(3, 0.01f));
    EXPECT_EQ(object("Rug").currentSortingData().bottomArea2DSize(), Vector2(3, 2));
    EXPECT_EQ(object("Kept").currentSortingData().collisionSize2D(), Vector2(1, 1));
}

TEST_F(GameControllerTest, TheLoadingScreenChasesItsGoalAndNeverFalls) {
    auto& screen = test::makeObject(R"({"extends": "location/loading_screen"})").requireComponent<LoadingScreen>();
    const Owned<LoadingScreenInit> loading = makeOwned<LoadingScreenInit>(screen);
    loading->SetEnabled(true, "first");
    loading->SetEnabled(true, "second");
    loading->SetGoalProgress(0.45f);
    // Half a second brings the progress to about 0.25, and another second is ample to reach 0.45.
    // The lower goal of 0.2 then does not pull the shown percentage back.
    stepSeconds(0.5f);
    EXPECT_NEAR(screen.currentProgress, 0.25f, 0.01f);
    stepSeconds(1);
    loading->SetGoalProgress(0.2f);
    step(10);
    EXPECT_EQ(screen.sceneObject().find("Percent")->requireComponent<Label>().text(), "45%");

    // The goal starts just above the given 0.3 and climbs with time to 0.8. One of four objects
    // spawned then lifts it by 0.025.
    loading->StartSceneLoadingProgress(0.3f);
    EXPECT_FLOAT_EQ(screen.goalProgress, 0.31f);
    stepSeconds(6);
    EXPECT_FLOAT_EQ(screen.goalProgress, 0.8f);
    loading->SetSpawnProgress(1, 4);
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(screen.goalProgress, 0.825f);

    // The screen was enabled under two names, but disabling it under one is enough: the names are
    // not counted as separate holds.
    loading->SetEnabled(false, "first");
    EXPECT_FALSE(screen.sceneObject().isActiveSelf() || loading->enabledRx().value());
}

TEST_F(GameControllerTest, TheFloorFixerClampsOutlinesBetweenItsMarks) {
    SceneObject& root = test::makeObject(R"({"FloorFixer": {"topClamp": "Top", "bottomClamp": "Bottom"}, "children": {
        "Top": {"position": [0, 3]}, "Bottom": {"position": [0, 1]},
        "Floor": {"position": [0, 1], "PolygonCollider": {"offset": [0, 1], "points": [[0, -5], [1, 0.5], [0, 5]]}}}})");
    // The floor stands at 1 and its collider is offset by 1, so a point's height in the world is
    // its own y + 2. The marks at 1 and 3 therefore allow local heights from -1 to 1: -5 becomes
    // -1, 5 becomes 1, and 0.5 stays.
    root.requireComponent<FloorFixer>().Run();
    EXPECT_EQ(root.componentInChildren<PolygonCollider>()->points(),
              (std::vector<Vector2>{{0, -1}, {1, 0.5f}, {0, 1}}));
}

} // namespace
} // namespace dv::game
