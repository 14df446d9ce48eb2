/*
 * Opens a panel with two choice buttons and two close buttons, calls the buttons' click handlers,
 * and watches what the panel reports. Closes and choices arrive through subscriptions and are
 * waited for frame by frame. Showing and hiding are read at once, from the panel and from the
 * shared list of ray casters, which must hold the panel's caster once while it is shown and not at
 * all when it is hidden.
 */
#include "engine/ui/ray_caster.h"
#include "game/delivery/enum_input.h"
#include "game/objects/init_parameters.h"
#include "kit/buttons/ui_button.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

class ChoicePanelTest : public test::LocationTest {
protected:
    ~ChoicePanelTest() override { _tracker.Dispose(); }

    /// A panel of two goods, with a close button in its corner and a shade behind it that closes it as well.
    void openWithPanel() {
        // The button paths start at the panel object. The canvas of 400 by 200 is scaled by 0.01,
        // so it measures 4 by 2 units in the world.
        open(format(R"({{"Panel": {}}})", objectWith("test/thing", R"(
            "EnumInput": {
                "_inputMechanism": {"_uiButtons": [
                    {"_button": "Canvas/Fruits", "_value": "Fruits"}, {"_button": "Canvas/Dairy", "_value": "Dairy"}
                ]},
                "_raycaster": "Canvas",
                "_closeButtons": ["Canvas/Close", "Canvas/Shade"]
            })",
                                                     R"("position": [0, -2.5], "children": {"Canvas": {
                "scale": 0.01, "UiRect": {"size": [400, 200]}, "Canvas": {"mode": "World"}, "RayCaster": {},
                "children": {
                    "Shade": {"UiRect": {"anchor": "Fill"}, "UiImage": {}, "UIButton": {}},
                    "Fruits": {"UiRect": {"size": 80}, "UiImage": {}, "UIButton": {}},
                    "Dairy": {"UiRect": {"size": 80}, "UiImage": {}, "UIButton": {}},
                    "Close": {"UiRect": {"size": 40}, "UiImage": {}, "UIButton": {}}
                }
            }})")));
    }
    EnumInput& panel() const { return property<EnumInput>("Panel"); }
    void click(std::string_view button) const {
        // The handler is called directly with an empty event, so no ray caster decides what is hit
        // and overlapping buttons cannot take each other's clicks.
        sceneObject("Panel").findDescendant(button)->requireComponent<kit::UIButton>().onPointerClick({});
    }
    int listedCasters() const {
        const auto casters = commonArgs().initParameters->graphicRaycastersForUI.value();
        // Counts rather than searches, so that a caster listed twice shows up as 2. An empty
        // handle is skipped before it is read.
        return static_cast<int>(std::ranges::count_if(casters, [](const Handle<RayCaster>& caster) {
            return caster && caster->sceneObject().name() == "Canvas";
        }));
    }
    DisposableTracker _tracker;
};

TEST_F(ChoicePanelTest, EachCloseButtonClosesItAndAChoiceIsReportedBeforeTheButtonsComeBack) {
    openWithPanel();
    int closes = 0;
    std::vector<TruckContentsType> chosen;
    panel().onClose().Subscribe(_tracker, [&closes](Unit) { ++closes; });
    panel().onSuccess().Subscribe(_tracker, [&chosen](TruckContentsType value) { chosen.push_back(value); });

    panel().Show();
    panel().Show();
    EXPECT_TRUE(panel().isVisible().value());
    EXPECT_EQ(listedCasters(), 1) << "Showing it twice lists its ray caster once";

    // The corner's button and the shade behind the panel both close it.
    click("Close");
    // Waiting for the first close before the second click ties each count to its own button.
    ASSERT_TRUE(stepUntil([&] { return closes == 1; }));
    click("Shade");
    ASSERT_TRUE(stepUntil([&] { return closes == 2; }));

    click("Dairy");
    ASSERT_TRUE(stepUntil([&] { return chosen.size() == 1; }));
    EXPECT_EQ(chosen[0], TruckContentsType::Dairy);

    // Without a tween it goes at once, and takes its ray caster with it.
    panel().Hide();
    // No frame is stepped after Hide, so the flag, the object and the list must all have changed
    // within the call itself.
    EXPECT_FALSE(panel().isVisible().value());
    EXPECT_FALSE(sceneObject("Panel").isActiveSelf());
    EXPECT_EQ(listedCasters(), 0);
}

} // namespace
} // namespace dv::game
