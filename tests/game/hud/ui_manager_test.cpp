/*
 * Drives the location's HUD through taps and checks what its buttons show and do: the floor
 * arrows, the way back to the map, overlay effects and the room editor's button. Button states are
 * compared after some steps, since the HUD follows popups, held objects and the editor as the game
 * runs. Settings such as locationMembers and roomEditorSettingsAddress are filled in before open,
 * which builds the location from them.
 */
#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "game/floors/floor_manager.h"
#include "game/hud/ui_manager.h"
#include "game/hud/ui_overlay_effect.h"
#include "game/location/game_controller.h"
#include "game/room_editor/room_editor_ui.h"
#include "kit/buttons/ui_button.h"
#include "services/popups/popup_manager.h"
#include "support/game/location_test.h"
#include "support/services/services_test.h"

namespace dv::game {
namespace {

using State = UIButton::State;

// An action of known length, so that a test can start a second overlay effect while the first is
// still running.
class OneSecond final : public TriggeredAction {
    Task<> PlayAction_CallFromBaseOnly(ActionRun) override { return delay(1); }
};

class HudTest : public test::LocationTest {
protected:
    void registerTypes(TypeRegistry& types) override {
        LocationTest::registerTypes(types);
        // The name is what the overlay template's JSON uses to refer to the action, so the two
        // must match.
        types.add<OneSecond>("OneSecond");
    }

    State stateOf(const std::string& button) const {
        return sceneObject(button).requireComponent<UIButton>().currentState();
    }
    FloorManagerInit& floors() const { return *commonArgs().floorManager; }

    // Leaves finger 1 pressed on the toy after dragging it aside. The caller has to lift it with
    // player.up(1) before a floor can change.
    void holdAToy() {
        spawn("test/toy", {0, GROUND_Y});
        player.down(1, "toy");
        player.move(1, screen({1, 0}));
        step(20);
    }
};

TEST_F(HudTest, TheArrowsRestAtTheEndsUnderAPopupAndWhileSomethingIsHeld) {
    open();
    EXPECT_EQ(stateOf("FloorUp"), State::Normal);
    // The visit starts on the lowest floor, so there is nowhere to go down to.
    EXPECT_EQ(stateOf("FloorDown"), State::Disabled);

    // The task is not awaited, because the popup is closed by hand further down.
    PopupManager::Instance()->ShowPopup(PopupManager::PopupType::NoInternet).forget();
    step(30);
    EXPECT_EQ(stateOf("FloorUp"), State::Disabled);
    EXPECT_FALSE(sceneObject("BackToMap").isActiveSelf());
    PopupManager::Instance()->CloseCurrentPopup();
    step(30);

    holdAToy();
    // A held object gives the arrow a state of its own, unlike the Disabled of a popup or a last
    // floor, and a tap on it must not start a change.
    EXPECT_EQ(stateOf("FloorUp"), State::Alternative);
    tap("FloorUp");
    EXPECT_FALSE(floors().isChangingFloor());
    player.up(1);
    step(20);

    tap("FloorUp");
    // This wait would also pass at once if the tap had been ignored; the two states checked next
    // prove that the floor did change.
    ASSERT_TRUE(stepUntil([&] { return !floors().isChangingFloor(); }));
    EXPECT_EQ(stateOf("FloorUp"), State::Disabled);
    EXPECT_EQ(stateOf("FloorDown"), State::Normal);

    tap("BackToMap");
    EXPECT_TRUE(controller().isExiting().value());
    EXPECT_EQ(test::analyticsEvents("game_leave").at(0).parameters,
              (Analytics::Parameters{{"location", SCENE_ADDRESS}}));
}

// The floor gets its own pair of buttons through its settings, apart from the HUD's arrows. A tap
// on one is reported even when the held toy keeps the floor from changing, but not when a change
// is already under way.
TEST_F(HudTest, AFloorsOwnButtonIsReportedUnlessAChangeIsRunning) {
    locationMembers = R"("children": {
        "Hud/ByHeight": {"children": {"Up": {"extends": "ui/round_button", "UiRect": {"position": [-300, 200]}},
                                      "Down": {"extends": "ui/round_button", "UiRect": {"position": [300, 200]}}}},
        "House/Lower": {"Floor": {"floorButtons": {"UpAndDownFloorButtons": {"floorButtonUp": "Up",
                                                                             "floorButtonDown": "Down"}}}}})";
    open();
    holdAToy();
    tap("Up");
    EXPECT_FALSE(floors().isChangingFloor());
    // The report names the floor the tap asked for, 1, though the view is still on floor 0.
    EXPECT_EQ(test::analyticsEvents("change_floor").at(0).parameters,
              (Analytics::Parameters{{"location", SCENE_ADDRESS}, {"from", 0}, {"to", 1}}));
    player.up(1);
    step(20);

    tap("Up");
    EXPECT_TRUE(floors().isChangingFloor());
    tap("Up");
    EXPECT_EQ(log.take("Floor is already changing"), 1);
    // Two reports for three taps: the one with the toy held and the one that started the change.
    // The third was turned away with the log line.
    EXPECT_EQ(test::analyticsEvents("change_floor").size(), 2);
}

// The first effect would run from 0 to 1 second and the second from 0.5 to 1.5, so the first task
// ends while the second effect is still on screen.
TEST_F(HudTest, AnOverlayEffectReplacesTheOneBeforeAndRemovesOnlyItself) {
    addTemplate("flash", R"({"UIOverlayEffect": {"triggeredActions": ["OneSecond"]}})");
    open();
    const auto show = [&] {
        return commonArgs().uiManager->ShowUIOverlayEffect(assets().load<UIOverlayEffect>("flash"), commonArgs());
    };
    const auto shown = [] { return app().scenes().components<UIOverlayEffect>().size(); };
    const Task<> first = show();
    stepSeconds(0.5f);
    const Task<> second = show();
    step();
    // Showing the second effect has already removed the first, half a second before its action was
    // due to end.
    EXPECT_EQ(shown(), 1);
    finish(first);
    step();
    // The first task still runs to its end, and its clean-up must leave the newer effect alone.
    EXPECT_EQ(shown(), 1);
    finish(second);
    step();
    EXPECT_EQ(shown(), 0);
}

// No editor settings are given here, so the button stays hidden, and a direct call returns a
// finished task with an empty result and logs why.
TEST_F(HudTest, TheRoomEditorsButtonShowsOnlyWhereTheLocationHasOneAndOpensItOnce) {
    open();
    EXPECT_FALSE(sceneObject("RoomEditor").isActiveSelf());
    EXPECT_TRUE(commonArgs().uiManager->TryToOpenRoomEditor().value()->isEmpty());
    EXPECT_EQ(log.take("Trying to open room editor, but it is not enabled in this location."), 1);
}

TEST_F(HudTest, TheRoomEditorsButtonOpensTheEditorAndComesBackWhenItCloses) {
    addFile("editor/catalogue.asset.json", R"({"RoomEditorAssets": {"categories": []}})");
    addFile("editor/settings.asset.json", R"({"RoomEditorSettings": {"assets": "catalogue",
        "assetsDemo": "catalogue", "packs": [], "roomEditorUiTemplate": "/room_editor/screen"}})");
    // Has to be set before open, as the HUD's button depends on the location having editor
    // settings.
    roomEditorSettingsAddress = "editor/settings";
    open();
    ASSERT_TRUE(sceneObject("RoomEditor").isActiveSelf());
    tap("RoomEditor");
    step(30);
    EXPECT_TRUE(commonArgs().roomEditorIsOpen());
    EXPECT_EQ(log.take("Trying to close character selection"), 1) << "The drawer is told to close as the editor opens.";
    EXPECT_FALSE(sceneObject("RoomEditor").isActiveSelf());
    EXPECT_FALSE(sceneObject("BackToMap").isActiveSelf());
    EXPECT_EQ(stateOf("FloorUp"), State::Disabled);
    // Asking again while the editor is open must yield a result without building a second screen,
    // which the count below confirms.
    EXPECT_TRUE(commonArgs().uiManager->TryToOpenRoomEditor().value().isSome());
    EXPECT_EQ(app().scenes().components<RoomEditorUI>().size(), 1u) << "The open editor is given back.";

    tap("TopLeft/Exit");
    // The editor counts as closed right after the tap, while its screen and the hidden buttons get
    // 60 steps to settle before they are checked.
    EXPECT_FALSE(commonArgs().roomEditorIsOpen());
    step(60);
    EXPECT_TRUE(sceneObject("RoomEditor").isActiveSelf());
    EXPECT_TRUE(sceneObject("BackToMap").isActiveSelf());
    EXPECT_EQ(stateOf("RoomEditor"), State::Normal) << "Entered once, it no longer calls for attention.";
    EXPECT_EQ(app().scenes().components<RoomEditorUI>().size(), 0u);
}

} // namespace
} // namespace dv::game
