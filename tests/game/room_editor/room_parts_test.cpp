// The parts of a room that the editor places, as they work in a location.

#include "core/collections/sequences.h"
#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/collision/box_collider.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_image.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/floors/elevator.h"
#include "game/floors/floor_manager.h"
#include "game/house/room_editor_settings.h"
#include "game/house/room_parts.h"
#include "game/props/resizable.h"
#include "game/room_editor/room_parts.h"
#include "game/room_editor/scene_data.h"
#include "game/room_editor/wall_parts.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/custom_snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface.h"
#include "game/transporter/transporter.h"
#include "kit/buttons/button_with_text.h"
#include "kit/buttons/ui_button.h"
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
        addLift();
        open();
    }

    FloorManagerInit& floors() const { return *commonArgs().floorManager; }

    void addLift() {
        addTemplate("editor/lift", objectWith("test/toy", R"("Surface": {"cachedCollider": "Cabin"},
                "RoomEditorElevator": {"data": {"Elevator": {
                    "elevator": ".", "surface": "Cabin", "doorOpen": {"ToggleClickable": {}}}}})",
                                              R"("children": {"Cabin": {"BoxCollider": {"size": [2, 0.2]},
                                                  "SurfaceForwarder": {"holder": ".."}}})"));
    }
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

    // Each drag's wait for the next frame goes once a later change comes, rather than staying in the door's tracker.
    const int tracked = object("door").sceneObjectTracker().trackedCount();
    for (int i = 0; i < 20; ++i) {
        moving.setLayer(own + 3);
        drag("door", {i % 2 == 0 ? -3.f : 3.f, 0});
        EXPECT_EQ(moving.layer(), own);
    }
    EXPECT_EQ(object("door").sceneObjectTracker().trackedCount(), tracked);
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

TEST_F(RoomPartsTest, ALiftMovedOnTheShownFloorIsWhereItWasLeftWhenTheLocationIsOpenedAgain) {
    // The catalogue places a lift far off every floor, and it comes to the shown floor's stop.
    ASSERT_TRUE(Spawning::Spawn(Vector3(1000, 1000, 0), {"room_editor/parts/elevator_sky"}, commonArgs(), {}));
    const Vector2 stop = floors().currentFloor().elevatorPosition().value();
    EXPECT_EQ(property<RoomEditorElevator>("elevator_sky").data().position(), stop);

    // A finger moves it only in the room editor, which this location has not: it is put there.
    property<RoomEditorElevator>("elevator_sky").data().setPosition({stop.x + 6, GROUND_Y});
    step(2);
    const Vector2 left = property<RoomEditorElevator>("elevator_sky").data().position();
    ASSERT_GT(std::abs(left.x - stop.x), 4);
    reopen();
    const Vector2 back = property<RoomEditorElevator>("elevator_sky").data().position();
    EXPECT_NEAR(back.x, left.x, 0.01);
    EXPECT_NEAR(back.y, left.y, 0.01);

    // Left on the other floor, or found where nothing let go on the shown floor stays, far below its ground, it comes
    // to the shown one's stop.
    for (const Vector2& place : {left + Vector2(0, FLOOR_HEIGHT), left - Vector2(0, FLOOR_HEIGHT)}) {
        property<RoomEditorElevator>("elevator_sky").data().setPosition(place);
        reopen();
        EXPECT_EQ(property<RoomEditorElevator>("elevator_sky").data().position(),
                  floors().currentFloor().elevatorPosition().value())
            << place.y;
    }
}

TEST_F(RoomPartsTest, ALiftLeftOnATableIsStillThereAfterItsLocationHasBeenOpenedTwice) {
    open(R"({"Table": {"extends": "test/table", "position": [5, -2.5]}})");
    spawn("editor/lift", {-2, GROUND_Y});
    lookAt(3);
    drag("lift", {5, -1.2f});
    ASSERT_EQ(&object("lift").IsSnappedToSurface()->GetInit(), &object("Table"));
    const Vector2 left = property<RoomEditorElevator>("lift").data().position();

    // Each load hangs the lift from the floors again while it still stands on the table, and what it saves then is
    // its place on the table, as it was before.
    for (int visit = 0; visit < 3; ++visit) {
        reopen();
        EXPECT_EQ(&object("lift").IsSnappedToSurface()->GetInit(), &object("Table")) << visit;
        const Vector2 back = property<RoomEditorElevator>("lift").data().position();
        EXPECT_NEAR(back.x, left.x, 0.01) << visit;
        EXPECT_NEAR(back.y, left.y, 0.01) << visit;
    }
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

/// A save of an earlier build, which let the new house's lift into the drawer.
constexpr auto LIFT_IN_THE_DRAWER = R"({"saveDatas": [{"t": 1,
    "loc": {"t": 1, "id": "room_editor/parts/elevator_sky%carried"}, "prs": [], "tab": {"t": "things", "i": 0},
    "lpos": {"x": 0, "y": 0}}]})";

class LiftInTheDrawerTest : public RoomPartsTest {
protected:
    void SetUp() override {
        test::LocationTest::SetUp();
        addFile("resources/DefaultSaveFiles/CharacterSelection.json", LIFT_IN_THE_DRAWER);
        addLift();
        open();
    }
};

// Opened in a house that takes placed lifts and has none, the lift comes out of the drawer as the house's own, and
// stays there; elsewhere it waits in the drawer, neither thrown away as a second lift nor to be taken out.
TEST_F(LiftInTheDrawerTest, GoesBackToAHouseWithoutOneAndWaitsInTheDrawerElsewhere) {
    const auto inTheDrawer = [this] {
        const auto place = object("elevator_sky").maybeSpecialLocationRx().value();
        return place && place->AsLocationInTab();
    };
    const auto mayBeDragged = [this] {
        return !object("elevator_sky")
                    .GetProperty<IDraggable>()
                    ->IsDraggingBlockedBy(RoomEditorElevator::WAITS_IN_THE_DRAWER);
    };

    // A location that has a lift of its own.
    spawn("editor/lift", {-2, GROUND_Y});
    reopen();
    EXPECT_EQ(log.take(RoomEditorElevator::SECOND_ELEVATOR_ERROR), 0);
    step(RoomEditorElevator::SECOND_ELEVATOR_REMOVAL_FRAMES + 2);
    ASSERT_EQ(objects("elevator_sky").size(), 1u);
    EXPECT_TRUE(inTheDrawer());
    EXPECT_FALSE(mayBeDragged());
    EXPECT_EQ(floors().elevatorOptRx.value(), Handle(&property<RoomEditorElevator>("lift").data()));
    Spawning::Destroy(object("lift"), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    reopen();
    ASSERT_EQ(objects("elevator_sky").size(), 1u);
    EXPECT_TRUE(inTheDrawer()) << "A location without the room editor takes in no lift.";

    // The house.
    close();
    roomEditorSettingsAddress = "room_editor/settings";
    open();
    ASSERT_EQ(objects("elevator_sky").size(), 1u);
    EXPECT_FALSE(inTheDrawer());
    EXPECT_TRUE(mayBeDragged());
    EXPECT_EQ(floors().elevatorOptRx.value(), Handle(&property<RoomEditorElevator>("elevator_sky").data()));
    EXPECT_EQ(property<RoomEditorElevator>("elevator_sky").data().position(),
              floors().currentFloor().elevatorPosition().value());
    reopen();
    ASSERT_EQ(objects("elevator_sky").size(), 1u);
    EXPECT_FALSE(inTheDrawer());
    EXPECT_EQ(floors().elevatorOptRx.value(), Handle(&property<RoomEditorElevator>("elevator_sky").data()));
    EXPECT_EQ(savedText("CharacterSelection").find("elevator_sky"), std::string::npos);
}

// In a house with the room editor that has placed a lift of its own, the lift from the drawer goes back to the
// editor's catalogue, as the one that the editor would replace, and does not wait in the drawer for good.
TEST_F(LiftInTheDrawerTest, GoesBackToTheCatalogueInAHouseThatHasPlacedALiftOfItsOwn) {
    spawn("editor/lift", {-2, GROUND_Y});
    close();
    roomEditorSettingsAddress = "room_editor/settings";
    open();
    step(3);
    EXPECT_EQ(log.take(RoomEditorElevator::SECOND_ELEVATOR_ERROR), 0);
    EXPECT_EQ(log.take("goes back to the room editor's catalogue"), 1);
    EXPECT_TRUE(objects("elevator_sky").empty());
    ASSERT_EQ(objects("lift").size(), 1u);
    EXPECT_EQ(floors().elevatorOptRx.value(), Handle(&property<RoomEditorElevator>("lift").data()));
    reopen();
    EXPECT_TRUE(objects("elevator_sky").empty());
    EXPECT_EQ(floors().elevatorOptRx.value(), Handle(&property<RoomEditorElevator>("lift").data()));
    EXPECT_EQ(savedText("CharacterSelection").find("elevator_sky"), std::string::npos);
}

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

namespace dv::game {
namespace {

/// A gizmo button as the parts are given it: a button with a label and an icon, touchable through its own caster.
constexpr auto GIZMO_BUTTON = R"({"UiRect": {}, "RayCaster": {},
    "RoomEditorInGameGizmoButton": {"button": "Button", "graphicRaycaster": "."},
    "children": {"Button": {"UiRect": {"size": 80}, "UIButton": {},
        "UIButtonWithTextAndImage": {"button": ".", "text": "Label", "image": "Icon"},
        "children": {"Label": {"UiRect": {}, "Label": {}}, "Icon": {"UiRect": {}, "UiImage": {}}}}}})";

std::string textOf(const RoomEditorInGameGizmoButton& gizmo) {
    return gizmo.button()->text()->text();
}
Color colorOf(const RoomEditorInGameGizmoButton& gizmo) {
    return gizmo.button()->image()->color();
}

/// The parts in a location whose room editor the test opens in one mode or another.
class RoomPartsInEditorTest : public test::LocationTest {
protected:
    void registerTypes(TypeRegistry& types) override { LocationTest::registerTypes(types); }

    void SetUp() override {
        LocationTest::SetUp();
        addTemplate("editor/gizmo", GIZMO_BUTTON);
        addFile("editor/catalogue.asset.json", _catalogue);
        addFile("editor/settings.asset.json", R"({"RoomEditorSettings": {"assets": "catalogue",
            "assetsDemo": "catalogue", "roomEditorInGameGizmoButtonTemplate": "gizmo"}})");
        addTemplate("editor/zone",
                    objectWith("test/toy",
                               R"("RoomEditorAnalyticsZone": {"zone": "Zone", "graphicRaycaster": "Field"})",
                               R"("children": {"Zone": {"Zone": {"zoneName": "Hall", "size": [2, 2]}},
                                                  "Field": {"Canvas": {}, "RayCaster": {}}})"));
        addTemplate("editor/spot",
                    objectWith("test/toy", R"("RoomEditorTransporter": {"startButton": "Start", "endButton": "End",
                                                  "flipButton": "Flip"})",
                               R"("children": {"Start": {"extends": "editor/gizmo"}, "End": {"extends": "editor/gizmo"},
                                   "Flip": {"extends": "editor/gizmo"}})"));
        locationMembers = R"("GameController": {"transporterForwarder": "House/Lower/Room/Things/Transporter"})";
        open(R"({"Transporter": {"extends": "transporter/station", "position": [6, -2.5]}})");
        auto& settings = *assets().load<RoomEditorSettings>("editor/settings");
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        _data = makeOwned<RoomEditorSceneData>(Future<CommonArgs>(CommonArgs(&commonArgs())),
                                               commonArgs().cameraController().transform(), *_settings,
                                               commonArgs().bundleCache(), Handle<Camera>(), Handle<Sprite>());
        auto& parameters = const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters);
        parameters.roomEditorStateForThisLocation = _data.handle();
    }

    void TearDown() override {
        closeEditor();
        auto& parameters = const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters);
        parameters.roomEditorStateForThisLocation = {};
        _data = {};
        _settings = {};
        LocationTest::TearDown();
    }

    void openEditorIn(RoomEditorMode mode) {
        const auto state = std::make_shared<const RoomEditorSelectionState>(
            ExpandState::Expanded, Some(0.f), mode, IPackSelection::AllAssets::instance(), None, None, None);
        _data->openStateRx_onlySetItFromRoomEditorUiInit.setValue(Some(std::make_shared<const OpenedRoomEditorState>(
            RxValStatic(SelectionStatePtr(state)), Handle<RoomEditorPaintEffectInit>(), None, RxValStatic(false),
            Promise<Unit>(), Handle<RoomEditorUIInit>())));
    }
    void closeEditor() {
        if (_data) {
            _data->openStateRx_onlySetItFromRoomEditorUiInit.setValue(None);
        }
    }

    RoomEditorInGameGizmoButton* gizmoUnder(const std::string& name) const {
        return object(name).sceneObject().componentInChildren<RoomEditorInGameGizmoButton>(Inactive::Include);
    }

    /// Holds the gizmo with a finger that moves from one point of the screen to another in one frame, and lets go.
    /// Gives how far that moved the finger in the world.
    Vector2 dragGizmo(RoomEditorInGameGizmoButton& gizmo, Vector2 from, Vector2 to) {
        engine::input().press(0, from);
        step();
        gizmo.button()->button()->onPointerDown({});
        engine::input().move(0, to);
        step();
        gizmo.button()->button()->onPointerUp({});
        engine::input().release(0);
        const Camera& camera = commonArgs().cameraController().MainCamera();
        const Vector3 delta = camera.screenToWorld(to) - camera.screenToWorld(from);
        step();
        return Vector2(delta.x, delta.y);
    }

    /// What the editor places, and so lifts only a moment after a finger presses it. Set it before `SetUp`.
    std::string _catalogue = R"({"RoomEditorAssets": {"categories": []}})";
    Owned<RoomEditorSettingsInit> _settings;
    Owned<RoomEditorSceneData> _data;
};

TEST_F(RoomPartsInEditorTest, ABackgroundShowsItsMoveButtonOnlyInItsModeAndSlidesOnlySideways) {
    spawn("room_editor/parts/background_city", {0, GROUND_Y});
    const Vector2 start = object("background_city").position2D();
    EXPECT_EQ(gizmoUnder("background_city"), nullptr);

    openEditorIn(RoomEditorMode::BackgroundEdit);
    RoomEditorInGameGizmoButton* button = gizmoUnder("background_city");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(textOf(*button), "< Move >");
    EXPECT_EQ(colorOf(*button), Color(1, 0, 0, 1));
    const Vector3 camera = commonArgs().cameraController().transform().position();
    EXPECT_FLOAT_EQ(button->transform().position().x, camera.x);
    EXPECT_FLOAT_EQ(button->transform().position().y, camera.y);
    // It is drawn before the whole room: just inside the near plane, well before the background.
    const engine::Camera& main = commonArgs().cameraController().MainCamera();
    const float depth = main.worldToViewport(button->transform().position()).z;
    EXPECT_GE(depth, main.nearClip());
    EXPECT_LT(depth, main.nearClip() + 0.1f);

    const Vector2 moved = dragGizmo(*button, {300, 300}, {360, 240});
    ASSERT_GT(std::abs(moved.x), 0.1f);
    ASSERT_GT(std::abs(moved.y), 0.1f);
    // The location has no editable floor to mark for a rebuild.
    EXPECT_GE(log.take("Could not get current floor to set it dirty after moving background"), 1);
    EXPECT_NEAR(object("background_city").position2D().x, start.x + moved.x, 1e-4f);
    EXPECT_FLOAT_EQ(object("background_city").position2D().y, start.y);

    openEditorIn(RoomEditorMode::Regular);
    step(1);
    EXPECT_EQ(gizmoUnder("background_city"), nullptr);
    openEditorIn(RoomEditorMode::BackgroundEdit);
    EXPECT_NE(gizmoUnder("background_city"), nullptr);
}

// A placed lift stands at its floor's stop, which the opening on the wall gives it: a finger carries the lift or its
// opening only in the room editor, and with the editor closed both stay where they are.
TEST_F(RoomPartsInEditorTest, APlacedLiftAndItsOpeningAreCarriedOnlyWhileTheEditorIsOpen) {
    ASSERT_TRUE(Spawning::Spawn(Vector3(1000, 1000, 0), {"room_editor/parts/elevator_sky"}, commonArgs(), {}));
    const Vector2 stop = commonArgs().floorManager->currentFloor().elevatorPosition().value();
    const auto at = [this] { return property<RoomEditorElevator>("elevator_sky").data().position(); };
    ASSERT_EQ(at(), stop);
    spawn("room_editor/parts/elevator_opening", {stop.x - 6, GROUND_Y});
    const Vector2 opening = object("elevator_opening").position2D();
    lookAt(stop.x + 3);
    drag("elevator_sky", {stop.x + 6, GROUND_Y + 2.2f});
    EXPECT_LT(glm::distance(at(), stop), 0.01f) << "carried with the editor closed";
    EXPECT_FALSE(property<IDraggable>("elevator_sky").IsDragged());
    lookAt(opening.x);
    drag("elevator_opening", {opening.x + 2, GROUND_Y + 2.2f});
    EXPECT_LT(glm::distance(object("elevator_opening").position2D(), opening), 0.01f)
        << "carried with the editor closed";
    EXPECT_LT(glm::distance(at(), stop), 0.01f) << "brought to the opening with the editor closed";

    openEditorIn(RoomEditorMode::Regular);
    lookAt(stop.x + 3);
    drag("elevator_sky", {stop.x + 6, GROUND_Y + 2.2f});
    EXPECT_GT(std::abs(at().x - stop.x), 4) << "left at its stop in the editor";
}

TEST_F(RoomPartsInEditorTest, AZoneTakesTouchesOnItsFieldOnlyInTheZoneMode) {
    spawn("editor/zone", {0, GROUND_Y});
    const auto& casters = commonArgs().initParameters->graphicRaycastersForUI;
    const std::size_t before = casters.value().size();
    openEditorIn(RoomEditorMode::AnalyticsZoneEdit);
    EXPECT_EQ(casters.value().size(), before + 1);
    openEditorIn(RoomEditorMode::Regular);
    EXPECT_EQ(casters.value().size(), before);
    openEditorIn(RoomEditorMode::AnalyticsZoneEdit);
    EXPECT_EQ(casters.value().size(), before + 1);
    closeEditor();
    EXPECT_EQ(casters.value().size(), before);
}

TEST_F(RoomPartsInEditorTest, AResizableThingsHandleIsTouchableForAsLongAsTheThingIsAndShowsOnlyInItsMode) {
    addTemplate("editor/panel",
                objectWith("test/toy", R"("Resizable": {"_resizeButton": "Handle", "_graphicRaycaster": "Canvas"})",
                           R"("children": {"Canvas": {"Canvas": {}, "RayCaster": {}, "children": {
                                  "Handle": {"UiRect": {"size": 40}, "UIButton": {}}}}})"));
    const auto& casters = commonArgs().initParameters->graphicRaycastersForUI;
    const std::size_t before = casters.value().size();
    spawn("editor/panel", {0, GROUND_Y});
    SceneObject& handle = *object("panel").sceneObject().find("Canvas/Handle");
    ASSERT_EQ(casters.value().size(), before + 1);
    EXPECT_EQ(casters.value().back(), property<Resizable>("panel").graphicRaycaster());
    EXPECT_FALSE(handle.isActiveSelf());

    // Its handle belongs to the hidden menu, not to the zone mode; the caster stays listed through mode changes.
    openEditorIn(RoomEditorMode::AnalyticsZoneEdit);
    EXPECT_FALSE(handle.isActiveSelf());
    closeEditor();
    EXPECT_EQ(casters.value().size(), before + 1);

    Spawning::Destroy(object("panel"), resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    step(2);
    EXPECT_EQ(casters.value().size(), before);
}

// The shipped zone and truck spot are seen only in their own mode of the editor, and only there does a finger take
// them: out of it, one that comes down where they lie meets what is behind them, and does not carry them off unseen.
TEST_F(RoomPartsInEditorTest, TheShippedZoneAndTruckSpotTakeAFingerOnlyInTheirOwnMode) {
    for (const auto& [address, name, mode] :
         {std::tuple("room_editor/parts/analytics_zone", "analytics_zone", RoomEditorMode::AnalyticsZoneEdit),
          std::tuple("room_editor/parts/truck_spot", "truck_spot", RoomEditorMode::TransporterMode)}) {
        SCOPED_TRACE(name);
        spawn(address, {-3, GROUND_Y});
        const engine::BoxCollider& box = object(name).sceneObject().requireComponent<engine::BoxCollider>();
        EXPECT_FALSE(box.isEnabled()) << "editor closed";
        openEditorIn(mode);
        EXPECT_TRUE(box.isEnabled()) << "its mode";
        openEditorIn(RoomEditorMode::Regular);
        EXPECT_FALSE(box.isEnabled()) << "placing things";
        closeEditor();
        EXPECT_FALSE(box.isEnabled()) << "editor closed again";
    }
}

TEST_F(RoomPartsInEditorTest, ATruckSpotWithoutItsTruckShowsItselfOnlyInTheTransporterMode) {
    spawn("room_editor/parts/truck_spot", {0, GROUND_Y});
    SceneObject& picture = *object("truck_spot").sceneObject().find("Picture");
    EXPECT_FALSE(picture.isActiveSelf());
    openEditorIn(RoomEditorMode::TransporterMode);
    EXPECT_TRUE(picture.isActiveSelf());
    openEditorIn(RoomEditorMode::WallEdit);
    EXPECT_FALSE(picture.isActiveSelf());
}

TEST_F(RoomPartsInEditorTest, ATransporterSpotKeepsTheRoadAtItsOffsetsFromItselfAndHidesItWhileWallsAreEdited) {
    spawn("editor/spot", {0, GROUND_Y});
    auto& spot = property<RoomEditorTransporterProperty>("spot");
    TransporterInit& transporter = spot.transporter();
    const Vector2 origin = object("spot").position2D();

    restoreWith("spot", {std::make_shared<RoomEditorTransporterSaveData>(Vector2(-2, 0), Vector2(3, 0.5f), true)});
    EXPECT_TRUE(transporter.flip.value());
    EXPECT_FLOAT_EQ(spot.worldStartPos().x, origin.x - 2);
    EXPECT_FLOAT_EQ(transporter.moveData().tweenStart->position().x, origin.x - 2);
    EXPECT_FLOAT_EQ(spot.worldEndPos().x, origin.x + 3);
    EXPECT_FLOAT_EQ(spot.worldEndPos().y, origin.y + 0.5f);
    const auto record = std::dynamic_pointer_cast<const RoomEditorTransporterSaveData>(spot.CreateSaveData());
    ASSERT_TRUE(record);
    EXPECT_FLOAT_EQ(record->dragStart.x, -2);
    EXPECT_FLOAT_EQ(record->dragEnd.x, 3);
    EXPECT_TRUE(record->flip);

    openEditorIn(RoomEditorMode::TransporterMode);
    auto* start = object("spot").sceneObject().find("Start")->component<RoomEditorInGameGizmoButton>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(textOf(*start), "Start");
    const Vector2 moved = dragGizmo(*start, {300, 300}, {330, 270});
    ASSERT_GT(std::abs(moved.x), 0.1f);
    EXPECT_GE(log.take("Could not get current floor to set it dirty"), 1);
    EXPECT_NEAR(spot.worldStartPos().x, origin.x - 2 + moved.x, 1e-4f);
    EXPECT_NEAR(spot.worldStartPos().y, origin.y + moved.y, 1e-4f);

    SceneObject& station = transporter.getTransform().sceneObject();
    openEditorIn(RoomEditorMode::WallEdit);
    EXPECT_FALSE(station.isActiveSelf());
    closeEditor();
    EXPECT_TRUE(station.isActiveSelf());
}

// The wagon's road as the catalogue's spot sets it: out of the transporter mode nothing of the spot shows or takes a
// finger; in it, its buttons stand at the road's two ends, one held moves its end, and the spot carried elsewhere
// leaves the road where it is and its buttons on the road's ends.
TEST_F(RoomPartsInEditorTest, TheShippedTransporterSpotShowsItsButtonsAtTheRoadsEndsOnlyInTheTransporterMode) {
    spawn("room_editor/parts/transporter_spot", {0, GROUND_Y});
    const auto& spot = property<RoomEditorTransporterProperty>("transporter_spot");
    SceneObject& root = object("transporter_spot").sceneObject();
    const auto gizmo = [&](const char* name) -> RoomEditorInGameGizmoButton& {
        return root.find(name)->requireComponent<RoomEditorInGameGizmoButton>();
    };
    const auto shown = [&](bool expected, const char* when) {
        EXPECT_EQ(root.find("Picture")->isActiveSelf(), expected) << when;
        EXPECT_EQ(root.requireComponent<engine::BoxCollider>().isEnabled(), expected) << when;
        for (const char* button : {"Start", "End", "Flip"}) {
            EXPECT_EQ(root.find(button)->isActiveSelf(), expected) << button << " " << when;
        }
    };
    const auto onTheEnds = [&](const char* when) {
        for (const auto& [button, end] :
             {std::pair("Start", spot.worldStartPos()), std::pair("End", spot.worldEndPos())}) {
            const Vector3 at = gizmo(button).transform().position();
            EXPECT_FLOAT_EQ(at.x, end.x) << button << " " << when;
            EXPECT_FLOAT_EQ(at.y, end.y) << button << " " << when;
        }
    };
    shown(false, "editor closed");
    openEditorIn(RoomEditorMode::Regular);
    shown(false, "placing things");

    openEditorIn(RoomEditorMode::TransporterMode);
    step();
    shown(true, "transporter mode");
    EXPECT_EQ(textOf(gizmo("Start")), "Start");
    EXPECT_EQ(textOf(gizmo("End")), "End");
    EXPECT_EQ(textOf(gizmo("Flip")).starts_with("Flip"), true) << textOf(gizmo("Flip"));
    onTheEnds("placed");

    const Vector3 start = spot.worldStartPos();
    const Vector3 end = spot.worldEndPos();
    object("transporter_spot").getTransform().SetPosition2D(Vector2(2, GROUND_Y + 0.5f));
    step(2);
    EXPECT_EQ(spot.worldStartPos(), start) << "the road stays";
    EXPECT_EQ(spot.worldEndPos(), end);
    onTheEnds("the spot carried");

    const Vector2 moved = dragGizmo(gizmo("End"), {300, 300}, {360, 300});
    ASSERT_GT(std::abs(moved.x), 0.1f);
    log.take("Could not get current floor to set it dirty");
    EXPECT_NEAR(spot.worldEndPos().x, end.x + moved.x, 1e-4f);
    onTheEnds("an end moved");

    closeEditor();
    shown(false, "editor closed again");
}

// The spot puts the drive's start and stop on the road's two ends. The wagon that drives in along the road comes to
// rest on it, facing either way, before and after an end is moved: wholly between the ends, as a finger could leave it.
TEST_F(RoomPartsInEditorTest, TheWagonDrivenInAlongTheSpotsRoadComesToRestOnTheRoad) {
    spawn("room_editor/parts/transporter_spot", {0, GROUND_Y});
    const auto& spot = property<RoomEditorTransporterProperty>("transporter_spot");
    TransporterInit& transporter = spot.transporter();
    const Handle<TransportVehicleInit> wagon = transporter.cachedTransportVehicleInit();
    ASSERT_TRUE(wagon);
    const float half = wagon->currentSortingData().collisionSize().x / 2;
    const auto onTheRoad = [&](const char* when) {
        stepSeconds(transporter.moveData().duration + 0.5f);
        const float from = std::min(spot.worldStartPos().x, spot.worldEndPos().x);
        const float to = std::max(spot.worldStartPos().x, spot.worldEndPos().x);
        const float middle = wagon->position2D().x;
        EXPECT_GE(middle - half, from - 1e-3f) << when;
        EXPECT_LE(middle + half, to + 1e-3f) << when;
    };
    onTheRoad("placed");
    transporter.flip.setValue(true);
    onTheRoad("flipped");
    transporter.flip.setValue(false);
    spot.setWorldEndPos(spot.worldEndPos() + Vector3(1.5f, 0, 0));
    spot.PlayDriveInTween();
    onTheRoad("its end moved on");
}

TEST_F(RoomPartsInEditorTest, NothingLandsOnThePlacedLiftWhileTheEditorIsOpen) {
    spawn("room_editor/parts/elevator_sky", {-2, GROUND_Y});
    const Handle<Surface> floor = property<RoomEditorElevator>("elevator_sky").data().surface()->GetProperty();
    ASSERT_TRUE(floor);
    EXPECT_TRUE(floor->IsActive());
    openEditorIn(RoomEditorMode::Regular);
    EXPECT_FALSE(floor->IsActive());
    closeEditor();
    EXPECT_TRUE(floor->IsActive());
}

TEST_F(RoomPartsInEditorTest, DroppingTheFloorsLiftOpeningElsewhereBringsTheLiftToItsStop) {
    // As the catalogue places it.
    ASSERT_TRUE(Spawning::Spawn(Vector3(1000, 1000, 0), {"room_editor/parts/elevator_sky"}, commonArgs(), {}));
    spawn("room_editor/parts/elevator_opening", {-4, GROUND_Y});
    // The floor stops at it, as a house makes the opening on one of its walls the floor's stop.
    commonArgs().floorManager->currentFloor().elevatorDataRx.setValue(
        property<RoomEditorElevatorOpeningProperty>("elevator_opening").elevatorDataHandle());
    openEditorIn(RoomEditorMode::Regular);
    drag("elevator_opening", {3, 0});
    const Vector3 stop = object("elevator_opening").sceneObject().find("Stop")->transform().position();
    EXPECT_NEAR(stop.x, 3, 1);
    const Vector2 lift = property<RoomEditorElevator>("elevator_sky").data().position();
    EXPECT_FLOAT_EQ(lift.x, stop.x);
    EXPECT_FLOAT_EQ(lift.y, stop.y);
}

/// A lift's opening that the editor places, standing at the foot of a wall over the ground.
class LiftOpeningAtAWallTest : public RoomPartsInEditorTest {
protected:
    LiftOpeningAtAWallTest() {
        _catalogue = R"({"RoomEditorAssets": {"categories": [{"analyticsName": "Lifts", "subCategories": [
            {"analyticsName": "Openings",
             "showDatas": [{"Spawnables": {"assets": ["/room_editor/parts/elevator_opening"]}}]}]}]}})";
    }

    void SetUp() override {
        RoomPartsInEditorTest::SetUp();
        addTemplate("editor/wall", R"({"extends": "test/thing", "InteractableObjectHolder": {
            "addressType": "SpawnableObjectId", "interactableObject": {"properties": {"SnapperHolder": {
                "snapTypes": [{"DefaultHolderType": "/room_editor/kinds/at_wall_foot"}],
                "snapAnimation": {"EmptyAnimation": {}}}}}}})");
    }
};

// A finger that presses the opening in the open editor and lets go as the editor closes, as when another finger taps
// Exit, leaves the opening at the wall's foot and nowhere else, however long it held it: let go on the frame that the
// editor's lift came, after the editor had closed, the opening that the wall held was made to fall, landed on the
// ground below as well and belonged to both.
TEST_F(LiftOpeningAtAWallTest, AnOpeningPressedAsTheEditorClosesStaysAtItsWallAlone) {
    InteractableObjectBaseInit& wall = spawn("editor/wall", {-3, GROUND_Y});
    InteractableObjectBaseInit& opening = spawn("room_editor/parts/elevator_opening", {0, GROUND_Y});
    const Handle<ISurface> ground = opening.IsSnappedToSurface();
    ASSERT_TRUE(ground);
    opening.TrySurfaceUnsnap();
    ASSERT_TRUE(SnappingExts::TrySnappingSomethingOnIt(*wall.GetProperty<ICustomSnapperHolder>(), opening, commonArgs(),
                                                       {.isImmediate = true})
                    .accepted);
    const Vector2 place = opening.position2D();
    const auto& snapper = *opening.GetProperty<ICustomSnapper>();
    const auto& draggable = *opening.GetProperty<IDraggable>();
    const Vector2 finger = screen(place + Vector2(0, 3));
    int notLifted = 0;
    bool lifted = false;
    for (int held = 1; held < 30 && !lifted; ++held) {
        SCOPED_TRACE(format("held for {} frames", held));
        openEditorIn(RoomEditorMode::Regular);
        engine::input().press(0, finger);
        step(held);
        if (draggable.IsDragged()) {
            // The lift came while the editor was still open, and so on the frame before, the finger was let go as it
            // came.
            lifted = true;
            engine::input().release(0);
            step();
            continue;
        }
        closeEditor();
        engine::input().release(0);
        step();
        ++notLifted;
        settle();
        EXPECT_FALSE(draggable.IsDragged());
        EXPECT_FALSE(opening.IsSnappedToSurface());
        EXPECT_FALSE(Contains(ground->snappedObjects(), Handle(&opening)));
        const Option<SnapperData> snapped = snapper.IsSnapped();
        ASSERT_TRUE(snapped);
        EXPECT_EQ(&snapped->snappedTo->GetInit(), &wall);
        EXPECT_LT(glm::distance(opening.position2D(), place), 0.01f);
    }
    EXPECT_TRUE(lifted);
    EXPECT_GT(notLifted, 2);
}

TEST_F(RoomPartsInEditorTest, TheHouseTellsTheEditorsBackgroundsOpeningsAndSpotsApart) {
    spawn("room_editor/parts/background_garden", {0, GROUND_Y});
    spawn("room_editor/parts/elevator_opening", {-3, GROUND_Y});
    spawn("editor/spot", {3, GROUND_Y});
    const RoomEditorRoomParts& parts = roomEditorRoomParts();
    EXPECT_TRUE(parts.isBackground(object("background_garden")));
    EXPECT_FALSE(parts.isBackground(object("elevator_opening")));

    const auto opening = parts.elevatorOpening(object("elevator_opening"));
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->elevatorData,
              property<RoomEditorElevatorOpeningProperty>("elevator_opening").elevatorDataHandle());
    EXPECT_FALSE(parts.elevatorOpening(object("background_garden")));

    // The station's wagon is drawn with the spot; anything else carries none.
    const TransporterInit& transporter = property<RoomEditorTransporterProperty>("spot").transporter();
    const auto riders = parts.ridersOf(object("spot"));
    ASSERT_TRUE(transporter.cachedTransportVehicleInit());
    ASSERT_EQ(riders.size(), 1u);
    EXPECT_EQ(riders.front(), Handle<InteractableObjectBaseInit>(transporter.cachedTransportVehicleInit()));
    EXPECT_TRUE(parts.ridersOf(object("background_garden")).empty());
}

} // namespace
} // namespace dv::game
