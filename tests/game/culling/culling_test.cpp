// Switching off what lies far beyond the view, and on again as the view comes near.

#include "game/camera/camera_controller.h"
#include "game/culling/object_culling_manager.h"
#include "game/floors/floor_manager.h"
#include "game/saving/spawning.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

class CullingTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        for (const char* name : {"ball", "kite", "drum"}) {
            addTemplate(name, R"({"extends": "test/toy"})");
        }
    }

    ObjectCullingManager& culling() const { return commonArgs().cullingManager(); }
    bool isOn(std::string_view name) const { return object(name).sceneObject().isActiveSelf(); }
};

// A settle switches on, for as long as it lasts, what the culling has switched off beyond the view, so that what lands
// finds the shelves there. A thing beyond every segment, where a damaged save can put it, was never switched off and
// stays on; the rest is off again afterwards unless a handler has meanwhile brought it into the view, and a settle
// within a settle leaves to the outer one what that switched on.
TEST_F(CullingTest, ASettleSwitchesOnForItsTimeOnlyWhatTheCullingHadSwitchedOff) {
    open(R"({"Far": {"extends": "test/thing", "position": [300, -2.5]}})");
    ASSERT_TRUE(culling().ContainsObject(object("Far")));
    spawn("ball", {9, GROUND_Y});
    spawn("kite", {10, GROUND_Y});
    spawn("drum", {11, GROUND_Y});
    // The view and its margin now end at x = 2.6.
    lookAt(-7);
    ASSERT_TRUE(isOn("Far"));
    ASSERT_FALSE(isOn("ball") || isOn("kite") || isOn("drum"));

    bool ran = false;
    culling().ShowAllWhile([&] {
        ran = true;
        EXPECT_TRUE(isOn("ball") && isOn("kite") && isOn("drum") && isOn("Far"));
        culling().ShowAllWhile([] {});
        EXPECT_TRUE(isOn("ball")) << "still on while the outer settle lasts";
        object("kite").getTransform().SetPosition2D({-7, GROUND_Y});
        culling().UpdateObject(object("kite"), false, false);
        Spawning::Destroy(object("drum"), *commonArgs().resolver, Spawning::DeletePurpose::ForceDestroy, 0);
    });
    ASSERT_TRUE(ran);
    EXPECT_TRUE(isOn("Far")) << "never switched off by the culling";
    EXPECT_FALSE(isOn("ball")) << "still beyond the view";
    EXPECT_TRUE(isOn("kite")) << "brought into the view";
    EXPECT_TRUE(objects("drum").empty());
    step(3);
    EXPECT_TRUE(isOn("Far"));
    EXPECT_FALSE(isOn("ball"));

    // Taken out of the culling during a settle and brought back where no segment reaches, it is left on, as it is
    // brought back anywhere else.
    culling().ShowAllWhile([&] {
        culling().UnregisterObject(object("ball"), ObjectCullingManager::RemoveReason::Unregister);
        object("ball").getTransform().SetPosition2D({-300, GROUND_Y});
        culling().RegisterObjectIfNeeded(object("ball"));
    });
    EXPECT_TRUE(isOn("ball"));
}

// In the world though not drawn is only what nothing but the culling keeps off, for lying out of the view, so that it
// comes on as the view comes near: not what is drawn, nor what something else keeps off as well, nor a fixed piece
// made switched off, nor what lies beyond every segment. A settle switches on only the first kind. A thing that moves
// from out of the view to beyond every segment comes on there, as one that lies there from the start is never off.
TEST_F(CullingTest, OnlyWhatIsOffForLyingOutOfTheViewIsInTheWorldThoughNotDrawn) {
    open(R"({"Made off": {"extends": "test/thing", "position": [10, -2.5], "active": false}})");
    spawn("ball", {9, GROUND_Y});
    spawn("kite", {10, GROUND_Y});
    spawn("drum", {11, GROUND_Y});
    InteractableObjectBaseInit& shown = spawn("test/toy", {-7, GROUND_Y});
    lookAt(-7);
    object("kite").SetDisableObjectTag("shut away", true);
    ASSERT_FALSE(isOn("ball") || isOn("kite") || isOn("drum") || isOn("Made off"));

    object("drum").getTransform().SetPosition2D({300, GROUND_Y});
    culling().UpdateObject(object("drum"), false, false);
    ASSERT_TRUE(culling().ContainsObject(object("drum")));
    EXPECT_TRUE(isOn("drum")) << "beyond every segment, nothing is out of the view";

    struct Case {
        const char* what;
        const InteractableObjectBaseInit& thing;
        bool inTheWorld;
    };
    const auto expectRead = [&](std::string_view when) {
        for (const Case& c : {Case{"beyond the view", object("ball"), true},
                              Case{"kept off by something else too", object("kite"), false},
                              Case{"made switched off", object("Made off"), false},
                              Case{"beyond every segment", object("drum"), false}, Case{"drawn", shown, false}}) {
            EXPECT_EQ(culling().IsOffOnlyOutOfView(c.thing), c.inTheWorld) << c.what << ", " << when;
        }
    };
    expectRead("before a settle");
    culling().ShowAllWhile([&] {
        EXPECT_TRUE(isOn("ball"));
        EXPECT_FALSE(isOn("kite") || isOn("Made off"));
        EXPECT_TRUE(object("kite").sceneObjectDisablers().contains("culling")) << "left as the culling put it";
    });
    expectRead("after a settle");

    // Let out by what else kept it off, it is off for lying out of the view alone, and comes on with the view.
    object("kite").SetDisableObjectTag("shut away", false);
    EXPECT_FALSE(isOn("kite"));
    EXPECT_TRUE(culling().IsOffOnlyOutOfView(object("kite")));
    lookAt(8);
    EXPECT_TRUE(isOn("kite") && isOn("ball"));
    EXPECT_FALSE(culling().IsOffOnlyOutOfView(object("kite")));
}

// What lies on something else follows it in and out of the view as it is carried, though nothing of its own changes.
TEST_F(CullingTest, AThingOnATableFollowsTheTableInAndOutOfTheView) {
    open(R"({"Table": {"extends": "test/table", "position": [-5, -2.5]}})");
    spawn("ball", {-5, 0});
    ASSERT_TRUE(object("ball").IsSnappedToSurface());
    ASSERT_TRUE(object("ball").sceneObject().isWithin(object("Table").sceneObject()));
    // The view and its margin now end at x = 2.6.
    lookAt(-7);
    step(120);
    ASSERT_TRUE(isOn("ball"));

    engine::Transform& table = object("Table").transform();
    for (const auto& [x, on] : {std::pair{9.f, false}, std::pair{-4.f, true}, std::pair{12.f, false}}) {
        table.setPosition({x, GROUND_Y, 0});
        step(120);
        EXPECT_EQ(isOn("ball"), on) << "with the table at x = " << x;
    }
}

// The settle that the view's ride to another floor brings, where something waits to land, leaves on a thing of that
// floor that lies beyond every segment.
TEST_F(CullingTest, AThingBeyondEverySegmentStaysOnAsTheViewComesToItsFloor) {
    open("{}", fmt::format(R"({{"Far": {{"extends": "test/thing", "position": [300, {}]}}}})", GROUND_Y));
    ASSERT_TRUE(culling().ContainsObject(object("Far")));
    ASSERT_TRUE(Spawning::Spawn(Vector3(1, 16, 0), {"ball"}, commonArgs(), {.fall = false}));
    const Handle<CameraControllerInit> camera(commonArgs().cameraController());
    ASSERT_TRUE(finish(commonArgs().floorManager->ChangeCurrentFloor(
        1, [camera] { return camera->DelayCameraMovement(); },
        [camera](FloorInit& next) { return camera->SwitchFloor(next, false); })));
    ASSERT_TRUE(object("ball").IsSnappedToSurface()) << "the ball has landed";
    step(5);
    EXPECT_TRUE(isOn("Far"));
}

} // namespace
} // namespace dv::game
