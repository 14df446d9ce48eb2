// A thing on its way to its place is saved where it is going: the save asks every thing's parent for an anchor, and
// must find each anchor that is there, wherever and however it came, and none that has gone.

#include "engine/scene/scene_object.h"
#include "game/saving/arrival_anchor.h"
#include "support/engine/app_test.h"

namespace dv::game {
namespace {

using ArrivalAnchorTest = test::AppTest;

TEST_F(ArrivalAnchorTest, AnObjectHasAnAnchorFromItsAddingUntilTheLastOfItsAnchorsIsGone) {
    SceneObject& spot = SceneObject::create("Spot");
    SceneObject& hidden = spot.createChild("Hidden");
    hidden.setActive(false);
    EXPECT_FALSE(ArrivalAnchor::isOn(spot));

    auto& first = spot.addComponent<ArrivalAnchor>();
    auto& second = spot.addComponent<ArrivalAnchor>();
    hidden.addComponent<ArrivalAnchor>();
    EXPECT_TRUE(ArrivalAnchor::isOn(spot));
    EXPECT_TRUE(ArrivalAnchor::isOn(hidden));

    first.destroyNow();
    EXPECT_TRUE(ArrivalAnchor::isOn(spot));
    second.destroy();
    EXPECT_TRUE(ArrivalAnchor::isOn(spot)) << "It stays until the frame ends.";
    step();
    EXPECT_FALSE(ArrivalAnchor::isOn(spot));
    EXPECT_TRUE(ArrivalAnchor::isOn(hidden));

    // Another object never inherits the place of a destroyed one.
    hidden.destroyNow();
    EXPECT_FALSE(ArrivalAnchor::isOn(spot.createChild("Hidden")));
}

TEST_F(ArrivalAnchorTest, AnAnchorAddedBeforeItsObjectEntersASceneIsFoundThereAndBefore) {
    Owned<SceneObject> detached = SceneObject::createDetached("Row");
    SceneObject& slot = detached->createChild("Slot");
    slot.addComponent<ArrivalAnchor>();
    EXPECT_TRUE(ArrivalAnchor::isOn(slot));
    EXPECT_FALSE(ArrivalAnchor::isOn(*detached));

    SceneObject& adopted = SceneObject::create("Machine").adopt(std::move(detached));
    EXPECT_TRUE(ArrivalAnchor::isOn(*adopted.find("Slot")));
    EXPECT_FALSE(ArrivalAnchor::isOn(adopted));
}

} // namespace
} // namespace dv::game
