#include "game/delivery/order_delivery_button.h"
#include "game/objects/init_parameters.h"
#include "support/engine/inline_content.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

/// The taxi's order button: it grows in over a third of a second when shown.
class OrderButtonTest : public test::LocationTest {
protected:
    ~OrderButtonTest() override { _tracker.Dispose(); }

    OrderDeliveryButton& makeButton() {
        open();
        SceneObject& object = test::makeObject(R"({
            "OrderDeliveryButton": {
                "orderButton": "Button",
                "isVisible": {"elements": [{"ToggleSceneObject": ["Button", {"Yes": true, "No": false}]}]},
                "onShowButtonActions": [{"TriggeredTweenManagerV2": {"tweenManager": "Button", "isNonSkippable": false}}]
            },
            "children": {"Button": {
                "extends": "/ui/round_button",
                "FlowTweenManagerV2": {"timeline": [
                    {"LocalScale": {"target": ".", "start": 0.2, "end": 1, "duration": 0.35, "ease": "BackOut"}}
                ]}
            }}
        })");
        OrderDeliveryButton& button = object.requireComponent<OrderDeliveryButton>();
        button.onChangeVisibility().Subscribe(_tracker, [this](bool visible) { reported.push_back(visible); });
        return button;
    }
    bool shown(OrderDeliveryButton& button) const {
        return button.sceneObject().findDescendant("Button")->isActiveSelf();
    }

    DisposableTracker _tracker;
    std::vector<bool> reported;
};

TEST_F(OrderButtonTest, OnlyAChangeThatIsNotInitialIsReportedAndOnlyOnceItsActionsHaveEnded) {
    OrderDeliveryButton& button = makeButton();
    const TriggerActionsParams params(commonArgs());

    // It starts as shown; the first set-up hides it at once and quietly, and a second one does nothing.
    button.Initialize(params, _tracker);
    button.Initialize(params, _tracker);
    stepSeconds(0.3f);
    EXPECT_FALSE(shown(button));
    EXPECT_TRUE(reported.empty());

    // Asking for what it already is does nothing either.
    button.SetState(_tracker, params, false, false);
    stepSeconds(0.3f);
    EXPECT_TRUE(reported.empty());

    // Shown: the news comes once it has grown in.
    button.SetState(_tracker, params, false, true);
    stepSeconds(0.5f);
    EXPECT_TRUE(shown(button));
    EXPECT_EQ(reported, std::vector<bool>{true});

    // Shown and at once hidden again: the show is cut short, and each change is reported in turn.
    reported.clear();
    button.SetState(_tracker, params, false, false);
    button.SetState(_tracker, params, false, true);
    button.SetState(_tracker, params, false, false);
    stepSeconds(0.5f);
    EXPECT_FALSE(shown(button));
    EXPECT_EQ(std::ranges::count(reported, true), 1);
    EXPECT_EQ(std::ranges::count(reported, false), 2);
}

} // namespace
} // namespace dv::game
