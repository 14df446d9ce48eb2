// From the title screen to each house and back, and what happens when that goes wrong.

#include "engine/assets/asset_catalogue.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/files.h"
#include "engine/ui/event_system.h"
#include "game/camera/camera_controller.h"
#include "game/floors/floor_manager.h"
#include "game/hud/ui_manager.h"
#include "game/location/game_controller.h"
#include "game/location/loading_screen.h"
#include "game/location/preloader.h"
#include "game/objects/interactable_object.h"
#include "game/saving/claims_on_load.h"
#include "game/saving/object_resolver.h"
#include "game/timers/timer_controller.h"
#include "kit/buttons/ui_button.h"
#include "kit/scheduling/async.h"
#include "kit/tweening/tween_manager_runner.h"
#include "services/bundles/bundle_cache.h"
#include "services/bundles/game_scene_settings.h"
#include "services/popups/popup_manager.h"
#include "support/game/play_test.h"

#include <gmock/gmock.h>
#include <limits>
#include <regex>

namespace dv::game {
namespace {

class MainRoadTest : public test::PlayTest {
protected:
    static RizirizidPreloaderInit& preloader() { return app().scenes().component<RizirizidPreloader>()->init(); }
    static Vector3 view() { return commonArgs().cameraController().transform().position(); }
    static int floorIndex() { return commonArgs().floorManager->currentFloorIndex().value(); }
    static bool isLoadingScreenShown() { return preloader().loadingScreen().enabledRx().value(); }

    void ride(const std::string& arrow) {
        player.tap(arrow);
        ASSERT_TRUE(stepUntil([] { return !commonArgs().floorManager->isChangingFloor(); }));
    }

    /// Pans, and rides to the top floor and down again.
    void tour(int floors) {
        const Vector3 start = view();
        player.drag(Vector2(1000, 705), Vector2(400, 705));
        EXPECT_NEAR(view().x - start.x, 6, 0.5);

        player.tap("FloorDown");
        EXPECT_FALSE(commonArgs().floorManager->isChangingFloor());
        for (int floor = 1; floor < floors; ++floor) {
            const float below = view().y;
            ride("FloorUp");
            EXPECT_EQ(floorIndex(), floor);
            EXPECT_GT(view().y, below + 7);
        }
        player.tap("FloorUp");
        EXPECT_FALSE(commonArgs().floorManager->isChangingFloor());
        for (int floor = floors - 2; floor >= 0; --floor) {
            ride("FloorDown");
            EXPECT_EQ(floorIndex(), floor);
        }
    }

    static std::map<std::string, std::string> saveFiles() {
        std::map<std::string, std::string> files;
        for (const std::string& name : dataFolder().list()) {
            if (name.starts_with("Save_")) {
                // A line for each record, for the sake of the report. The fish, and the duck that floats in the bath,
                // do not keep still: which way the duck faces depends on the random numbers that others drew before it.
                static const std::regex FISH(R"re(("id":"(living_room/fish_|bathroom/rubber_duck)[^"]*"),?[^\]]*)re");
                static const std::regex RECORD(R"(\{"t":\d+,"loc")");
                files[name] =
                    std::regex_replace(std::regex_replace(*dataFolder().read(name), RECORD, "\n$&"), FISH, "$1");
            }
        }
        return files;
    }

    /// A tap on Home leads, by way of the loading screen, back to a map that works.
    void expectToBeSentBackFromHome() {
        player.tap("HomeGroundFloor");
        ASSERT_TRUE(isLoadingScreenShown());
        player.until("HomeGroundFloor");
        step(2);
        EXPECT_FALSE(isLoadingScreenShown());
        EXPECT_FALSE(UIButton::pauseUpdates() || TweenManagerRunner::pauseUpdates());
        EXPECT_FALSE(app().scenes().findObject("DisabledDuringLoad"));
        EXPECT_FALSE(app().scenes().findScene("home"));
        EXPECT_THAT(saveFiles(), testing::IsEmpty());
    }

    struct Census {
        std::map<std::string, std::size_t> counts;
        std::uint64_t heap = 0;
    };

    /// Empties the log that the test keeps, its errors failing the test: the game itself keeps no such list, and one
    /// that grew over twenty rounds would hold more of the heap than anything the game might leave behind.
    void forgetTheLog() {
        EXPECT_THAT(log.takeErrors(), testing::IsEmpty());
        log.take("");
    }

    /// What lives in the game, and in the open location when `inLocation`, and what the heap holds. The heap is taken
    /// at its lowest over two seconds of play, so that a save or a sound on its way counts for nothing.
    Census census(bool inLocation = false) {
        forgetTheLog();
        // The voices come once each, and stay, as a character first says something of that kind: at some round or
        // other. They are taken in before, as all else that comes once is by the first rounds.
        std::ignore = engine::assets().loadAll<engine::AudioClip>("emotions/voices");
        const RizirizidPreloaderInit& shared = preloader();
        const TimerController& timers = preloader().timerController(**BundleCache::bundleCacheFtr().value());
        Census taken;
        taken.counts = {{"live objects", liveObjectCount()},
                        {"allocated objects", allocatedObjectCount()},
                        {"tasks", app().tasks().taskCount()},
                        {"update", ASync::onUpdate().subscriberCount()},
                        {"late update", ASync::onLateUpdate().subscriberCount()},
                        {"application", ASync::applicationTracker().trackedCount()},
                        {"popup", PopupManager::Instance()->maybeCurrentPopupRx().subscriberCount()},
                        {"loading screen", shared.loadingScreen().enabledRx().subscriberCount()},
                        {"save is loading", shared.isLoadingSave.subscriberCount()},
                        {"character editor", shared.characterEditorIsVisibleRx.subscriberCount()},
                        {"timers", timers.timers().subscriberCount()},
                        {"claims of loads", ClaimsOnLoadKept()}};
        if (inLocation) {
            std::size_t tracked = 0;
            for (const auto& [thing, holder] : commonArgs().resolver->initToHolder()) {
                if (thing && !thing->wasDestroyed()) {
                    tracked += std::size_t(thing->sceneObjectTracker().trackedCount());
                }
            }
            taken.counts["tracked by the things of the location"] = tracked;
        }
        taken.heap = std::numeric_limits<std::uint64_t>::max();
        for (int frame = 0; frame < 120; ++frame) {
            step();
            taken.heap = std::min(taken.heap, drive::MemoryUse::now().heap);
        }
        return taken;
    }

    /// Twenty rounds of something later, the game holds what it held before them: the same subscribers, tasks, things
    /// tracked and claims of the loads on what they restore, and fewer new objects than rounds. Pictures, sounds and
    /// texts that come once and stay were taken in by two rounds before, the lists that keep the latest analytics
    /// events and log lines for a crash report fill up to their few hundred entries, and the saves keep the blocks of
    /// their records for the next, up to a few megabytes; the heap may grow by less than eight kilobytes a round, which
    /// a location's records, a floor's pictures or a list of every round's entries would pass.
    void expectNothingLeftBehindSince(const Census& before, bool inLocation = false) {
        const Census after = census(inLocation);
        // A character's first feeling or word makes its bubble, or loads its voice, at some round or other: fewer new
        // objects than rounds may come, as what stays once.
        auto counts = after.counts;
        for (const std::string name : {"live objects", "allocated objects"}) {
            EXPECT_GE(counts.at(name), before.counts.at(name)) << name;
            EXPECT_LT(counts.at(name), before.counts.at(name) + 20) << name;
            counts[name] = before.counts.at(name);
        }
        EXPECT_EQ(counts, before.counts);
        const auto grown = static_cast<std::int64_t>(after.heap) - static_cast<std::int64_t>(before.heap);
        EXPECT_LT(grown, 20 * 8 * 1024) << "the heap grew by " << grown << " bytes";
    }
};

TEST_F(MainRoadTest, TheScriptOpensHomeOnAFirstStartAndOnALaterOne) {
    for (int launch = 0; launch < 2; ++launch) {
        play(readFile(DV_SOURCE_DIR "/tools/scripts/open_home.txt"));
        EXPECT_EQ(commonArgs().gameSceneSettings().sceneAddress().value, "home");
        EXPECT_EQ(floorIndex(), 0);
        restart();
    }
}

TEST_F(MainRoadTest, EachHouseIsExploredLeftAndFoundUnchangedAfterARestart) {
    showMap();
    for (const auto& [button, floors] : {std::pair("HomeGroundFloor", 3), std::pair("ClinicGroundFloor", 2),
                                         std::pair("WorkshopGroundFloor", 2), std::pair("GardenLawn", 1)}) {
        SCOPED_TRACE(button);
        visit(button);
        // A save made while the wagon still drives in keeps it where it was on the way; the garden's tour of one floor
        // is over before the wagon has arrived.
        stepSeconds(3);
        tour(floors);
        const std::size_t objects = commonArgs().resolver->idToHolder().size();
        leave();
        const auto saved = saveFiles();

        restart();
        showMap();
        visit(button);
        EXPECT_EQ(commonArgs().resolver->idToHolder().size(), objects);
        stepSeconds(3); // The wagon drives in.
        leave();
        for (const auto& [name, text] : saveFiles()) {
            EXPECT_EQ(text, saved.at(name)) << name;
        }
    }
    using testing::Key;
    EXPECT_THAT(saveFiles(),
                testing::UnorderedElementsAre(Key("Save_home.dat"), Key("Save_clinic.dat"), Key("Save_workshop.dat"),
                                              Key("Save_garden.dat"), Key("Save_CharacterSelection.dat"),
                                              Key("Save_Timers.dat"), Key("Save_Transporter.dat"),
                                              Key("Save_Patients.dat"), Key("Save_CharacterEditorV2.dat")));
}

TEST_F(MainRoadTest, OnAWideScreenAFloorOpensAtItsWallAndNotPastIt) {
    engine::screen().setSize({1720, 720});
    showMap();
    visit("HomeGroundFloor");
    const float left = commonArgs().cameraController().ViewportBottomLeftWorldSpacePosition().x;
    EXPECT_NEAR(left, -14.1f, 0.1f);
}

TEST_F(MainRoadTest, TwentyVisitsLeaveNothingBehind) {
    // Each ends in the middle of a floor change, whose work must stop with the location.
    const auto shortVisit = [this] {
        visit("HomeFirstFloor");
        player.tap("FloorUp");
        step(35);
        leave();
        forgetTheLog();
    };
    showMap();
    // Assets are loaded once, and stay.
    shortVisit();
    shortVisit();
    const auto before = census();

    for (int visits = 0; visits < 20; ++visits) {
        shortVisit();
    }
    expectNothingLeftBehindSince(before);
}

// A child who stays in one house rides its lift, and opens and closes the editors, as often as she likes: nothing that
// one ride or one opening made stays behind once it is over, not even a wait for the next frame in a thing's tracker.
TEST_F(MainRoadTest, TwentyFloorChangesAndTwentyOpeningsOfEachEditorLeaveNothingBehind) {
    struct Case {
        std::string name;
        std::string floor;
        std::function<void()> once;
    };
    const auto openAndClose = [this](const std::string& button, const std::string& close) {
        player.until(button, 300);
        player.tap(button);
        player.until(close, 300);
        stepSeconds(1);
        player.tap(close);
        player.until("BackToMap", 300);
        stepSeconds(1);
        forgetTheLog();
    };
    const std::vector<Case> cases{
        {"a floor up and down", "HomeGroundFloor",
         [this] {
             ride("FloorUp");
             ride("FloorDown");
             forgetTheLog();
         }},
        {"the room editor", "NewHouseGroundFloor", [=] { openAndClose("RoomEditor", "TopLeft/Exit"); }},
        {"the character editor", "HomeGroundFloor", [=] { openAndClose("CharacterEditor", "Close"); }},
    };
    showMap();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        visit(each.floor);
        each.once();
        each.once();
        const auto before = census(true);
        for (int times = 0; times < 20; ++times) {
            each.once();
        }
        expectNothingLeftBehindSince(before, true);
        leave();
    }
}

TEST_F(MainRoadTest, TheLoadingScreenCoversTheSetUpAndOneSwitchRunsAtATime) {
    showMap();
    player.tap("ClinicWards");
    preloader().loadGameSceneSubj.Push({assets().load<GameSceneSettings>("location/settings/home")});
    preloader().loadMenuSubj.Push({});
    EXPECT_EQ(log.take("Ignoring the request"), 2);
    step(2);

    const LoadingScreen& screen = *app().scenes().component<LoadingScreen>();
    const auto isTouchOn = [] {
        return std::ranges::any_of(app().scenes().components<EventSystem>(), &EventSystem::isEnabled);
    };
    float shown = screen.currentProgress;
    ASSERT_TRUE(stepUntil([&] {
        EXPECT_FALSE(isTouchOn());
        const float rise = screen.currentProgress - std::exchange(shown, screen.currentProgress);
        EXPECT_TRUE(rise >= 0 && rise < 0.51f / 60) << rise;
        return log.take("Setup is done.") > 0;
    }));
    EXPECT_GT(shown, 0);

    const Camera& camera = commonArgs().cameraController().MainCamera();
    step(2);
    EXPECT_FALSE(location().loadingIsCompleteFuture().isCompleted());
    step();
    EXPECT_TRUE(location().loadingIsCompleteFuture().isCompleted() && isTouchOn());
    EXPECT_TRUE(isLoadingScreenShown() && !camera.isEnabled());
    step();
    EXPECT_TRUE(!isLoadingScreenShown() && camera.isEnabled());
    EXPECT_EQ(commonArgs().gameSceneSettings().sceneAddress().value, "clinic");
    EXPECT_EQ(floorIndex(), 1);
}

// The cover hides whatever would open under it: the back key does nothing while it is up, rather than leaving the
// question whether to leave the game standing there once the floor, or the map, has come. Pressing in every frame of
// the loading presses in the frame that takes the cover away too, and that press came while the cover was on screen.
TEST_F(MainRoadTest, TheBackKeyDoesNothingWhileTheLoadingScreenIsUpAndAsksToLeaveOnceTheFloorShows) {
    const auto isAsking = [] {
        const auto* dialog = app().scenes().findObject("ExitDialog");
        return dialog && dialog->isActiveSelf();
    };
    const auto pressBackUntilShown = [&](const std::string& shown) {
        int presses = 0;
        while (isLoadingScreenShown() && presses < 1000) {
            player.back();
            ++presses;
            ASSERT_FALSE(isAsking()) << "after " << presses << " presses, the cover "
                                     << (isLoadingScreenShown() ? "still up" : "gone in the frame of the last");
        }
        ASSERT_FALSE(isLoadingScreenShown());
        EXPECT_GE(presses, 2);
        ASSERT_TRUE(stepUntil([&] { return player.reach(shown).isSome(); }));
        stepSeconds(1);
        EXPECT_FALSE(isAsking());
    };
    showMap();
    player.tap("ClinicWards");
    ASSERT_TRUE(isLoadingScreenShown());
    pressBackUntilShown("BackToMap");

    player.back();
    EXPECT_TRUE(isAsking());
    player.back();
    EXPECT_FALSE(isAsking());

    player.tap("BackToMap");
    ASSERT_TRUE(isLoadingScreenShown());
    pressBackUntilShown("BackToTitle");
    player.back();
    EXPECT_TRUE(isAsking());
}

TEST_F(MainRoadTest, ALocationThatCannotOpenLeadsBackToTheMapWithoutSaving) {
    struct Case {
        std::string file;
        std::string text;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases{{"home.scene.json", "{}", {"has no GameController"}},
                                  {"home.scene.json",
                                   R"({"Location": {"extends": "location/location", "FloorManager": {},
                          "GameController": {"floorManager": ".", "gameSceneSettings": "location/settings/home"}}})",
                                   {}},
                                  {"resources/DefaultSaveFiles/home.json",
                                   "[",
                                   {"Failed loading save file: ", "Failed loading default save file3: "}}};
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.text);
        showMap();
        assets().addFile(broken.file, broken.text);
        expectToBeSentBackFromHome();
        const std::vector<std::string> errors = log.takeErrors();
        EXPECT_THAT(errors, testing::Not(testing::IsEmpty()));
        for (const std::string& expected : broken.errors) {
            EXPECT_THAT(errors, testing::Contains(testing::HasSubstr(expected)));
        }
        EXPECT_EQ(log.take("Setup is done."), 0);
        restart();
    }
}

class MissingSettingsTest : public MainRoadTest {
protected:
    void onStarted() override {
        assets().addFile("resources/RizirizidPreloader.template.json", R"({"RizirizidPreloader": {
            "loadingScreenTemplate": "@/location/loading_screen", "timerSettings": "/timers/styles",
            "gameSettings": "/timers/styles"}})");
        MainRoadTest::onStarted();
    }
};

TEST_F(MissingSettingsTest, AFailureWhilePreparingDiscardsTheSaveLoad) {
    showMap();
    expectToBeSentBackFromHome();
    EXPECT_THAT(log.takeErrors(), testing::Contains(testing::HasSubstr("without the game settings")));
}

class MainRoadConsoleTest : public MainRoadTest {
protected:
    void onStarted() override {
        allowTheDevConsole();
        MainRoadTest::onStarted();
    }

    /// Opens it and scrolls its list down to the buttons about memory.
    void openTheConsoleAtItsMemoryButtons() {
        openTheDevConsole();
        play("wait 30");
        for (int drag = 0; drag < 8 && !(player.reach("LogBundleMemory") && player.reach("LogLiveObjects")); ++drag) {
            play("drag 640,500 640,300 \n wait 20");
        }
    }
};

// What the console's performance buttons report is what there is, and the pictures that its own panel drew go soon
// after it is closed when they are let go of, rather than being kept for ten seconds as what is merely out of sight is.
TEST_F(MainRoadConsoleTest, ThePerformanceButtonsReportMemoryAndObjectsAndLetGoOfUnusedPictures) {
    showMap();
    const engine::GlDevice& device = engine::screen().device();
    const auto onDevice = [&] {
        engine::renderSystem().capture();
        return device.reloadableCount();
    };
    openTheConsoleAtItsMemoryButtons();
    const std::size_t withPanel = onDevice();

    play("until LogBundleMemory \n tap LogBundleMemory \n tap LogLiveObjects");
    const auto reported = [&](const std::regex& pattern) {
        std::smatch figures;
        for (const std::string& line : log.lines(LogT::Debug)) {
            if (std::regex_search(line, figures, pattern)) {
                return std::pair(std::stoul(figures[1]), std::stoul(figures[2]));
            }
        }
        ADD_FAILURE() << "Nothing was reported.";
        return std::pair(0UL, 0UL);
    };
    const auto [allocated, reserved] =
        reported(std::regex(R"(DevConsole: (\d+) MB allocated, (\d+) MB reserved, \d+ MB of the heap in use)"));
    EXPECT_LE(allocated, reserved);
    const auto [alive, inMemory] = reported(std::regex(R"(DevConsole: (\d+) objects alive, (\d+) taking up memory)"));
    EXPECT_GT(alive, 1000U);
    EXPECT_LE(alive, inMemory);
    EXPECT_NEAR(static_cast<double>(alive), static_cast<double>(liveObjectCount()), 0.05 * static_cast<double>(alive));

    play("tap ReleaseUnusedPictures \n tap Options/Panel/Close");
    step(engine::GlDevice::RELEASE_AFTER_UNLOAD_FRAMES + 1);
    EXPECT_LT(onDevice(), withPanel);
}

} // namespace
} // namespace dv::game
