/*
 * Checks interface elements that hide and slide away while somebody holds their key. Docks look up
 * holds in the GuiElementsManager, which has to exist before a dock is made; the tests set holds
 * and then read position, scale or touchability. The main menu button is driven by a reactive flag
 * instead of a key.
 */
#include "engine/collision/collider.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "kit/buttons/ui_button.h"
#include "services/screen_elements/docks.h"
#include "services/screen_elements/main_menu_buttons.h"
#include "support/engine/inline_content.h"
#include "support/services/services_test.h"

namespace dv::services {
namespace {

class DocksTest : public test::ServicesTest {
protected:
    void onStarted() override { spawn<GuiElementsManager>(); }

    // Holding a key hides the elements that use it. Holds are kept per owner, so a release counts
    // only for the owner named.
    static void hold(const std::string& key, bool isHeld, const std::string& owner = "Test") {
        GuiElementsManager::Instance()->SetElementStatus(key, owner, isHeld);
    }
};

TEST_F(DocksTest, AnElementIsHiddenWhileAnyOwnerHoldsEitherOfItsKeys) {
    // The hold comes before the dock exists, so the dock has to pick up the current status when it
    // is made.
    hold("Own", true);
    const Button& button =
        test::makeObject(R"({"Button": {}, "GuiButtonBaseDock": {"Key": "Own", "GroupKey": "Group", "Button": "."}})")
            .requireComponent<Button>();
    EXPECT_FALSE(button.isInteractable());

    hold("Group", true, "A");
    hold("Group", true, "B");
    // Releasing "Own" leaves the group held by A and B, and releasing A still leaves B. The button
    // returns only with the last release.
    hold("Own", false);
    hold("Group", false, "A");
    EXPECT_FALSE(button.isInteractable());
    hold("Group", false, "B");
    EXPECT_TRUE(button.isInteractable());
}

TEST_F(DocksTest, SlidingDocksTakeTouchesOnlyWhenFullyIn) {
    // Each kind of dock blocks touches through a different component, so each case brings its own
    // way to ask.
    struct Case {
        std::string components;
        std::function<bool(SceneObject&)> isTouchable;
    };
    const auto isTarget = [](SceneObject& dock) { return dock.requireComponent<Graphic>().isTouchTarget(); };
    // The settings shared by three docks: from -200 when hidden to 50 when visible, in one second.
    // The fourth dock names its fields differently and spells them out.
    const std::string slide = R"("Key": "K", "Transform": ".", "Hidden": [0, -200], "Visible": [0, 50], "Time": 1)";
    const Case cases[] = {
        {R"("Button": {}, "GuiButtonBasedTweenDock": {"Button": ".", )" + slide + "}",
         [](SceneObject& dock) { return dock.requireComponent<Button>().isInteractable(); }},
        {R"("TouchArea": {}, "GuiImageBasedTweenDock": {"PhysicsImage": ".", )" + slide + "}", isTarget},
        {R"("BoxCollider": {}, "GuiPhysicsBasedTweenDock": {"Collider": ".", )" + slide + "}",
         [](SceneObject& dock) { return dock.requireComponent<Collider>().isEnabled(); }},
        {R"("UiRect": {}, "TouchArea": {}, "GuiImageBasedAnchoredPositionDock": {"Key": "K", "PhysicsImage": ".",
            "transform": ".", "hidden": [0, -200], "visible": [0, 50], "duration": 1})",
         isTarget},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.components);
        // The previous pass ends with the key held, so it is released before the next dock is
        // made. The dock still starts at its hidden height and slides in from there.
        hold("K", false);
        const Handle<SceneObject> dock = test::makeObject("{" + each.components + "}");
        const auto height = [&] { return dock->transform().localPosition().y; };
        EXPECT_EQ(height(), -200);
        stepSeconds(0.5f);
        EXPECT_FALSE(each.isTouchable(*dock));

        // A slide in that is overtaken never finishes.
        hold("K", true);
        // Waiting in vain is the point here: the dock returns to -200 without becoming touchable
        // on the way.
        EXPECT_FALSE(stepUntil([&] { return each.isTouchable(*dock); }, 240));
        EXPECT_EQ(height(), -200);

        hold("K", false);
        EXPECT_TRUE(stepUntil([&] { return each.isTouchable(*dock); }));
        EXPECT_EQ(height(), 50);
        hold("K", true);
        // No time is stepped after the hold: touches stop at once, before the dock has moved.
        EXPECT_FALSE(each.isTouchable(*dock));
        // Removed immediately, so that it does not answer to the same key in the next pass.
        dock->destroyNow();
    }
}

TEST_F(DocksTest, TheResizingDockFollowsTheScreensShape) {
    // A wide screen (2400 by 1000) gives 1.35 and a tall one (768 by 1024) gives 1.1. The size is
    // set before the dock is made, because the scale is read without stepping a frame.
    for (const auto& [size, scale] : {std::pair(Vector2Int(2400, 1000), 1.35f), {Vector2Int(768, 1024), 1.1f}}) {
        screen().setSize(size);
        const SceneObject& dock =
            test::makeObject(R"({"GuiImageBasedTweenDockWithResize": {"Transform": ".", "transformToScale": "."}})");
        EXPECT_NEAR(dock.transform().localScale().y, scale, 0.001f);
    }
}

TEST_F(DocksTest, AMainMenuButtonTurnsRoundHalfWay) {
    SceneObject& parent = test::makeObject(R"({"UiRect": {"size": 100}})");
    const RxRef<bool> show(false);
    MainMenuButtons::SetupMainMenuUiElement(
        parent.transform(), test::makeTemplate(R"({"name": "Play", "UIButton": {}})").requireComponent<UIButton>(),
        [] {}, show, -1, parent.transform());
    // The button is placed inside a newly created parent, and it is the button's own position
    // within it that moves.
    const UiRect& button = UiRect::of(parent.find("Play parent (created)")->child(0));

    // The button covers 400 units in a second, and a change of direction starts from where it is:
    // up 200 in half a second to -200, back 100 in a quarter to -300, then the remaining 300
    // within the last second. The tolerance of 8 is 0.02 seconds of movement.
    for (const auto& [isShown, seconds, y] :
         {std::tuple(false, 1.f, -400), {true, 0.5f, -200}, {false, 0.25f, -300}, {true, 1.f, 0}}) {
        show.setValue(isShown);
        stepSeconds(seconds);
        EXPECT_NEAR(button.anchoredPosition().y, y, 8);
    }
}

} // namespace
} // namespace dv::services
