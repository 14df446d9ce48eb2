#include "engine/assets/asset_catalogue.h"
#include "engine/render/screen.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/camera/panel_in_sight.h"
#include "game/character_editor/save_file.h"
#include "game/characters/character.h"
#include "game/floors/floor_manager.h"
#include "game/menu/floor_button.h"
#include "game/objects/init_parameters.h"
#include "game/objects/interactable_object.h"
#include "game/objects/interactable_object_holder.h"
#include "game/poses/character_runtime.h"
#include "game/timers/timer_save_file.h"
#include "kit/buttons/ui_button.h"
#include "services/screen_elements/gui_elements_manager.h"
#include "support/engine/inline_content.h"
#include "support/game/play_test.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

class MenuTest : public test::PlayTest {
protected:
    static bool isShown(const std::string& key) { return GuiElementsManager::Instance()->GetVisualState(key); }
    static std::string textOf(const std::string& badge, const std::string& label) {
        return app().scenes().findObject(badge)->findDescendant(label)->requireComponent<Label>().text();
    }
    // Starts again from a save whose timers are these, and opens the map.
    void openTheMapWith(const TimerControllerSaveFile& timers) {
        dataFolder().write("Save_Timers.dat", timers.WriteToJsonString(false));
        restart();
        showMap();
    }
};

TEST_F(MenuTest, TheTitleIconsGoAtOnceAndReturnOnlyWhenTheTitleHas) {
    play("wait 90");
    EXPECT_FALSE(isShown("GrownUpsIcon")) << "under the privacy popup";
    play("dismiss IntroPrivacyPopup/Window/Close");
    EXPECT_TRUE(isShown("GrownUpsIcon"));
    EXPECT_FALSE(isShown("GameExit"));

    play("tap Play \n wait 2");
    EXPECT_FALSE(isShown("GrownUpsIcon"));
    play("wait 70 \n tap BackToTitle \n wait 50");
    EXPECT_FALSE(isShown("GrownUpsIcon"));
    play("wait 20");
    EXPECT_TRUE(isShown("GrownUpsIcon"));
}

TEST_F(MenuTest, TheGameQuitsQuietlyWhileTheTitlesCharacterEditorIsOpen) {
    play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until CharacterMenu \n wait 150 \n tap CharacterMenu \n "
         "wait 240");
    EXPECT_TRUE(player.reach("Close")) << "the editor's strip of slots";
    EXPECT_FALSE(player.reach("Play"));
    // A new character in the middle slot speaks through the title's own sounds.
    const Vector2Int size = engine::screen().size();
    play(format("tap {},{} \n wait 120", size.x / 2, size.y * 54 / 100));
    int speaking = 0;
    for (InteractableObjectHolder* holder : app().scenes().components<InteractableObjectHolder>()) {
        const Handle<SpineCharacter> character = GetProperty<SpineCharacter>(holder->interactableObject().properties());
        const Handle<SpineCharacterInit> emotions = character ? character->emotions() : Handle<SpineCharacterInit>();
        speaking += emotions && emotions->hasAudioManager() ? 1 : 0;
    }
    EXPECT_GE(speaking, 1);
    // The game ends here, with the editor open: the window closes with the title, and nothing is logged as an error.
}

TEST_F(MenuTest, TheTitlesCharacterEditorButtonStandsOutUntilTheEditorHasBeenOpened) {
    const auto stateOfTheButton = [] {
        return app().scenes().findObject("CharacterMenu")->requireComponent<UIButton>().currentState();
    };
    play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until CharacterMenu \n wait 150");
    EXPECT_EQ(stateOfTheButton(), UIButton::State::Alternative) << "a fresh install";
    play("tap CharacterMenu \n wait 240");
    ASSERT_TRUE(player.reach("Close"));
    play("tap Close \n wait 240");
    ASSERT_TRUE(player.reach("CharacterMenu"));
    EXPECT_EQ(stateOfTheButton(), UIButton::State::Normal) << "as soon as the title is back";
    restart();
    play("wait 90 \n until CharacterMenu \n wait 150");
    EXPECT_EQ(stateOfTheButton(), UIButton::State::Normal) << "and after a restart";
}

TEST_F(MenuTest, TheTitlesCharacterEditorKeepsEveryTouchFromTheTitleUnderIt) {
    play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until CharacterMenu \n wait 150 \n tap CharacterMenu \n "
         "wait 240 \n tap Slot \n wait 240");
    ASSERT_TRUE(player.reach("Randomize")) << "the editing screen";
    EXPECT_FALSE(player.reach("Play"));
    EXPECT_FALSE(player.reach("CharacterMenu"));
    EXPECT_TRUE(player.reach("TapArea")) << "the character's own parts still answer";
    // The wall beside the items, over the title's play button, and the rug beside the character, over its editor
    // button.
    const Vector2Int size = engine::screen().size();
    play(format("tap {},{} \n wait 30 \n tap {},{} \n wait 60", size.x * 44 / 100, size.y * 67 / 100, size.x * 34 / 100,
                size.y * 65 / 100));
    play("tap Close \n wait 240");
    EXPECT_TRUE(player.reach("Play")) << "the title, not the map";
    EXPECT_FALSE(player.reach("BackToTitle"));
}

TEST_F(MenuTest, TheTitlesCharacterEditorClosesOnAFullDiskAndTheTitleComesBack) {
    play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until CharacterMenu \n wait 150 \n tap CharacterMenu \n "
         "wait 240");
    ASSERT_TRUE(player.reach("Close"));
    engine::dataFolder().setStepHook([](engine::FileStep step, const std::string& name) {
        if (step == engine::FileStep::Write && name.starts_with("Save_CharacterEditorV2")) {
            throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
        }
    });
    play("tap Close \n wait 240");
    engine::dataFolder().setStepHook({});
    EXPECT_GE(log.take("No space left"), 1);
    EXPECT_TRUE(player.reach("Play")) << "the title, with its buttons";
    EXPECT_FALSE(player.reach("Close"));
    EXPECT_FALSE(engine::dataFolder().exists("Save_CharacterEditorV2.dat"));
}

TEST_F(MenuTest, ACharacterSavedInTheTitlesEditorIsKeptWhenTheGameGoesToTheBackgroundOrQuitsWithTheEditorOpen) {
    // A new character in that slot, which a first tap brings to the middle of the strip where it is not there yet.
    const auto openTheEditorAndSaveANewCharacter = [this](int slot) {
        play(format("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until CharacterMenu \n wait 150 \n "
                    "tap CharacterMenu \n wait 240 \n tap Slot@{} \n wait 240",
                    slot));
        if (!player.reach("Randomize")) {
            play(format("tap Slot@{} \n wait 240", slot));
        }
        play("tap Randomize \n wait 60 \n tap Save \n wait 240");
        ASSERT_TRUE(player.reach("Close")) << "back on the strip of slots";
    };

    openTheEditorAndSaveANewCharacter(1);
    player.pause();
    EXPECT_EQ(charactersOnDisk(), 1) << "written as the game went to the background";
    player.resume();
    // The game is ended in the background, as a phone does, and starts again on the title.
    restart();
    openTheEditorAndSaveANewCharacter(2);
    EXPECT_EQ(charactersOnDisk(), 1) << "the second is not written yet";
    restart();
    EXPECT_EQ(charactersOnDisk(), 2) << "written as the game quit";
    play("wait 90 \n until CharacterMenu \n wait 150 \n tap CharacterMenu \n wait 240");
    int deletable = 0;
    for (const drive::Touchable& touchable : player.touchables()) {
        deletable += touchable.object->name() == "Delete" ? 1 : 0;
    }
    EXPECT_EQ(deletable, 2) << "both are on the strip again";
}

TEST_F(MenuTest, AVisitEndsOnTheMapAndTheResetButtonForgetsIt) {
    showMap();
    visit("HomeAttic");
    EXPECT_EQ(test::analyticsEvents("menu_game_select").at(0).parameters,
              (Analytics::Parameters{{"item", "Floor3_Left"}, {"location", "home"}, {"active_timers", 0}}));
    leave();
    EXPECT_FALSE(player.reach("Play") || isShown("GrownUpsIcon"));

    play("tap BackToTitle \n wait 100 \n tap Corner/Reset \n dismiss ClearSavePopup/Window/Close");
    EXPECT_TRUE(dataFolder().exists("Save_home.dat"));
    play("wait 30 \n tap Corner/Reset \n dismiss ClearSavePopup/Window/Reset");
    EXPECT_FALSE(dataFolder().exists("Save_home.dat"));
    EXPECT_TRUE(isShown("GrownUpsIcon"));
    EXPECT_FALSE(isShown("ResetMapMainMenuButton"));
}

// A child who slid the street along to the workshop finds it there again when the visit ends, and not Home at the
// street's start; from the title the map opens at its start, as the title's slide expects.
TEST_F(MenuTest, TheMapComesBackSlidToTheHouseThatWasVisited) {
    const auto slidTo = [] {
        return app().scenes().findObject("Map")->requireComponent<engine::ScrollView>().normalizedPosition().x;
    };
    showMap();
    ASSERT_FALSE(player.reach("WorkshopGroundFloor"));
    play("drag 1000,360 100,360 \n wait 60");
    const float slid = slidTo();
    ASSERT_GT(slid, 0.2f);
    ASSERT_TRUE(player.reach("WorkshopGroundFloor"));

    visit("WorkshopGroundFloor");
    leave();
    EXPECT_NEAR(slidTo(), slid, 0.01f);
    EXPECT_TRUE(player.reach("WorkshopGroundFloor")) << "the map came back at Home's end of the street";

    play("tap BackToTitle \n wait 100 \n tap Play \n wait 70");
    EXPECT_NEAR(slidTo(), 0, 0.01f);
    EXPECT_TRUE(player.reach("HomeGroundFloor"));
}

TEST_F(MenuTest, ABadgeCountsDownOnTheWallClockAndOpensTheFloorOfItsTimer) {
    const auto running = [](const std::string& id, std::int64_t seconds, int floor, float x) {
        return TimerSaveData{.location = SceneLocation{{id}},
                             .sceneData = {{"home"}, floor, x},
                             .timerState = {TimerStatus::TimerActive, {clocks().unixSeconds(), seconds}}};
    };
    openTheMapWith({{running("Truck", 9000, 0, -5), running("Taxi", 3700, 2, 3)}});
    EXPECT_TRUE(textOf("HomeTimer", "Time").starts_with("01:01:")) << textOf("HomeTimer", "Time");
    EXPECT_EQ(textOf("HomeTimer", "Count"), "2");
    EXPECT_FALSE(player.reach("ClinicTimer/Shown"));

    timeSource().skip(120);
    stepSeconds(1.1f);
    EXPECT_TRUE(textOf("HomeTimer", "Time").starts_with("59:")) << textOf("HomeTimer", "Time");

    visit("HomeTimer/Shown");
    EXPECT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 2);
    EXPECT_FLOAT_EQ(commonArgs().cameraController().transform().position().x, 3);
    EXPECT_EQ(
        test::analyticsEvents("menu_timer_game_select").at(0).parameters,
        (Analytics::Parameters{{"item", "Floor3_specificScrollPosition"}, {"location", "home"}, {"active_timers", 2}}));
}

// The garden has a truck too, and the map shows its countdown by the garden, whose badge opens the lawn where the
// truck stands.
TEST_F(MenuTest, TheGardensTruckCountsDownOnABadgeOfItsOwn) {
    openTheMapWith({{{.location = SceneLocation{{"GardenTruck"}},
                      .sceneData = {{"garden"}, 0, 14},
                      .timerState = {TimerStatus::TimerActive, {clocks().unixSeconds(), 600}}}}});
    ASSERT_TRUE(app().scenes().findObject("GardenTimer")) << "the garden has a badge";
    EXPECT_TRUE(textOf("GardenTimer", "Time").starts_with("09:") || textOf("GardenTimer", "Time").starts_with("10:"))
        << textOf("GardenTimer", "Time");
    EXPECT_EQ(textOf("GardenTimer", "Count"), "1");
    EXPECT_FALSE(player.reach("ClinicTimer/Shown") || player.reach("HomeTimer/Shown"));

    visit("GardenTimer/Shown");
    EXPECT_EQ(commonArgs().floorManager->currentFloorIndex().value(), 0);
    EXPECT_FLOAT_EQ(commonArgs().cameraController().transform().position().x, 14);
}

TEST_F(MenuTest, ABadgeWaitsNoLongerThanItsTimerAfterTheClockIsSetBackPastItsStart) {
    openTheMapWith({{{.location = SceneLocation{{"Taxi"}},
                      .sceneData = {{"home"}, 2, 3},
                      .timerState = {TimerStatus::TimerActive, {clocks().unixSeconds(), 3700}}}}});
    timeSource().setUtcNow(timeSource().utcNow() - std::chrono::hours(2));
    stepSeconds(2.1f);
    EXPECT_TRUE(textOf("HomeTimer", "Time").starts_with("01:01:")) << textOf("HomeTimer", "Time");
}

TEST_F(MenuTest, AFloorButtonsFirstTimePositionIsUsedOnce) {
    const auto click = [] {
        return test::makeObject(R"({"FloorButton": {"positionV2": {"side": "Right"},
            "customFloorPositionOverrideForFirstTime": {"position": {"scrollPosition": 4}, "prefValKey": "Seen"}}})")
            .requireComponent<FloorButton>()
            .ToGameSceneArgs()
            .floorPosition;
    };
    EXPECT_EQ(click(), FloorPosition(4.f));
    restart();
    EXPECT_EQ(click(), FloorPosition(FloorSide::Right));
}

class MapEndsTest : public test::PlayTest, public testing::WithParamInterface<Vector2Int> {
protected:
    void configure(engine::ApplicationOptions& options) override {
        PlayTest::configure(options);
        options.screenSize = GetParam();
    }

    /// How far the roof stands in from the map's left and right edges, as shares of the map's width.
    static std::pair<float, float> roofMargins(const std::string& house) {
        SceneObject* map = app().scenes().findObject("Map");
        const auto view = map->requireComponent<engine::UiRect>().worldCorners();
        const auto roof =
            map->findDescendant(house)->findDescendant("Roof")->requireComponent<engine::UiRect>().worldCorners();
        const float width = view[2].x - view[0].x;
        return {(roof[0].x - view[0].x) / width, (view[2].x - roof[2].x) / width};
    }
};

TEST_P(MapEndsTest, HomesRoofStandsAsFarInFromTheLeftEdgeAsTheWorkshopsFromTheRightOne) {
    showMap();
    play("wait 60");
    const float left = roofMargins("Home").first;
    auto& scroll = app().scenes().findObject("Map")->requireComponent<engine::ScrollView>();
    scroll.setNormalizedPosition(engine::AXIS_X, 1);
    play("wait 60");
    const float right = roofMargins("Workshop").second;
    // About 60 of the 1280 units that a 16:9 or 4:3 screen is wide.
    EXPECT_GT(right, 0.04f);
    EXPECT_GT(left, 0.04f) << "Home's roof touches the screen's left edge";
    EXPECT_GT(left, right * 0.9f);
}

// 4:3 at two sizes, 16:9 and 21:9.
INSTANTIATE_TEST_SUITE_P(Screens, MapEndsTest,
                         ::testing::Values(Vector2Int(960, 720), Vector2Int(1024, 768), Vector2Int(1280, 720),
                                           Vector2Int(1680, 720)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

// The title's corner buttons, the grown-ups' own one that clears the saves among them, are as big as a finger on a
// 4:3, a 16:9 and a 21:9 screen alike: the title shrinks to fit a narrow screen, but its corners do not.
class TitleCornersTest : public MapEndsTest {};

TEST_P(TitleCornersTest, TheButtonThatClearsTheSavesIsAsBigAsTheOtherCornerButtonsOnEveryScreen) {
    play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until Play \n wait 150");
    ASSERT_TRUE(GuiElementsManager::Instance()->GetVisualState("ResetMapMainMenuButton"));
    // By the end of its path, as a finger names it.
    const auto shapeOf = [](const std::string& path) {
        for (engine::UiRect* rect : app().scenes().components<engine::UiRect>()) {
            if (("/" + rect->sceneObject().path()).ends_with("/" + path)) {
                return screenRectOf(*rect);
            }
        }
        return Rect();
    };
    const auto lines = [](const Rect& shape) { return shape.width * 720.f / static_cast<float>(GetParam().y); };
    const Rect reset = shapeOf("Corner/Reset");
    EXPECT_GE(lines(reset), 80.f);
    EXPECT_NEAR(lines(reset), lines(shapeOf("GrownUpsIcon/Button")), 1.f);
    EXPECT_TRUE(player.reach("Corner/Reset"));
    EXPECT_TRUE(reset.xMin() >= 0 && reset.yMin() >= 0 && reset.xMax() <= static_cast<float>(GetParam().x) &&
                reset.yMax() <= static_cast<float>(GetParam().y))
        << reset.ToString() << " sticks out of the screen";
}

// The round buttons of the title and the map, which lie on canvases that shrink to fit a narrow screen, keep the size
// of the corner buttons, and so of the HUD's, on every screen: at 1024x768 the disc of the map's way back was about 66
// pixels across and that of the character editor's button about 72. Each is measured on its own screen, once it is in.
TEST_P(TitleCornersTest, TheTitlesAndTheMapsRoundButtonsAreAsBigAsAFingerOnEveryScreen) {
    const auto lines = [](const Rect& shape) { return shape.width * 720.f / static_cast<float>(GetParam().y); };
    const auto check = [&](const std::string& button) {
        SCOPED_TRACE(button);
        const auto* object = app().scenes().findObject(button);
        ASSERT_NE(object, nullptr);
        const Rect shape = screenRectOf(object->requireComponent<engine::UiRect>());
        EXPECT_GE(shape.width, 80.f);
        EXPECT_GE(lines(shape), 80.f);
        EXPECT_TRUE(player.reach(button));
        EXPECT_TRUE(shape.xMin() >= 0 && shape.yMin() >= 0 && shape.xMax() <= static_cast<float>(GetParam().x) &&
                    shape.yMax() <= static_cast<float>(GetParam().y))
            << shape.ToString() << " sticks out of the screen";
    };
    play("wait 90 \n dismiss IntroPrivacyPopup/Window/Close \n until Play \n wait 150");
    check("CharacterMenu");
    check("Corner/Reset");
    play("tap Play \n until BackToTitle \n wait 60");
    check("BackToTitle");
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleCornersTest,
                         ::testing::Values(Vector2Int(1024, 768), Vector2Int(1280, 720), Vector2Int(1920, 1080),
                                           Vector2Int(2560, 1080)),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return format("{}x{}", info.param.x, info.param.y);
                         });

} // namespace
} // namespace dv::game
