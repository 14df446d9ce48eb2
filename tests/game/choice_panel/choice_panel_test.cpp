/*
 * Drives a choice panel by taps and by its own Show and Hide, and watches what it reports. The
 * fixture builds the panel from JSON and subscribes to its success and close signals, so the tests
 * read `chosen` and `closes` instead of waiting on the panel itself. A test has to call
 * openWithPanel before it uses any other helper. Besides visibility, the tests follow whether the
 * panel's ray caster is listed among those for the UI, since that must keep step with showing and
 * hiding.
 */
#include "engine/ui/ray_caster.h"
#include "game/choice_panel/enum_input.h"
#include "kit/buttons/ui_button.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

using Goods = TruckContentsSettings::TruckContentsType;
using ButtonState = kit::UIButton::State;

class ChoicePanelTest : public test::LocationTest {
protected:
    // The subscriptions write to members of this fixture, so they end before the base class takes
    // the location down.
    void TearDown() override {
        tracker.Dispose();
        LocationTest::TearDown();
    }

    /// A panel with two goods and two close buttons, and a tween that shows it, if asked.
    void openWithPanel(bool withTween) {
        // The buttons are 90 wide and their positions lie 120 apart, from -180 to 180, which
        // leaves a gap of 30 so that a tap meets only one of them.
        const auto button = [](const char* name, int x) {
            return format(
                R"("{}": {{"UiRect": {{"position": [{}, 0], "size": [90, 90]}}, "UiImage": {{}}, "UIButton": {{}}}})",
                name, x);
        };
        open(format(R"({{"Panel": {}}})",
                    objectWith("test/thing",
                               format(R"(
            "EnumInput": {{
                "_inputMechanism": {{"UITruckContentsSelectionInput": {{"_uiButtons": [
                    {{"_button": "Fruits", "_value": "Fruits"}}, {{"_button": "Dairy", "_value": "Dairy"}}
                ]}}}},
                "_raycaster": ".",
                {}
                "_closeButtons": ["CloseA", "CloseB"],
                "_actionsSuccess": [{{"TriggeredDelay": 0.5}}],
                "_actionsClose": [{{"TriggeredDelay": 0.2}}]
            }})",
                                      withTween ? R"("_maybeFlowTweenManager": ".",)" : ""),
                               format(R"("position": [0, 0], "scale": 0.01, "UiRect": {{"size": [500, 120]}},
                                         "Canvas": {{"mode": "World"}}, "RayCaster": {{}},
                                         {}
                                         "children": {{{}, {}, {}, {}}})",
                                      withTween ? R"("FlowTweenManagerV2": {"timeline": [
                                          {"LocalScale": {"target": ".", "start": [0.005, 0.005, 1], "end": [0.01, 0.01, 1], "duration": 0.5}}
                                      ]},)"
                                                : "",
                                      button("Fruits", -180), button("Dairy", -60), button("CloseA", 60),
                                      button("CloseB", 180)))));
        // The state of a button is noted inside the callback, because afterwards it would no
        // longer tell whether the buttons were off before or after the report.
        panel().onSuccess().Subscribe(tracker, [this](Goods goods) {
            chosen.push_back(goods);
            successWasRunning = stateOf("Fruits") == ButtonState::Disabled;
        });
        panel().onClose().Subscribe(tracker, [this] { ++closes; });
    }
    EnumInput& panel() const { return property<EnumInput>("Panel"); }
    // The cast is to a reference, so a panel with another kind of input mechanism throws here
    // instead of giving a wrong value.
    Goods lastInput() const {
        return dynamic_cast<const EnumInput::UITruckContentsSelectionInput&>(panel().inputMechanism()).input().value();
    }
    ButtonState stateOf(const std::string& name) const {
        return sceneObject("Panel").findDescendant(name)->requireComponent<kit::UIButton>().currentState();
    }
    // Counts the entries that belong to the panel, so listing it twice would show as 2. Empty
    // handles in the list are passed over before their scene object is asked for.
    long listed() const {
        const auto casters = commonArgs().initParameters->graphicRaycastersForUI.value();
        return std::ranges::count_if(
            casters, [](const Handle<RayCaster>& caster) { return caster && caster->sceneObject().name() == "Panel"; });
    }
    bool shows() const { return sceneObject("Panel").isActiveSelf(); }

    DisposableTracker tracker;
    std::vector<Goods> chosen;
    bool successWasRunning = false;
    int closes = 0;
};

TEST_F(ChoicePanelTest, AChoiceIsReportedBeforeItsActionsAndTheButtonsComeBackAfterThem) {
    openWithPanel(false);
    panel().Show();
    step();
    EXPECT_EQ(listed(), 1);
    panel().Show();
    EXPECT_EQ(listed(), 1) << "Showing it twice lists it once.";

    tap("Dairy");
    EXPECT_EQ(chosen, std::vector{Goods::Dairy});
    EXPECT_TRUE(successWasRunning) << "The buttons are off by the time the choice is heard.";
    EXPECT_EQ(lastInput(), Goods::Dairy);
    EXPECT_EQ(stateOf("CloseB"), ButtonState::Disabled);
    // The success action lasts 0.5 seconds, and the buttons come back after it.
    ASSERT_TRUE(stepUntil([&] { return stateOf("Fruits") != ButtonState::Disabled; }));
    // Once the actions are over the choice is forgotten. Meats belongs to neither button, so it
    // cannot be a choice left over from a tap.
    EXPECT_EQ(lastInput(), Goods::Meats);
    EXPECT_EQ(stateOf("CloseA"), ButtonState::Normal);

    panel().Hide();
    EXPECT_FALSE(shows()) << "Without a tween it goes at once.";
    EXPECT_FALSE(panel().isVisible().value());
    EXPECT_EQ(listed(), 0);
}

TEST_F(ChoicePanelTest, EveryCloseButtonCloses) {
    openWithPanel(false);
    panel().Show();
    step();
    for (const std::string name : {"CloseB", "CloseA"}) {
        const int before = closes;
        tap(name);
        // The count is compared with the one before this tap, so each button has to add a close of
        // its own. The wait allows for a report that comes some steps after the tap.
        EXPECT_TRUE(stepUntil([&] { return closes == before + 1; })) << name;
    }
    EXPECT_TRUE(shows()) << "Only its owner hides it.";
}

TEST_F(ChoicePanelTest, AShowDuringTheHideTweenKeepsThePanel) {
    openWithPanel(true);
    panel().Show();
    // The tween lasts 0.5 seconds, so after 0.6 the panel is fully shown. The 0.2 seconds after
    // Hide then stop in the middle of the hiding.
    stepSeconds(0.6f);
    panel().Hide();
    stepSeconds(0.2f);
    EXPECT_TRUE(panel().isVisible().value()) << "It stays visible until its tween has ended.";
    panel().Show();
    // A full second is longer than what was left of the hide tween, so an ending that still
    // switched the panel off would be seen here.
    stepSeconds(1);
    EXPECT_TRUE(shows());
    EXPECT_TRUE(panel().isVisible().value());
    EXPECT_EQ(listed(), 1);

    panel().Hide();
    stepSeconds(1);
    EXPECT_FALSE(shows());
    EXPECT_EQ(listed(), 0);
}

} // namespace
} // namespace dv::game
