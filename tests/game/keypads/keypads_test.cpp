#include "core/json/json.h"
#include "engine/ui/label.h"
#include "engine/ui/ray_caster.h"
#include "game/camera/camera_controller.h"
#include "game/clickables/clickable.h"
#include "game/floors/floor_manager.h"
#include "game/hud/ui_manager.h"
#include "game/keypads/password_input.h"
#include "game/keypads/password_protected_object.h"
#include "game/saving/spawning.h"
#include "kit/buttons/ui_button.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

/// Whether `line` shows `code` as a number of its own: timings and ids in the log hold digits too, and "12.1234 ms"
/// says nothing of a code 1234.
bool showsCode(std::string_view line, std::string_view code) {
    const auto digitOrPoint = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    for (std::size_t at = line.find(code); at != std::string_view::npos; at = line.find(code, at + 1)) {
        const std::size_t end = at + code.size();
        if ((at == 0 || !digitOrPoint(line[at - 1])) && (end == line.size() || !digitOrPoint(line[end]))) {
            return true;
        }
    }
    return false;
}

using KeypadState = PasswordInput::UIKeypadInput::State;

class KeypadTest : public test::LocationTest {
protected:
    /// A safe at x = 0 that opens with a tap, with a code button above it and a lamp that its actions switch.
    void openWithSafe(bool withRoomEditor) {
        if (withRoomEditor) {
            addFile("editor/catalogue.asset.json", R"({"RoomEditorAssets": {"categories": []}})");
            addFile("editor/settings.asset.json", R"({"RoomEditorSettings": {"assets": "catalogue",
                "assetsDemo": "catalogue", "packs": [], "roomEditorUiTemplate": "/room_editor/screen"}})");
            roomEditorSettingsAddress = "editor/settings";
        }
        open(format(R"({{"Safe": {}}})", objectWith("test/thing", R"(
            "Clickable": {},
            "PasswordProtectedObject": {
                "_passwordInputTemplate": "keypads/keypad",
                "_graphicRaycaster": "Code",
                "_passwordButton": "Code/Button",
                "_actionsSuccess": [{"ToggleObjectActiveThisHolder": {"active": true}}],
                "_actionsFail": [{"TriggeredDelay": 0.1}]
            })",
                                                    R"("position": [0, -2.5], "children": {"Code": {
                "position": [0, 1.4], "scale": 0.01, "UiRect": {"size": [200, 80]}, "Canvas": {"mode": "World"},
                "RayCaster": {},
                "children": {"Button": {
                    "UiRect": {"anchor": "Fill"}, "UiImage": "ui/button_pill_sun", "UIButton": {},
                    "UIButtonWithText": {"_button": ".", "_text": "Text"},
                    "children": {"Text": {"UiRect": {"anchor": "Fill"}, "Label": {"size": 30}}}
                }}
            }})")));
    }
    SceneObject& codeButton() const { return *sceneObject("Code").findDescendant("Button"); }
    PasswordProtectedObject& safe() const { return property<PasswordProtectedObject>("Safe"); }
    std::vector<Handle<PasswordInput>> keypads() const {
        std::vector<Handle<PasswordInput>> all;
        for (const auto& object : objects("keypad")) {
            if (object) {
                all.push_back(object->GetProperty<PasswordInput>());
            }
        }
        return all;
    }
    KeypadState keypadState() const {
        return dynamic_cast<const PasswordInput::UIKeypadInput&>(*keypadMechanism()).state();
    }
    const PasswordInput::IInputMechanism* keypadMechanism() const {
        const auto all = keypads();
        return all.empty() ? nullptr : &all.front()->inputMechanism();
    }
    void type(const std::string& digits) {
        for (const char digit : digits) {
            tap(format("Key{}", digit));
        }
    }
    std::string shown(int digit) const {
        return sceneObject("keypad").findDescendant(format("Digit{}", digit))->requireComponent<Label>().text();
    }
    bool rayCasterListed(std::string_view owner) const {
        const auto casters = commonArgs().initParameters->graphicRaycastersForUI.value();
        return std::ranges::any_of(
            casters, [&](const Handle<RayCaster>& caster) { return caster && caster->sceneObject().name() == owner; });
    }
    bool gone() {
        return stepUntil([&] { return objects("keypad").empty(); });
    }
    /// A code that differs from the safe's.
    std::string otherCode() const { return safe().password() == "1234" ? "4321" : "1234"; }
};

TEST(PasswordTest, AMadeUpCodeHasFourDigitsAndNeverStartsWithZero) {
    for (int i = 0; i < 300; ++i) {
        const std::string code = PasswordProtectedObject::MakeUpPassword();
        ASSERT_EQ(code.size(), 4U);
        ASSERT_TRUE(code[0] >= '1' && code[0] <= '9') << code;
        ASSERT_TRUE(std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; })) << code;
    }
}

TEST_F(KeypadTest, AWrongCodeKeepsTheKeypadOpenAndTheRightOneOpensTheSafe) {
    openWithSafe(false);
    EXPECT_FALSE(codeButton().isActiveSelf()) << "Outside a room editor the code never shows.";
    tap("Safe");
    ASSERT_EQ(keypads().size(), 1U);
    EXPECT_TRUE(keypads().front()->isVisible().value());
    EXPECT_TRUE(rayCasterListed("keypad"));
    EXPECT_EQ(log.take("Spawned the keypad forwarder"), 1);
    // A tap on the safe while its keypad is up opens no other, and leaves this one working.
    finish(property<Clickable>("Safe").InvokeAction(TriggerActionsParams(commonArgs())));
    EXPECT_EQ(keypads().size(), 1U);

    const std::string wrong = otherCode();
    type(wrong.substr(0, 3));
    EXPECT_EQ(keypadState(), KeypadState::Three);
    EXPECT_EQ(shown(3), wrong.substr(2, 1));
    EXPECT_EQ(shown(4), "");
    tap(format("Key{}", wrong[3]));
    EXPECT_EQ(keypadState(), KeypadState::False);
    ASSERT_TRUE(stepUntil([&] { return keypadState() == KeypadState::Default; }));
    EXPECT_EQ(shown(1), "");
    EXPECT_EQ(keypads().size(), 1U) << "A wrong code leaves it open.";

    type(safe().password());
    EXPECT_TRUE(gone());
    EXPECT_FALSE(rayCasterListed("keypad"));
    EXPECT_FALSE(safe().openKeypad());
    tap("Safe");
    EXPECT_EQ(keypads().size(), 1U) << "It opens again after it has closed.";
    step(30);
    tap("Close");
    EXPECT_TRUE(gone());
}

// A safe that goes while its keypad is up takes the keypad with it: one finger may throw the safe away in the room
// editor while another taps its code, before the safe has shrunk away or even before it is let go over the bin. Left
// behind, the keypad had nobody to hear its close button, and its shade covered the room for good.
TEST_F(KeypadTest, AKeypadGoesWithTheSafeThatIsThrownAwayWhileItIsUp) {
    for (const bool openedWhileShrinking : {false, true}) {
        SCOPED_TRACE(openedWhileShrinking ? "opened while the safe shrinks away" : "open when the safe is thrown away");
        openWithSafe(false);
        const auto openKeypad = [&] {
            finish(property<Clickable>("Safe").InvokeAction(TriggerActionsParams(commonArgs())));
        };
        if (!openedWhileShrinking) {
            openKeypad();
            step(30);
        }
        std::ignore = Spawning::Destroy(object("Safe"), resolver(), Spawning::DeletePurpose::ForceDestroy);
        if (openedWhileShrinking) {
            step(5);
            openKeypad();
        }
        ASSERT_EQ(keypads().size(), 1U) << "the keypad came up";
        EXPECT_TRUE(gone());
        EXPECT_TRUE(objects("Safe").empty());
        EXPECT_FALSE(rayCasterListed("keypad")) << "the room takes touches again";
    }
}

// The keypad stands over the screen, wherever the view is. It went out of sight, still open, as the view came to a
// floor where something was left to land, and the safe took no tap for the rest of the visit. It stays in sight as the
// view rides, its cross closes it, and the safe opens again.
TEST_F(KeypadTest, AKeypadStaysUpWhileTheViewGoesToAnotherFloor) {
    openWithSafe(false);
    // A toy in the air upstairs lands as the view goes there.
    ASSERT_TRUE(Spawning::Spawn(Vector3(1, 16, 0), {"test/toy"}, commonArgs(), {.fall = false}));
    tap("Safe");
    ASSERT_EQ(keypads().size(), 1U);
    const Handle<CameraControllerInit> camera(commonArgs().cameraController());
    const auto goTo = [&](int floor) {
        return finish(commonArgs().floorManager->ChangeCurrentFloor(
            floor, [camera] { return camera->DelayCameraMovement(); },
            [camera](FloorInit& next) { return camera->SwitchFloor(next, false); }));
    };
    ASSERT_TRUE(goTo(1));
    ASSERT_TRUE(object("toy").IsSnappedToSurface()) << "the toy has landed";
    step(30);
    ASSERT_EQ(keypads().size(), 1U);
    EXPECT_TRUE(sceneObject("keypad").isActiveInHierarchy()) << "the keypad is still in sight";
    EXPECT_TRUE(rayCasterListed("keypad"));
    tap("Close");
    EXPECT_TRUE(gone());
    ASSERT_TRUE(goTo(0));
    tap("Safe");
    EXPECT_EQ(keypads().size(), 1U) << "the safe opens again";
}

TEST_F(KeypadTest, InTheRoomEditorANewCodeIsTakenAndKeptWithoutEverBeingLogged) {
    openWithSafe(true);
    EXPECT_FALSE(codeButton().isActiveSelf());
    std::ignore = commonArgs().uiManager->TryToOpenRoomEditor();
    ASSERT_TRUE(stepUntil([&] { return commonArgs().roomEditorIsOpen(); }));
    step(30);
    ASSERT_TRUE(codeButton().isActiveSelf());
    const std::string before = safe().password();
    EXPECT_EQ(sceneObject("Code").findDescendant("Text")->requireComponent<Label>().text(), before);

    tap("Code/Button");
    ASSERT_EQ(keypads().size(), 1U);
    EXPECT_TRUE(keypads().front()->changePasswordMode());
    step(30);
    tap("Close");
    EXPECT_TRUE(gone());
    EXPECT_EQ(log.take("Password was not set."), 1);

    tap("Code/Button");
    const std::string code = otherCode();
    type(code);
    EXPECT_TRUE(gone());
    EXPECT_EQ(safe().password(), code);
    EXPECT_EQ(sceneObject("Code").findDescendant("Text")->requireComponent<Label>().text(), code);
    EXPECT_EQ(log.take("Password set to: "), 1);
    EXPECT_EQ(log.take("Password is: "), 2);
    for (const LogT level : {LogT::Debug, LogT::Info, LogT::Warning}) {
        for (const std::string& line : log.lines(level)) {
            EXPECT_FALSE(showsCode(line, code)) << line;
            EXPECT_FALSE(showsCode(line, before)) << line;
        }
    }

    reopen();
    EXPECT_EQ(safe().password(), code);
    EXPECT_NE(savedText().find(format(R"({{"t":35,"p":"{}"}})", code)), std::string::npos) << savedText();
}

TEST_F(KeypadTest, AKeypadThatWasOpenWhenTheGameSavedIsGoneAfterTheLoad) {
    openWithSafe(false);
    tap("Safe");
    ASSERT_EQ(keypads().size(), 1U);
    relaunch();
    EXPECT_NE(savedText().find("keypads/keypad"), std::string::npos) << "The save caught it.";
    EXPECT_TRUE(gone());
    tap("Safe");
    EXPECT_EQ(keypads().size(), 1U);
}

TEST_F(KeypadTest, ARecordWithoutACodeKeepsTheMadeUpOne) {
    openWithSafe(false);
    const std::string made = safe().password();
    std::ignore = restoreWith("Safe", {std::make_shared<PasswordProtectedObjectSaveData>("")});
    EXPECT_EQ(safe().password(), made);
    std::ignore = restoreWith("Safe", {std::make_shared<PasswordProtectedObjectSaveData>("5061")});
    EXPECT_EQ(safe().password(), "5061");
    EXPECT_EQ(SerializedInteractableConverter::WriteJson(safe().CreateSaveData()).write(), R"({"t":35,"p":"5061"})");
    const auto read = PasswordProtectedObjectSaveData::ReadFromJObject(Json::parse(R"({"t":35})"));
    EXPECT_EQ(std::static_pointer_cast<const PasswordProtectedObjectSaveData>(read)->password, "");
}

} // namespace
} // namespace dv::game
