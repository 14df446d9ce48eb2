// The parts of a room that the editor places, as they work in a location.

#include "engine/scene/scene_object.h"
#include "game/floors/elevator.h"
#include "game/floors/floor_manager.h"
#include "game/room_editor/room_parts.h"
#include "game/saving/spawning.h"
#include "services/analytics/zone.h"
#include "support/game/location_test.h"

namespace dv::game {
namespace {

class RoomPartsTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addTemplate("editor/zone",
                    objectWith("test/toy", R"("RoomEditorAnalyticsZone": {"zone": "Zone"})",
                               R"("children": {"Zone": {"Zone": {"zoneName": "Hall", "size": [2, 2]}}})"));
        addTemplate("editor/door", objectWith("test/toy", R"("RoomEditorDoor": {"isVertical": true})"));
        addTemplate("editor/lift", objectWith("test/toy", R"("Surface": {"cachedCollider": "Cabin"},
                "RoomEditorElevator": {"data": {"Elevator": {
                    "elevator": ".", "surface": "Cabin", "doorOpen": {"ToggleClickable": {}}}}})",
                                              R"("children": {"Cabin": {"BoxCollider": {"size": [2, 0.2]},
                                                  "SurfaceForwarder": {"holder": ".."}}})"));
        open();
    }

    FloorManagerInit& floors() const { return *commonArgs().floorManager; }
};

TEST_F(RoomPartsTest, AZoneTakesItsTagAsItsNameAndKeepsItInTheSave) {
    spawn("editor/zone", {1, GROUND_Y});
    auto& zone = property<RoomEditorAnalyticsZoneProperty>("zone");
    EXPECT_EQ(zone.tagRx().value(), "");
    EXPECT_EQ(zone.zone()->zoneName(), "Hall");
    EXPECT_FALSE(zone.zone()->sceneObject().isActiveSelf());

    // An empty tag from a record leaves the authored name.
    restoreWith("zone", {std::make_shared<RoomEditorAnalyticsZoneSaveData>("")});
    EXPECT_EQ(zone.zone()->zoneName(), "Hall");

    restoreWith("zone", {std::make_shared<RoomEditorAnalyticsZoneSaveData>("Kitchen")});
    EXPECT_EQ(zone.zone()->zoneName(), "Kitchen");
    EXPECT_EQ(zone.zone()->sceneObject().name(), "Analytics Zone: `Kitchen`");

    reopen();
    auto& again = property<RoomEditorAnalyticsZoneProperty>("zone");
    EXPECT_EQ(again.tagRx().value(), "Kitchen");
    EXPECT_EQ(again.zone()->zoneName(), "Kitchen");
    EXPECT_NE(savedText().find(R"("tag":"Kitchen")"), std::string::npos) << savedText();
}

TEST_F(RoomPartsTest, ADoorIsBackOnItsOwnLayerAFrameAfterEachChangeOfItsDrag) {
    spawn("editor/door", {1, GROUND_Y});
    auto& door = property<RoomEditorDoorProperty>("door");
    EXPECT_TRUE(door.isVertical());
    SceneObject& moving = object("door").getTransform().sceneObject();
    const int own = door.recordedLayer();
    EXPECT_EQ(moving.layer(), own);

    moving.setLayer(own + 3);
    drag("door", {3, 0});
    EXPECT_EQ(moving.layer(), own);
}

TEST_F(RoomPartsTest, ASecondLiftIsRemovedAfterFiveFramesAndTheFirstStaysShownAndRegistered) {
    spawn("editor/lift", {-2, GROUND_Y});
    auto& first = property<RoomEditorElevator>("lift");
    ASSERT_EQ(floors().elevatorOptRx.value(), Handle(&first.data()));

    const auto spawned = Spawning::Spawn(Vector3(2, GROUND_Y, 0), {"editor/lift"}, commonArgs(), {.fall = true});
    ASSERT_TRUE(spawned);
    const auto second = Handle(&spawned->interactableInit());
    EXPECT_EQ(log.take(RoomEditorElevator::SECOND_ELEVATOR_ERROR), 1);
    step(RoomEditorElevator::SECOND_ELEVATOR_REMOVAL_FRAMES - 1);
    EXPECT_TRUE(second);
    step(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(objects("lift").size(), 1u);
    EXPECT_EQ(floors().elevatorOptRx.value(), Handle(&first.data()));
    EXPECT_TRUE(object("lift").getTransform().sceneObject().isActiveInHierarchy());

    // Without it the location has no lift, until another is placed.
    Spawning::Destroy(object("lift"), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    step(2);
    EXPECT_FALSE(floors().elevatorOptRx.value());
    spawn("editor/lift", {2, GROUND_Y});
    EXPECT_EQ(floors().elevatorOptRx.value(), Handle(&property<RoomEditorElevator>("lift").data()));
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

TEST_F(RoomPartsTest, TheShippedRoomPartsArePlacedWithoutAnError) {
    for (const std::string name :
         {"door", "elevator_opening", "analytics_zone", "truck_spot", "background_city", "background_garden"}) {
        spawn("room_editor/parts/" + name, {0, GROUND_Y});
    }
    EXPECT_TRUE(property<RoomEditorDoorProperty>("door").renderer());
    EXPECT_EQ(property<RoomEditorAnalyticsZoneProperty>("analytics_zone").zone()->zoneName(), "zone");
    // Each lift registers in a location of its own.
    for (const std::string name : {"elevator_sky", "elevator_wood"}) {
        spawn("room_editor/parts/" + name, {2, GROUND_Y});
        EXPECT_EQ(floors().elevatorOptRx.value(), Handle(&property<RoomEditorElevator>(name).data()));
        Spawning::Destroy(object(name), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        step(2);
    }
}

} // namespace
} // namespace dv::game
