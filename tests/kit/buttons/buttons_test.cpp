/*
 * Puts buttons on a canvas and drives them with a simulated finger, checking their state, their
 * scale, their clicks and finally their drawn colours. What a button does is bound through a
 * tracker, and several tests turn on what is left once that tracker ends. Some checks come
 * straight after a call with no step between, because the change must show at once; others step
 * first, to let an animation or an update run.
 */
#include "core/reactive/to_rx_val.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/ui/canvas.h"
#include "kit/buttons/ui_button.h"
#include "support/kit/kit_test.h"

namespace dv::kit {
namespace {

using test::Looks;
using test::partOf;
using State = UIButton::State;

struct Buttons : test::KitUiTest {
    void TearDown() override {
        // The bindings capture this fixture, so they are ended before the base class takes its own
        // things down.
        tracker.Dispose();
        KitUiTest::TearDown();
    }

    UIButton& addButton(const std::string& name, float x) {
        return partOf<UIButton>(makeOnCanvas(
            format(R"({{"extends": "ui/round_button", "name": "{}", "UiRect": {{"position": [{}, 0]}}}})", name, x)));
    }

    UIButton& addCountingButton() {
        UIButton& button = addButton("Home", 0);
        button.Apply(UIButton::Data([this] { ++clicks; }), tracker);
        step();
        return button;
    }

    static float scaleOf(const UIButton& button) {
        return partOf<Transform>(button.sceneObject(), "Body").localScale().x;
    }

    DisposableTracker tracker;
    int clicks = 0;
};

TEST_F(Buttons, APressShowsAtOnceAndSlidingOffGivesNoClick) {
    const UIButton& button = addCountingButton();
    player.down(0, "Home");
    EXPECT_EQ(button.currentState(), State::Pressed);
    EXPECT_EQ(scaleOf(button), 0.88f);
    player.move(0, Vector2(5, 5));
    // The scale returns gradually: after three steps it is 0.94, halfway from the pressed 0.88 to
    // 1. The state is already Normal, although the finger is still down.
    step(3);
    EXPECT_EQ(button.currentState(), State::Normal);
    EXPECT_NEAR(scaleOf(button), 0.94f, 0.001f);
    player.up(0);
    EXPECT_EQ(clicks, 0);
    player.tap("Home");
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, OverridesHoldFromTheMomentTheyAreBound) {
    UIButton& button = addCountingButton();
    button.SetStateOverrideToDisabledState(true);
    EXPECT_EQ(button.currentState(), State::Disabled);
    player.tap("Home");
    EXPECT_EQ(clicks, 0);

    const RxRef<bool> isChosen(true);
    // This replaces the Disabled override, so the button can be clicked again. Pressing it gives
    // AlternativeHighlighted and not Pressed, and the click still counts.
    button.SetStateOverrideToAlternativeState(isChosen);
    player.down(0, "Home");
    EXPECT_EQ(button.currentState(), State::AlternativeHighlighted);
    player.up(0);
    EXPECT_EQ(clicks, 1);
    step();
    isChosen.setValue(false);
    EXPECT_EQ(button.currentState(), State::Normal);

    // The pause is set on the class and not on this one button. While it holds, a press leaves the
    // state as it was.
    UIButton::setPauseUpdates(true);
    player.down(0, "Home");
    EXPECT_EQ(button.currentState(), State::Normal);
}

TEST_F(Buttons, WiredDataFollowsItsOverrideOnlyWhileItsTrackerLasts) {
    UIButton& button = addButton("Home", 0);
    const Subject2<Unit> changed;
    bool disabled = true;
    int reads = 0;
    // The counter shows whether the override is still being read, which the button's look alone
    // could not tell.
    const UIButton::OverrideVal stateVal = ToRxVal(changed, [&] {
        ++reads;
        return disabled ? Some(UIButton::StateOverride::Disabled) : None;
    });
    // This tracker is separate from the fixture's, so the test can end the binding while the
    // button lives on.
    const DisposableTracker wiring;
    button.Apply(UIButton::Data([this] { ++clicks; }, stateVal), wiring);
    step();
    EXPECT_EQ(button.currentState(), State::Disabled);
    disabled = false;
    changed.Push();
    step();
    EXPECT_EQ(button.currentState(), State::Normal);

    // A list's view goes back to its pool when its tracker ends; what its old data read may be gone by then.
    wiring.Dispose();
    const int readsBefore = reads;
    // With disabled set to true, a late read would turn the button Disabled. Both the push and the
    // switching off and on are occasions for such a read.
    disabled = true;
    changed.Push();
    button.sceneObject().setActive(false);
    button.sceneObject().setActive(true);
    step();
    EXPECT_EQ(reads, readsBefore);
    EXPECT_EQ(button.currentState(), State::Normal) << "it keeps the look it had";
    EXPECT_EQ(button.currentStateOverride(), None);
}

TEST_F(Buttons, AGroupIsDisabledUntilItsOperationOrItsScreenEnds) {
    const UIButton::Data::OngoingOperations ongoing;
    std::vector<Promise<Unit>> started;
    // Each start keeps its promise in the list, so the test decides when an operation ends, and
    // the list's size tells how many have begun.
    const auto start = [&](const ITracker&) { return started.emplace_back().future(); };
    UIButton& save = addButton("Save", -50);
    UIButton& load = addButton("Load", 50);
    // Both buttons share the same set of ongoing operations, so one started by Save disables Load
    // as well, and the tap on Load starts nothing.
    save.Apply(UIButton::Data::AsyncOperation(start, "save", ongoing), tracker);
    load.Apply(UIButton::Data::AsyncOperation(start, "load", ongoing), tracker);

    player.tap("Save");
    player.tap("Load");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(std::pair(save.currentState(), load.currentState()), std::pair(State::Disabled, State::Disabled));
    started[0].Complete(Unit());
    player.tap("Load");
    EXPECT_EQ(started.size(), 2u);
    // The second operation's promise is never completed. Ending the tracker alone must take it out
    // of the set, or the group would stay disabled.
    tracker.Dispose();
    EXPECT_TRUE(ongoing.value().empty());
}

TEST_F(Buttons, AClickMayDestroyItsButton) {
    const Handle<UIButton> button = addButton("Close", 0);
    // The object is destroyed inside the click's own callback, so the button's code must not touch
    // its members once the subscribers have been told.
    UIButton::onClickStatic().Subscribe(tracker, [](Handle<UIButton> clicked) { clicked->sceneObject().destroyNow(); });
    player.tap("Close");
    step(2);
    EXPECT_FALSE(button);
}

TEST_F(Buttons, TheStandardOnesAreDrawnOnTheStandardPanel) {
    // The panel is made before the buttons so that they come after it on the canvas. It is 200
    // wide, which leaves room for both at -44 and 44.
    makeOnCanvas(R"({"extends": "ui/panel", "UiRect": {"size": [200, 170]}})");
    addButton("Home", -44);
    addButton("Music", 44).SetStateOverrideToAlternativeState(true);
    step(2);
    const Image picture = capture();
    EXPECT_THAT(picture.at(30, 100), Looks(Color::fromHex(0xf47c6a)));
    EXPECT_THAT(picture.at(100, 160), Looks(Color::fromHex(0xfffaf0)));
}

} // namespace
} // namespace dv::kit
