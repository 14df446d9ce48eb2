#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/types/type_builder.h"
#include "core/types/type_registry.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/data_folder.h"
#include "game/characters/body_part_supports.h"
#include "game/characters/character.h"
#include "game/clothing/body_part.h"
#include "game/dragging/draggable_interface.h"
#include "game/dragging/hand_held_interface.h"
#include "game/floors/floor.h"
#include "game/floors/floor_buttons.h"
#include "game/floors/floor_manager.h"
#include "game/house/placed_parts.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/house/room_items.h"
#include "game/house/room_parts.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/house/whole_floor.h"
#include "game/house/whole_floor_sorting.h"
#include "game/objects/init_parameters.h"
#include "game/poses/character_runtime.h"
#include "game/room_editor/floor_preset.h"
#include "game/room_editor/wall_parts.h"
#include "game/saving/gameplay_saving.h"
#include "game/saving/spawning.h"
#include "game/snapping/custom_snapper.h"
#include "game/snapping/object_queries.h"
#include "game/snapping/snap_references.h"
#include "game/snapping/snapper_holder.h"
#include "game/snapping/snapping.h"
#include "game/surfaces/surface.h"
#include "game/zones/interaction_zone.h"
#include "kit/buttons/ui_button.h"
#include "kit/tweening/authored/tweeners.h"
#include "kit/tweening/flow_tween_manager.h"
#include "support/game/fake_room_editor.h"
#include "support/game/house_pieces.h"
#include "support/game/location_test.h"
#include "support/game/near.h"

#include <cmath>
#include <numbers>

namespace dv::game {
namespace {

using namespace dv::test;

/// A spawnable piece that snaps onto the floor, with more properties and members.
std::string piece(std::string_view properties, std::string_view members = "") {
    return format(R"({{"extends": "test/toy", "InteractableObjectHolder": {{"interactableObject": {{"properties": {{
        "Snapper": {{"snapTypes": [{{"DefaultSnapperType": "house/kinds/Piece"}}]}} {}{}}}}}}}, {}}})",
                  properties.empty() ? "" : ", ", properties, members);
}

/// Four corners, with the pivot at the middle of the top edge.
std::string corners(float bottomLeftX, float bottomRightX, float bottomY) {
    return format(R"("children": {{"LB": {{"position": [{}, {}]}}, "RB": {{"position": [{}, {}]}},
        "LT": {{"position": [{}, 0]}}, "RT": {{"position": [{}, 0]}}, "MB": {{"position": [0, {}]}}}})",
                  bottomLeftX, bottomY, bottomRightX, bottomY, bottomLeftX, bottomRightX, bottomY);
}

constexpr auto CORNER_FIELDS =
    R"("leftSideBottomTr": "LB", "rightSideBottomTr": "RB", "leftSideTopTr": "LT", "rightSideTopTr": "RT")";

/// A house floor, "Walls", on the lower floor, whose box reaches from x = -14 to 14 and from y = -5 to 0, with the
/// templates from which its rebuild makes walls, floors, separators and darkness. Walls hang from the box's top.
constexpr auto FLOOR = R"({"Walls": {
    "InteractableObjectHolder": {"sceneObjectId": "LowerWalls", "interactableObject": {"properties": {
        "RoomEditorWholeFloor": {
            "snapperHolder": {"snapTypes": [{"DefaultHolderType": "house/kinds/Piece"}], "simultaneouslySnapped": 100,
                              "snapAnimation": {"EmptyAnimation": {}}},
            "floor": "../../..", "topLeft": "TL", "topRight": "TR", "bottomLeft": "BL",
            "wallTemplate": "house/wall", "sideWallTemplate": "house/side_wall",
            "floorVisualTemplate": "house/floor_visual", "floorCollidersTemplate": "house/floor_area",
            "floorSeparatorTemplate": "house/separator", "darknessOverlayTemplate": "house/darkness"}}}},
    "children": {"TL": {"position": [-14, 0]}, "TR": {"position": [14, 0]}, "BL": {"position": [-14, -5]}}
}})";

/// The same floor on the upper floor, hung as the new house's upper floor is: its walls hang from 3.6 above the floor,
/// at y = 10.8, down to the box's bottom 3.6 below it.
std::string upperFloor() {
    std::string json = FLOOR;
    const auto swap = [&](std::string_view from, std::string_view to) {
        json.replace(json.find(from), from.size(), to);
    };
    swap("LowerWalls", "UpperWalls");
    swap(R"("children": {"TL": {"position": [-14, 0]}, "TR": {"position": [14, 0]}, "BL": {"position": [-14, -5]}})",
         R"("children": {"TL": {"position": [-14, 3.6]}, "TR": {"position": [14, 3.6]},
            "BL": {"position": [-14, -3.6]}})");
    return json;
}

class HouseTest : public LocationTest {
protected:
    /// A wall whose editing panel opens, one wide and two high, as "house/edited_wall".
    void addTheEditedWall() {
        addTemplate(
            "house/edited_wall",
            piece(format(R"("RoomEditorWall": {{{}, "uiTemplate": "room_editor/wall_canvas", "uiParent": "Panel"}})",
                         CORNER_FIELDS),
                  R"("children": {"LB": {"position": [-0.5, -2]}, "RB": {"position": [0.5, -2]},
                          "LT": {"position": [-0.5, 0]}, "RT": {"position": [0.5, 0]}, "Panel": {}})"));
    }

    void SetUp() override {
        LocationTest::SetUp();
        addFile("house/kinds.assets.json", R"({"Piece": "SnapType", "Edge": "SnapType", "Regular": "SnapType"})");
        addTemplate("house/wall",
                    piece(format(R"("RoomEditorWall": {{{}}})", CORNER_FIELDS), corners(-0.5f, 0.5f, -2)));
        // A skew direction 30 degrees from straight up, and both edges 4 high.
        addTemplate("house/side_wall", piece(format(R"("RoomEditorWallSide": {{{}, "middleBottomTr": "MB",
                                     "nVecBottomLeftToBottomRight": [0.5, 0.8660254]}})",
                                                    CORNER_FIELDS),
                                             corners(0, 0, -4)));
        for (const auto& [name, json] : houseFloorPieceTemplates("house/kinds/Piece")) {
            addTemplate("house/" + name, json);
        }
        addTemplate("house/sofa",
                    piece(R"("SnapperHolder": {"snapTypes": [{"DefaultHolderType": "house/kinds/Piece"}]})"));
        addTemplate("house/cushion", piece(""));
        addFile("house/zones.assets.json", R"({"Edge": "ZoneTypeObject", "Regular": "ZoneTypeObject"})");
        addTemplate("house/painted_wall",
                    piece(format(R"("InteractionZone": {{"zoneTypes": []}},
                        "SnapperHolder": {{"snapTypes": [{{"DefaultHolderType": "kinds/Regular"}}]}},
                        "RoomEditorWall": {{{},
                            "defaultSnapperTypeForEdgeWall": {{"snapType": "kinds/Edge"}},
                            "defaultSnapperTypeForRegularWall": {{"snapType": "kinds/Regular"}},
                            "edgeWallZoneTypeObject": "zones/Edge", "regularWallZoneTypeObject": "zones/Regular",
                            "interactionZoneForwarder": "Parts", "snapperHolderForwarder": "Parts"}})",
                                 CORNER_FIELDS),
                          R"("children": {"LB": {"position": [-0.5, -2]}, "RB": {"position": [0.5, -2]},
                              "LT": {"position": [-0.5, 0]}, "RT": {"position": [0.5, 0]},
                              "Parts": {"InteractionZoneForwarder": {"holder": ".."},
                                        "SnapperHolderForwarder": {"holder": ".."}}})"));
        // A bin that eats, which can never be removed with the furniture, as a character cannot.
        addTemplate("house/keeper",
                    piece(R"("ObjectConsumerV2": {"typesFilter": [{"DefaultHolderType": "snap/types/Painting"}]})"));
        // A floor with a floor of its own, which it moves the ends and borders of.
        addTemplate("house/editable_floor", R"({"extends": "test/thing",
            "InteractableObjectHolder": {"addressType": "SpawnableObjectId", "interactableObject": {"properties": {
                "RoomEditorWholeFloor": {"floor": "Storey", "topLeft": "Storey", "topRight": "Storey",
                    "bottomLeft": "Storey", "mainPivotButton": "Pivot", "leftSideCameraLimitButton": "Left",
                    "rightSideCameraLimitButton": "Right", "leftSideCameraMarker": "LeftMark",
                    "rightSideCameraMarker": "RightMark"}}}},
            "children": {"Pivot": {"UIButton": {}}, "Left": {"UIButton": {}}, "Right": {"UIButton": {}},
                "LeftMark": {}, "RightMark": {},
                "Storey": {"Floor": {"floorBorders": {"leftBorder": "LB", "rightBorder": "RB", "leftEnd": "LE",
                                                      "rightEnd": "RE", "floorTopPt": "LE", "floorBottomPt": "LE"}},
                    "children": {"LB": {"position": [-14, 0]}, "RB": {"position": [14, 0]},
                                 "LE": {"position": [-15, 0]}, "RE": {"position": [15, 0]}}}}})");
    }

    RoomEditorWholeFloor& floor() const { return property<RoomEditorWholeFloor>("Walls"); }

    /// From here on, what is spawned finds the room editor in this location. `more` adds fields to its settings.
    test::FakeRoomEditor& startEditor(std::string_view more = "") {
        addFile("house/empty.asset.json", R"({"RoomEditorAssets": {}})");
        addFile("house/settings.asset.json",
                format(R"({{"RoomEditorSettings": {{"assets": "empty", "assetsDemo": "empty"{}{}}}}})",
                       more.empty() ? "" : ", ", more));
        auto& settings = *assets().load<RoomEditorSettings>("house/settings");
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        _editor = makeOwned<test::FakeRoomEditor>(*_settings);
        const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters).roomEditorStateForThisLocation =
            _editor.handle();
        return *_editor;
    }

    void TearDown() override {
        if (_editor) {
            const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters)
                .roomEditorStateForThisLocation = {};
        }
        LocationTest::TearDown();
        _editor = {};
        _settings = {};
    }

    /// Spawns a template and snaps it onto a holder, the floor by default.
    InteractableObjectBaseInit& place(const std::string& address, ICustomSnapperHolder* holder = nullptr,
                                      Vector2 at = {0, 0}) {
        const auto spawned = Spawning::Spawn(Vector3(at, 0), {address}, commonArgs());
        if (!spawned) {
            throw std::runtime_error(address + " was not spawned");
        }
        InteractableObjectBaseInit& object = spawned->interactableInit();
        const auto answer = SnappingExts::TrySnappingSomethingOnIt(holder ? *holder : floor(), object, commonArgs(),
                                                                   {.isImmediate = true});
        if (!answer.accepted) {
            throw std::runtime_error(address + " did not snap");
        }
        return object;
    }

    /// The floor's own first wall, 3 high, then a side wall and a wall 2 high on its right, which the rebuild links.
    struct Corner {
        Handle<RoomEditorWall> left;
        Handle<RoomEditorWallSide> side;
        Handle<RoomEditorWall> right;
    };
    Corner placeCorner();

    /// The floor's own first wall and one placed at 20, each 12.5 wide and 3.75 high, with a thin wall at 10 between
    /// them that adds a floor edge: two rooms, as in the new house. Returns the thin wall.
    Handle<RoomEditorWall> placeTwoRooms(const std::string& wall);

    bool isOnFloor(const InteractableObjectBaseInit& object) const {
        for (const SnappedState& state : floor().currentlySnapped().value()) {
            if (state.holderData.snapperObject == Handle(object)) {
                return true;
            }
        }
        return false;
    }

    Owned<RoomEditorSettingsInit> _settings;
    Owned<test::FakeRoomEditor> _editor;

    static std::string recordOf(const ISerializedInteractable& property) {
        return SerializedInteractableConverter::WriteJson(property.CreateSaveData()).write();
    }
    static PropertySaveDataPtr read(std::string_view json) {
        return SerializedInteractableConverter::ReadJson(Json::parse(json));
    }
};

/// The straight walls on the floor, from left to right.
std::vector<Handle<RoomEditorWall>> wallsOn(const RoomEditorWholeFloor& floor) {
    std::vector<Handle<RoomEditorWall>> walls;
    for (const SnappedState& state : floor.currentlySnapped().value()) {
        if (const auto wall = state.holderData.snapperObject
                                  ? state.holderData.snapperObject->GetProperty<RoomEditorWall>()
                                  : Handle<RoomEditorWall>()) {
            walls.push_back(wall);
        }
    }
    std::ranges::stable_sort(walls, {}, [](const auto& wall) { return wall->owner().position2D().x; });
    return walls;
}

HouseTest::Corner HouseTest::placeCorner() {
    const Handle<RoomEditorWall> left = wallsOn(floor()).at(0);
    left->setHeight(3);
    const auto side = place("house/side_wall", nullptr, {20, 0}).GetProperty<RoomEditorWallSide>();
    side->setSmallerSideHeight_right(2);
    const auto right = place("house/wall", nullptr, {30, 0}).GetProperty<RoomEditorWall>();
    right->setHeight(2);
    return {left, side, right};
}

Handle<RoomEditorWall> HouseTest::placeTwoRooms(const std::string& wall) {
    floor().floorStartX.setValue(-14);
    const Handle<RoomEditorWall> left = wallsOn(floor()).front();
    const auto thin = place(wall, nullptr, {10, 0}).GetProperty<RoomEditorWall>();
    const auto right = place(wall, nullptr, {20, 0}).GetProperty<RoomEditorWall>();
    for (const auto& room : {left, right}) {
        room->setWidth(12.5f);
        room->setHeight(3.75f);
    }
    thin->setWidth(0.3f);
    thin->setHeight(3.75f);
    thin->addFloorEdgeRx.setValue(true);
    return thin;
}

TEST_F(HouseTest, AStraightWallsHeightReshapesItsSideWallAndTheHouseComesBackTheSameAfterAReload) {
    open(FLOOR);
    const auto [left, side, right] = placeCorner();
    step(2);
    ASSERT_EQ(side->leftWall.value(), left);
    ASSERT_EQ(side->rightWall.value(), right);
    ASSERT_EQ(right->leftWall.value(), side);
    ASSERT_EQ(left->rightWall.value(), side);
    ASSERT_FALSE(floor().currentFloorColliders.empty());
    const Handle<RoomEditorFloorColliders> area = *floor().currentFloorColliders.begin();

    left->setHeight(3);
    right->setHeight(2);
    EXPECT_NEAR(side->biggerSideHeight_left(), 3, 1e-4);
    EXPECT_NEAR(side->smallerSideHeight_right(), 2, 1e-4);
    EXPECT_NEAR(side->actualWidth(), 0.577f, 1e-3);
    const float middle = side->owner().position2D().x;
    EXPECT_NEAR(side->leftSideBottomTr().position().x, middle - 0.2887f, 1e-3);
    EXPECT_NEAR(side->rightSideBottomTr().position().x, middle + 0.2887f, 1e-3);

    left->setWidth(2.5f);
    left->wallPaintId.setValue(RoomEditorWall::GroupIndex{4});
    right->floorPaintId.setValue(7);
    area->canUserInteract.setValue(false);
    EXPECT_EQ(recordOf(*left), R"({"t":30,"w":2.5,"h":3.0,"b":-1,"e":true,"ed":false,"wi":4})");
    EXPECT_EQ(recordOf(*side), R"({"t":31,"l":3.0,"r":2.0,"m":false})");
    EXPECT_EQ(recordOf(*area), R"({"t":37,"i":false})");

    reopen();
    const auto walls = objects("wall");
    ASSERT_EQ(walls.size(), 2u);
    const bool leftFirst = walls[0]->GetProperty<RoomEditorWall>()->height() > 2.5f;
    const auto& wall = *walls[leftFirst ? 0 : 1]->GetProperty<RoomEditorWall>();
    EXPECT_EQ(wall.width(), 2.5f);
    EXPECT_EQ(wall.height(), 3);
    EXPECT_EQ(wall.wallPaintId.value(), RoomEditorWall::IWallPaintSetting(RoomEditorWall::GroupIndex{4}));
    const auto& other = *walls[leftFirst ? 1 : 0]->GetProperty<RoomEditorWall>();
    EXPECT_EQ(other.height(), 2);
    EXPECT_EQ(other.floorPaintId.value(), Some(7));
    // The side wall's record is lower than its template on both edges, and it comes back whole.
    const auto& restoredSide = property<RoomEditorWallSide>("side_wall");
    EXPECT_NEAR(restoredSide.biggerSideHeight_left(), 3, 1e-4);
    EXPECT_NEAR(restoredSide.smallerSideHeight_right(), 2, 1e-4);
    EXPECT_NEAR(restoredSide.actualWidth(), 0.577f, 1e-3);
    int switchedOff = 0;
    for (const auto& object : objects("floor_area")) {
        const auto& restoredArea = *object->GetProperty<RoomEditorFloorColliders>();
        if (!restoredArea.canUserInteract.value()) {
            ++switchedOff;
            EXPECT_TRUE(restoredArea.owner().AreInteractionsBlockedBy(RoomEditorFloorColliders::BLOCKED_KEY));
        }
    }
    EXPECT_EQ(switchedOff, 1);
    for (const std::string name : {"wall", "side_wall", "floor_area"}) {
        for (const auto& object : objects(name)) {
            EXPECT_TRUE(isOnFloor(*object)) << name;
        }
    }
}

TEST_F(HouseTest, AWallThatGrowsPastTheOtherEdgeOfItsSideWallTurnsTheSideWallAround) {
    open(FLOOR);
    const auto [left, side, right] = placeCorner();
    settle();
    ASSERT_EQ(side->rightWall.value(), right);
    ASSERT_TRUE(side->isFacingRight());

    // The wall on its right is now the higher one, so the side wall faces the other way and meets both walls again;
    // the log watcher fails the test on a refused height.
    right->setHeight(4);
    settle();
    EXPECT_FALSE(side->isFacingRight());
    EXPECT_EQ(log.take("Setting isFacingRight to False"), 1);
    EXPECT_NEAR(side->biggerSideHeight_left(), 4, 1e-4);
    EXPECT_NEAR(side->smallerSideHeight_right(), 3, 1e-4);
    EXPECT_NEAR(side->leftSideBottomTr().position().y, right->leftSideBottomTr().position().y, 1e-3);
    EXPECT_NEAR(side->rightSideBottomTr().position().y, left->rightSideBottomTr().position().y, 1e-3);
}

TEST_F(HouseTest, ASideWallRefusesARightEdgeHigherThanItsLeftAndFollowsItsFlip) {
    open(FLOOR);
    const auto side = place("house/side_wall").GetProperty<RoomEditorWallSide>();
    side->setSmallerSideHeight_right(4.0005f);
    EXPECT_NEAR(side->smallerSideHeight_right(), 4.0005f, 1e-5);
    EXPECT_NEAR(side->actualWidth(), 0, 1e-3);

    side->setSmallerSideHeight_right(4.002f);
    EXPECT_EQ(log.take("smallerSideHeight_right cannot be bigger than biggerSideHeight_left: 4.002>4"), 1);
    EXPECT_NEAR(side->smallerSideHeight_right(), 4.0005f, 1e-5);
    side->setSmallerSideHeight_right(3);
    side->setBiggerSideHeight_left(2.5f);
    EXPECT_EQ(log.take("biggerSideHeight_left cannot be smaller than smallerSideHeight_right: 2.5<3"), 1);
    EXPECT_NEAR(side->biggerSideHeight_left(), 4, 1e-4);

    // Facing left mirrors it: the higher edge stays on the left of the picture, which is its right in the world.
    EXPECT_TRUE(side->isFacingRight());
    side->setIsFacingRight(false);
    EXPECT_FALSE(side->isFacingRight());
    EXPECT_EQ(log.take("Setting isFacingRight to False"), 1);
    side->setSmallerSideHeight_right(2);
    const float middle = side->owner().position2D().x;
    EXPECT_NEAR(side->leftSideBottomTr().position().x, middle + std::tan(0.5236f), 1e-3);
    EXPECT_NEAR(side->rightSideBottomTr().position().x, middle - std::tan(0.5236f), 1e-3);
}

TEST_F(HouseTest, AnEdgeWallSwapsItsZoneAndItsHolderTypeAndASideWallPaintsAsItsMainWall) {
    open(FLOOR);
    const auto wall = place("house/painted_wall").GetProperty<RoomEditorWall>();
    const auto zone = wall->owner().GetProperty<InteractionZone>();
    const auto holder = wall->snapperHolderForwarder()->GetProperty();
    const auto zoneNames = [&] {
        return ToVector(zone->GetTypes(), [](const auto& entry) { return entry.first->name(); });
    };
    const auto holderTypes = [&] {
        return ToVector(holder->GetSnapperHolderDefaultSnapTypes_RuntimeCached(),
                        [](const auto& entry) { return entry.first->name(); });
    };
    EXPECT_EQ(zoneNames(), std::vector<std::string>{"Regular"});
    EXPECT_EQ(holderTypes(), std::vector<std::string>{"Regular"});
    for (int twice = 0; twice < 2; ++twice) {
        wall->wallPaintId.setValue(RoomEditorWall::EdgeWall{});
        EXPECT_EQ(zoneNames(), std::vector<std::string>{"Edge"});
        EXPECT_EQ(holderTypes(), std::vector<std::string>{"Edge"});
    }
    // Any other setting is a regular wall.
    wall->wallPaintId.setValue(RoomEditorWall::GroupIndex{1});
    EXPECT_EQ(zoneNames(), std::vector<std::string>{"Regular"});
    EXPECT_EQ(holderTypes(), std::vector<std::string>{"Regular"});

    const auto side = place("house/side_wall").GetProperty<RoomEditorWallSide>();
    const auto other = place("house/wall").GetProperty<RoomEditorWall>();
    EXPECT_EQ(side->wallPaintId(), None);
    side->leftWall.setValue(wall);
    side->rightWall.setValue(other);
    other->floorPaintId.setValue(5);
    EXPECT_EQ(side->wallPaintId(), Some(RoomEditorWall::IWallPaintSetting(RoomEditorWall::Disabled{})));
    EXPECT_EQ(side->floorPaintId(), Some(5));
    side->mainWallIsLeft.setValue(true);
    EXPECT_EQ(side->wallPaintId(), Some(RoomEditorWall::IWallPaintSetting(RoomEditorWall::GroupIndex{1})));
    EXPECT_EQ(side->floorPaintId(), None);
}

TEST_F(HouseTest, AWallIsAtLeastATenthWideAndReadsItsHeightWhicheverWayItGoes) {
    open(FLOOR);
    const auto wall = place("house/wall").GetProperty<RoomEditorWall>();
    for (const float width : {0.f, -3.f}) {
        wall->setWidth(width);
        EXPECT_NEAR(wall->width(), 0.1f, 1e-6);
    }
    wall->setHeight(-1.5f);
    EXPECT_NEAR(wall->height(), 1.5f, 1e-6);
    EXPECT_GT(wall->leftSideBottomTr().position().y, wall->owner().position3D().y);
    // The top corners stand above the bottom ones.
    wall->setWidth(3);
    EXPECT_NEAR(wall->leftSideTopTr().position().x, wall->leftSideBottomTr().position().x, 1e-5);
    EXPECT_NEAR(wall->rightSideTopTr().position().x, wall->rightSideBottomTr().position().x, 1e-5);
}

TEST_F(HouseTest, AWallsRecordFillsWhatIsMissingAndLosesOnlyASizeThatNoWallCanHave) {
    using Setting = RoomEditorWall::IWallPaintSetting;
    const struct {
        std::string_view json;
        float width;
        Option<int> baseboard;
        bool enabled;
        bool floorEdge;
        Setting paint;
        Option<int> floorPaint;
    } cases[] = {
        {R"({"t": 30})", 0, None, true, false, RoomEditorWall::Disabled{}, None},
        {R"({"t": 30, "w": 2, "b": -1, "wi": "e"})", 2, None, true, false, RoomEditorWall::EdgeWall{}, None},
        {R"({"t": 30, "b": 7, "e": false, "ed": true, "wi": 3, "fi": 2})", 0, Some(7), false, true,
         RoomEditorWall::GroupIndex{3}, Some(2)},
        {R"({"t": 30, "b": -4, "wi": "x"})", 0, None, true, false, RoomEditorWall::Disabled{}, None},
        {R"({"t": 30, "wi": true})", 0, None, true, false, RoomEditorWall::Disabled{}, None},
    };
    for (const auto& expected : cases) {
        const auto record = std::dynamic_pointer_cast<const RoomEditorWallSaveData>(read(expected.json));
        ASSERT_TRUE(record) << expected.json;
        EXPECT_EQ(record->width, expected.width) << expected.json;
        EXPECT_EQ(record->baseboardIdx, expected.baseboard) << expected.json;
        EXPECT_EQ(record->enabled, expected.enabled) << expected.json;
        EXPECT_EQ(record->addFloorEdge, expected.floorEdge) << expected.json;
        EXPECT_EQ(record->paintId, expected.paint) << expected.json;
        EXPECT_EQ(record->floorPaintId, expected.floorPaint) << expected.json;
    }
    EXPECT_EQ(SerializedInteractableConverter::WriteJson(read(R"({"t": 30, "w": 1, "h": 2})")).write(),
              R"({"t":30,"w":1.0,"h":2.0,"b":-1,"e":true,"ed":false})");

    // A size that no wall can have, or that is no number, is lost alone, and the wall keeps its own.
    for (const std::string_view broken : {R"({"t": 30, "w": -1, "h": "high"})", R"({"t": 30, "w": 1e30, "h": [2]})"}) {
        const auto record = std::dynamic_pointer_cast<const RoomEditorWallSaveData>(read(broken));
        ASSERT_TRUE(record) << broken;
        EXPECT_EQ(record->width, None) << broken;
        EXPECT_EQ(record->height, None) << broken;
        EXPECT_TRUE(record->enabled) << broken;
    }
    const auto side = std::dynamic_pointer_cast<const RoomEditorWallSideSaveData>(read(R"({"t": 31, "l": 3, "r": 2})"));
    ASSERT_TRUE(side);
    EXPECT_FALSE(side->mainWallIsLeft);
    for (const std::string_view broken : {R"({"t": 31, "l": 3, "m": 1})", R"({"t": 31, "l": 3, "r": -1})"}) {
        const auto lost = std::dynamic_pointer_cast<const RoomEditorWallSideSaveData>(read(broken));
        ASSERT_TRUE(lost) << broken;
        EXPECT_EQ(lost->left, Some(3.f)) << broken;
        EXPECT_EQ(lost->right, None) << broken;
        EXPECT_FALSE(lost->mainWallIsLeft) << broken;
    }
}

TEST_F(HouseTest, AFloorRecordFillsWhatIsMissingAndKeepsItsPresetsWhileTheyExist) {
    const auto bare = std::dynamic_pointer_cast<const RoomEditorWholeFloorSaveData>(read(R"({"t": 32})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->mainPivotX, 0);
    EXPECT_EQ(bare->cameraLeftLimitX, -10);
    EXPECT_EQ(bare->cameraRightLimitX, 10);
    EXPECT_EQ(bare->betweenFloorsVisualsButtonMinX, -5);
    EXPECT_EQ(bare->betweenFloorsVisualsButtonMaxX, 5);
    EXPECT_TRUE(bare->snapperHolderSaveData.snapperSnappers.empty());
    EXPECT_TRUE(bare->floorPresets.empty());
    const auto notAList = std::dynamic_pointer_cast<const RoomEditorWholeFloorSaveData>(read(R"({"t": 32, "fp": 3})"));
    EXPECT_TRUE(notAList->floorPresets.empty());

    addFile("house/furnished.asset.json", R"({"RoomEditorFloorPreset": {"json": "[]"}})");
    open(FLOOR);
    const RoomEditorWholeFloorSaveData saved(
        1.5f, 9, -9, SnapperHolderSaveData(),
        {BundleAssetRef<RoomEditorFloorPreset>("house/gone"), BundleAssetRef<RoomEditorFloorPreset>("house/furnished")},
        -3, 4);
    const SaveDataLookup noRecords = [](const IObjectId&) { return SaveDataPtr(); };
    SetStateFromSaveResult later;
    floor().SetStateFromSave(saved, {floor().owner(), commonArgs(), noRecords, later});
    EXPECT_EQ(log.take("there is no floor preset `house/gone`"), 1);
    ASSERT_EQ(floor().floorPresets.value().size(), 1u);
    EXPECT_EQ(floor().floorPresets.value()[0]->address(), "house/furnished");
    EXPECT_EQ(floor().floorStartX.value(), 1.5f);
    const std::string record = recordOf(floor());
    EXPECT_TRUE(record.starts_with(R"({"t":32,"x":1.5,"clx":-9.0,"crx":9.0,"sh":{"snp":)")) << record;
    EXPECT_TRUE(record.ends_with(R"("fp":["house/furnished"],"bfv1":0.0,"bfv2":0.0})")) << record;

    // The presets survive a restart.
    reopen();
    ASSERT_EQ(floor().floorPresets.value().size(), 1u);
    EXPECT_EQ(floor().floorPresets.value()[0]->address(), "house/furnished");
}

// A damaged floor record keeps the rest of the location: a number that no floor can have, or that is no number, reads
// as a missing one, and a preset that is no address is left out.
TEST_F(HouseTest, AFloorRecordReadsADamagedNumberAsAMissingOneAndTheFloorStillBuildsOnIt) {
    const struct {
        std::string_view json;
        float pivot;
        float left;
        float right;
        float betweenMin;
        std::size_t presets;
        Option<std::pair<float, float>> chainEnds = None;
    } cases[] = {
        {R"({"t": 32, "x": 1e39, "clx": -1e39, "crx": 1e39, "bfv1": -1e39})", 0, -10, 10, -5, 0},
        {R"({"t": 32, "x": 1e30, "clx": -2e5, "crx": 1014.5, "bfv1": -3})", 0, -10, 1014.5f, -3, 0},
        {R"({"t": 32, "x": "left", "clx": true, "crx": [1], "bfv1": {}})", 0, -10, 10, -5, 0},
        {R"({"t": 32, "x": -14, "fp": [3, "house/furnished", null]})", -14, -10, 10, -5, 1},
        // Where the chain lay when the limits were saved is two places, the left one first, or nothing.
        {R"({"t": 32, "ce": [-14, 18.5]})", 0, -10, 10, -5, 0, Some(std::pair(-14.f, 18.5f))},
        {R"({"t": 32, "ce": [18.5, -14]})", 0, -10, 10, -5, 0},
        {R"({"t": 32, "ce": [-14]})", 0, -10, 10, -5, 0},
        {R"({"t": 32, "ce": [-14, "18"]})", 0, -10, 10, -5, 0},
        {R"({"t": 32, "ce": [-14, 1e39]})", 0, -10, 10, -5, 0},
        {R"({"t": 32, "ce": {"l": -14}})", 0, -10, 10, -5, 0},
    };
    for (const auto& expected : cases) {
        const auto record = std::dynamic_pointer_cast<const RoomEditorWholeFloorSaveData>(read(expected.json));
        ASSERT_TRUE(record) << expected.json;
        EXPECT_EQ(record->mainPivotX, expected.pivot) << expected.json;
        EXPECT_EQ(record->cameraLeftLimitX, expected.left) << expected.json;
        EXPECT_EQ(record->cameraRightLimitX, expected.right) << expected.json;
        EXPECT_EQ(record->betweenFloorsVisualsButtonMinX, expected.betweenMin) << expected.json;
        EXPECT_EQ(record->floorPresets.size(), expected.presets) << expected.json;
        EXPECT_EQ(record->chainEnds, expected.chainEnds) << expected.json;
    }

    // The floor lays its walls out from where a record without a pivot would, with its floor areas and its place in
    // the drawing.
    open(FLOOR);
    const auto damaged =
        std::dynamic_pointer_cast<const RoomEditorWholeFloorSaveData>(read(R"({"t": 32, "x": 1e39, "crx": 1e39})"));
    const SaveDataLookup noRecords = [](const IObjectId&) { return SaveDataPtr(); };
    SetStateFromSaveResult later;
    floor().SetStateFromSave(*damaged, {floor().owner(), commonArgs(), noRecords, later});
    floor().SetDirty();
    step(3);
    const auto walls = wallsOn(floor());
    ASSERT_FALSE(walls.empty());
    EXPECT_NEAR(walls.front()->owner().position2D().x, walls.front()->width() / 2, 1e-4);
    EXPECT_FALSE(floor().currentFloorColliders.empty());
    EXPECT_TRUE(floor().dataForSorting);
    reopen();
    EXPECT_EQ(floor().floorStartX.value(), 0);
    EXPECT_EQ(floor().cameraRightLimitX.value(), 10);
    EXPECT_TRUE(floor().dataForSorting);
}

TEST_F(HouseTest, ARoomItemTellsItsKindAndFoldsIntoTheFunctionOfThatKind) {
    open(FLOOR);
    step(2);
    const Handle<RoomEditorWall> wall = wallsOn(floor()).at(0);
    ASSERT_FALSE(floor().currentFloorVisuals.empty());
    const Handle<RoomEditorFloorVisual> visual = *floor().currentFloorVisuals.begin();
    const RoomEditorWholeFloor::RoomItem asWall = wall;
    const RoomEditorWholeFloor::RoomItem asVisual = visual;
    const auto fold = [](const RoomEditorWholeFloor::RoomItem& item) {
        return item.Fold(
            std::string("a "), [](const std::string& data, const auto&) { return data + "wall"; },
            [](const std::string& data, const auto&) { return data + "side wall"; },
            [](const std::string& data, const auto&) { return data + "floor visual"; },
            [](const std::string& data, const auto&) { return data + "floor area"; },
            [](const std::string& data, const auto&) { return data + "separator"; },
            [](const std::string& data, const auto&) { return data + "darkness"; });
    };
    EXPECT_EQ(fold(asWall), "a wall");
    EXPECT_EQ(fold(asVisual), "a floor visual");
    EXPECT_EQ(asWall.getCase(), RoomEditorWholeFloor::RoomItem::Case::Wall);
    EXPECT_EQ(asWall.AsWall(), Some(wall));
    EXPECT_EQ(asWall.AsFloorVisual(), None);
    EXPECT_EQ(asVisual.AsFloorVisual(), Some(visual));
    EXPECT_EQ(asWall, RoomEditorWholeFloor::RoomItem(wall));
    EXPECT_EQ(asWall.GetHashCode(), RoomEditorWholeFloor::RoomItem(wall).GetHashCode());
    EXPECT_NE(asWall, asVisual);
    EXPECT_TRUE(asWall.ToString().starts_with("RoomItem(Wall, ")) << asWall.ToString();
    EXPECT_TRUE(asVisual.ToString().starts_with("RoomItem(FloorVisual, ")) << asVisual.ToString();
}

TEST_F(HouseTest, ANewFloorStartsAtItsEndsAndItsLimitsMoveTheEndsAndBorders) {
    open(FLOOR);
    EXPECT_EQ(floor().cameraLeftLimitX.value(), -15);
    EXPECT_EQ(floor().cameraRightLimitX.value(), 15);
    EXPECT_EQ(floor().floorStartX.value(), -13);

    floor().isDirty = false;
    floor().cameraLeftLimitX.setValue(-12);
    const FloorBorders& borders = floor().floor().floorBorders();
    EXPECT_EQ(borders.leftEnd->position().x, -12);
    EXPECT_EQ(borders.leftBorder->position().x, -11);
    EXPECT_TRUE(floor().isDirty);
    floor().cameraRightLimitX.setValue(13);
    EXPECT_EQ(borders.rightEnd->position().x, 13);
    EXPECT_EQ(borders.rightBorder->position().x, 12);
    EXPECT_EQ(commonArgs().currentWholeFloorRx().value(), Handle(floor()));

    // A wall marks the floor that is shown dirty.
    const auto wall = place("house/wall").GetProperty<RoomEditorWall>();
    floor().isDirty = false;
    wall->enabledRx.setValue(false);
    EXPECT_FALSE(floor().isDirty);
    wall->addFloorEdgeRx.setValue(true);
    EXPECT_TRUE(floor().isDirty);

    reopen();
    EXPECT_EQ(floor().cameraLeftLimitX.value(), -12);
    EXPECT_EQ(floor().cameraRightLimitX.value(), 13);
    EXPECT_EQ(floor().floor().floorBorders().leftEnd->position().x, -12);
    // The thin wall at the end of the chain has no floor area beneath it, and is sorted all the same.
    close();
}

TEST_F(HouseTest, AFloorAreaSpansItsOutlineAndIsBlockedWhileThePlayerHasSwitchedItOff) {
    open(FLOOR);
    const auto area = place("house/floor_area", nullptr, {3, -1}).GetProperty<RoomEditorFloorColliders>();
    const Vector2 at = area->owner().position2D();
    const std::vector<Vector2> outline{{0, 1}, {4, 1}, {4, 0}, {0, 0}};
    area->SetPoints(outline);
    EXPECT_NEAR(area->topY(), at.y + 1, 1e-5);
    EXPECT_NEAR(area->bottomY(), at.y, 1e-5);
    EXPECT_NEAR(area->minX(), at.x, 1e-5);
    EXPECT_NEAR(area->maxX(), at.x + 4, 1e-5);

    InteractableObjectBaseInit& object = area->owner();
    EXPECT_FALSE(object.AreInteractionsBlockedBy(RoomEditorFloorColliders::BLOCKED_KEY));
    area->canUserInteract.setValue(false);
    EXPECT_TRUE(object.AreInteractionsBlockedBy(RoomEditorFloorColliders::BLOCKED_KEY));
    area->canUserInteract.setValue(true);
    EXPECT_FALSE(object.AreInteractionsBlockedBy(RoomEditorFloorColliders::BLOCKED_KEY));
    EXPECT_EQ(SerializedInteractableConverter::WriteJson(read(R"({"t": 37})")).write(), R"({"t":37,"i":false})");
}

TEST_F(HouseTest, APresetReplacesWhatIsOnTheFloorUnderNewIdsAndWhatCannotGoFallsTwoFramesLater) {
    open(FLOOR);
    // The floor's own wall, floor and floor area, which it made as it opened, and a sofa with a cushion.
    InteractableObjectBaseInit& sofa = place("house/sofa");
    place("house/cushion", sofa.GetProperty<ICustomSnapperHolder>().get());
    InteractableObjectBaseInit& keeper = place("house/keeper");

    const std::vector<SaveDataPtr> preset = floor().GetSaveDatasForThisFloorOnly(commonArgs());
    ASSERT_EQ(preset.size(), 6u);
    EXPECT_EQ(preset[0]->GetLocation().GetObjectId(), IObjectId(RoomEditorWholeFloor::PLACEHOLDER_SCENE_ID));
    std::vector<std::string> instances;
    for (std::size_t index = 1; index < preset.size(); ++index) {
        instances.push_back(preset[index]->GetLocation().GetObjectId().AsSpawnableObjectId()->instanceId.v);
    }
    EXPECT_EQ(instances, (std::vector<std::string>{"spId-0", "spId-1", "spId-2", "spId-3", "spId-4"}));
    // The keeper is no part of it, and was let fall.
    EXPECT_FALSE(isOnFloor(keeper));
    settle();

    const auto before = objects("cushion");
    const IObjectId oldCushion = before.at(0)->objectId();
    ASSERT_EQ(SnappingExts::TrySnappingSomethingOnIt(floor(), keeper, commonArgs(), {.isImmediate = true}).accepted,
              true);
    floor().LoadSaveDatasForThisFloorOnly(commonArgs(), preset);
    EXPECT_FALSE(isOnFloor(keeper));
    step();
    // The cushion on the old sofa went with it; the new one is on the new sofa.
    const auto after = objects("cushion");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[0]->objectId(), oldCushion);
    EXPECT_EQ(objects("sofa").size(), 1u);
    EXPECT_EQ(objects("wall").size(), 1u);
    EXPECT_TRUE(isOnFloor(*objects("wall")[0]));
    EXPECT_TRUE(keeper.IsSnappedToSurface().isEmpty());
    step(2);
    settle();
    EXPECT_TRUE(static_cast<bool>(keeper.IsSnappedToSurface()));

    // Loading the same preset again gives other ids.
    const IObjectId firstCushion = objects("cushion")[0]->objectId();
    floor().LoadSaveDatasForThisFloorOnly(commonArgs(), preset);
    step();
    EXPECT_NE(objects("cushion")[0]->objectId(), firstCushion);
}

// A child's loose thing with a pile on it, as a box with toys in it, is taken off the floor whole by a preset, and
// falls onto the new floor two frames later. One that the room editor's bin takes meanwhile shrinks away with its pile
// where it is: it landed on the new floor on its way out, was destroyed while the floor still listed it, and the game
// logged that.
TEST_F(HouseTest, APileThatAPresetTakesOffAndTheBinTakesMeanwhileShrinksAwayWithoutLandingOnTheNewFloor) {
    open(FLOOR);
    InteractableObjectBaseInit& sofa = place("house/sofa");
    const std::vector<SaveDataPtr> preset = floor().GetSaveDatasForThisFloorOnly(commonArgs());
    settle();
    // A loose sofa on the first, which the preset has not, with a cushion on it.
    const Handle<InteractableObjectBaseInit> pile(place("house/sofa", sofa.GetProperty<ICustomSnapperHolder>().get()));
    const Handle<InteractableObjectBaseInit> cushion(
        place("house/cushion", pile->GetProperty<ICustomSnapperHolder>().get()));
    settle();

    floor().LoadSaveDatasForThisFloorOnly(commonArgs(), preset);
    step();
    ASSERT_TRUE(pile);
    ASSERT_FALSE(IsSnappedToSomething(*pile)) << "It waits to fall.";
    ASSERT_EQ(holderObjectOf(*cushion), pile);
    Spawning::Destroy(*pile, resolver(), Spawning::DeletePurpose::Destroy, 0.25f);
    step(2);
    EXPECT_FALSE(pile && pile->IsSnappedToSurface()) << "It lands on nothing as it shrinks.";
    stepSeconds(1);
    EXPECT_FALSE(pile);
    EXPECT_FALSE(cushion);
    EXPECT_EQ(objects("sofa").size(), 1u);
    EXPECT_EQ(log.takeErrors(), std::vector<std::string>());
}

/// A house floor that somebody may stand on.
class HouseWithSomebodyTest : public HouseTest {
protected:
    HouseWithSomebodyTest() { clothesSettingsAddress = "test/doll/settings/clothes"; }

    /// A doll standing on the floor's own area, which goes with the floor, with a rattle in her right hand and a
    /// pebble in her lap.
    InteractableObjectBaseInit& dollWithARattleAndAPebbleInHerLap() {
        InteractableObjectBaseInit& doll = spawn("test/doll", {2, GROUND_Y});
        SpineCharacter& character = *doll.GetProperty<SpineCharacter>();
        SnappingExts::UnsnapThisFromItsPlace(doll, true, true);
        object("floor_area").GetProperty<Surface>()->SnapSomethingToIt(doll, true);
        InteractableObjectBaseInit& rattle = spawn("test/rattle", {4, GROUND_Y});
        character.emotions()->DefaultHoldInHand_FromResolveInteractionsOrTriggersOnly(
            *rattle.GetProperty<IHandHeld>(), HoldingHandTypeSpine_2::CloserHand_Right, character.handHeldSnapType());
        EXPECT_TRUE(SnappingExts::TrySnappingSomethingOnIt(
                        TovoSpineBodyPartTag("lap").GetBodyPart(character)->snapperHolder()->snapperHolder(),
                        spawn("pebble", {5, GROUND_Y}), commonArgs(), {.isImmediate = true})
                        .accepted);
        settle();
        return doll;
    }
};

// Somebody on a floor that takes a preset falls onto the new floor with what she holds and what lies in her lap, and so
// she is found after a restart: the clearing used to take the pebble out of her lap.
TEST_F(HouseWithSomebodyTest, SomebodyOnAFloorThatTakesAPresetKeepsWhatSheHoldsAndWhatLiesInHerLap) {
    open(FLOOR);
    addTemplate("pebble", objectWith("test/trinket", R"("Snapper": {"snapTypes": [
        {"DefaultSnapperType": "snap/types/Small"}]})"));
    const std::vector<SaveDataPtr> preset = floor().GetSaveDatasForThisFloorOnly(commonArgs());
    settle();
    InteractableObjectBaseInit& doll = dollWithARattleAndAPebbleInHerLap();
    const auto keepsAll = [&] {
        const auto held = property<SpineCharacter>("doll").itemsInHands();
        EXPECT_TRUE(held.size() == 1 && held[0] && &held[0]->GetInit() == &object("rattle"));
        EXPECT_EQ(holderObjectOf(object("pebble")), &object("doll"));
    };
    ASSERT_EQ(&doll.IsSnappedToSurface()->GetInit(), &object("floor_area"));
    keepsAll();

    floor().LoadSaveDatasForThisFloorOnly(commonArgs(), preset);
    step(3);
    settle();
    EXPECT_TRUE(doll.IsSnappedToSurface());
    keepsAll();
    relaunch();
    SCOPED_TRACE("After a restart");
    EXPECT_EQ(objects("doll").size(), 1u);
    EXPECT_TRUE(object("doll").IsSnappedToSurface());
    keepsAll();
}

/// Applies `change` to each record in the saved text whose object's id starts with `who`: to the record itself when
/// `property` is -1, else to each of its properties' records of that kind.
void damageRecords(Json& saved, std::string_view who, int property, const std::function<void(Json&)>& change) {
    for (Json& record : saved["saveDatas"].elements()) {
        const Json* id = record.at("loc").find("id");
        if (!id || !id->isString() || !id->asString().starts_with(who)) {
            continue;
        }
        if (property < 0) {
            change(record);
            continue;
        }
        for (Json& state : record["prs"].elements()) {
            if (state.at("t").asInt() == property) {
                change(state);
            }
        }
    }
}

/// Every member of the object that `change` is given, with its key.
void eachMember(Json& object, const std::function<void(const std::string&, Json&)>& change) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.members()) {
        keys.push_back(key);
    }
    for (const std::string& key : keys) {
        change(key, object[key]);
    }
}

// One damaged record, or one damaged member of a record, costs only itself: the rest of the location opens as it was
// left, and not as shipped. A member of the wrong kind reads as a missing one, a list of what a holder or a surface
// holds that cannot be read holds nothing, a property's record that cannot be read leaves the property as it is, and
// a record that cannot be read otherwise leaves out only its own object.
TEST_F(HouseWithSomebodyTest, ADamagedRecordCostsOnlyItselfAndTheRestOfTheLocationOpensAsItWasLeft) {
    open(FLOOR);
    addTemplate("pebble", objectWith("test/trinket", R"("Snapper": {"snapTypes": [
        {"DefaultSnapperType": "snap/types/Small"}]})"));
    const auto [left, side, right] = placeCorner();
    left->setWidth(2.5f);
    InteractableObjectBaseInit& sofa = place("house/sofa", nullptr, {6, 0});
    place("house/cushion", sofa.GetProperty<ICustomSnapperHolder>().get(), {6, 0});
    settle();
    InteractableObjectBaseInit& doll = dollWithARattleAndAPebbleInHerLap();
    const Vector2 dollAt = doll.position2D();
    close();
    const std::string sound = savedText();
    ASSERT_THAT(sound, ::testing::HasSubstr("\"t\":22"));

    using Change = std::function<void(Json&)>;
    const auto members = [](std::string key, Json value) {
        return Change([key, value](Json& state) {
            if (Json* map = state.find(key); map && map->isObject()) {
                eachMember(*map, [&](const std::string&, Json& member) { member = value; });
            }
        });
    };
    const auto set = [](std::string key, Json value) {
        return Change([key, value](Json& state) { state[key] = value; });
    };
    const auto eachBodyPart = [](Change change) {
        return Change(
            [change](Json& state) { eachMember(state["bp"], [&](const std::string&, Json& part) { change(part); }); });
    };
    const struct {
        std::string what;
        std::string who;
        int property;
        Change change;
        /// What it costs.
        bool pebbleInHerLap = true;
        /// Where she stands, which a wall that keeps its own size moves with the floor area under her.
        bool sheStaysPut = true;
        bool cushionOnTheSofa = true;
        bool cushion = true;
        float leftWallWidth = 2.5f;
    } cases[] = {
        {"her variables", "test/doll", 22,
         [&](Json& state) {
             members("f", "loud")(state);
             members("b", 3)(state);
             set("e", 7)(state);
             set("d", 4)(state);
         }},
        {"her body parts' looks", "test/doll", 22, eachBodyPart([&](Json& part) {
             set("s", 5)(part);
             set("p2", "x")(part);
             set("c", Json::parse(R"({"s": 1, "i": "two", "p2": []})"))(part);
         })},
        {"her baby", "test/doll", 22, set("bb", Json::parse(R"({"template": 3, "instanceId": {"v": []}})"))},
        {"what lies in her lap", "test/doll", 22, eachBodyPart([&](Json& part) {
             if (Json* holder = part.find("h")) {
                 (*holder)["snp"] = 5;
             }
         }),
         false, true},
        {"one id of what lies in her lap", "test/doll", 22, eachBodyPart([&](Json& part) {
             if (Json* holder = part.find("h")) {
                 Json ids = Json::parse(holder->at("snp").asString());
                 ids.push(Json::parse(R"({"t": 99, "v": "x"})"));
                 ids.push(7);
                 (*holder)["snp"] = ids.write();
             }
         })},
        {"the walls' sizes", "house/wall", 30,
         [&](Json& state) {
             set("w", "wide")(state);
             set("h", Json::array({1}))(state);
             set("b", "x")(state);
             set("e", 2)(state);
         },
         true, false, true, true, 1},
        {"a side wall's heights", "house/side_wall", 31,
         [&](Json& state) {
             set("l", "high")(state);
             set("r", 1e30)(state);
             set("m", 1)(state);
         }},
        {"a floor area's switch", "house/floor_area", 37, set("i", "yes")},
        // She comes back loose, where her record puts her, and lands on a floor area again.
        {"what stands on a floor area", "house/floor_area", 12, set("srf", "{[broken"), true, false},
        {"what lies on the sofa", "house/sofa", 3, set("snp", "{[broken"), true, true, false},
        {"the sofa's properties", "house/sofa", -1, set("prs", 5), true, true, false},
        {"a property of the sofa", "house/sofa", 24, set("f", "yes")},
        {"the cushion's place", "house/cushion", -1, set("pos", Json::parse(R"({"x": "left", "y": 0})")), true, true,
         true, false},
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.what);
        Json saved = Json::parse(sound);
        damageRecords(saved, damage.who, damage.property, damage.change);
        ASSERT_NE(saved.write(), Json::parse(sound).write()) << "Nothing was damaged.";
        engine::dataFolder().write(GamePlaySaving::GetPath(SCENE_ADDRESS), saved.write());
        restart();
        open();
        settle();
        EXPECT_THAT(log.takeErrors(), ::testing::Not(::testing::Contains(::testing::HasSubstr("loading default"))));
        EXPECT_FALSE(engine::dataFolder().exists(GamePlaySaving::GetPath(SCENE_ADDRESS) + ".damaged"));

        ASSERT_EQ(objects("doll").size(), 1u) << "She is lost.";
        if (damage.sheStaysPut) {
            EXPECT_TRUE(near(object("doll").position2D(), dollAt, 0.05f));
        }
        const auto held = property<SpineCharacter>("doll").itemsInHands();
        EXPECT_TRUE(held.size() == 1 && held[0] && &held[0]->GetInit() == &object("rattle")) << "the rattle";
        ASSERT_EQ(objects("pebble").size(), 1u);
        EXPECT_EQ(holderObjectOf(object("pebble")) == &object("doll"), damage.pebbleInHerLap);
        EXPECT_TRUE(object("doll").IsSnappedToSurface());
        EXPECT_EQ(objects("wall").size(), 2u);
        EXPECT_EQ(objects("side_wall").size(), 1u);
        EXPECT_FALSE(floor().currentFloorColliders.empty());
        float widest = 0;
        for (const auto& wall : wallsOn(floor())) {
            widest = std::max(widest, wall->width());
        }
        EXPECT_NEAR(widest, damage.leftWallWidth, 1e-4);
        ASSERT_EQ(objects("sofa").size(), 1u);
        ASSERT_EQ(objects("cushion").size(), damage.cushion ? 1u : 0u);
        if (damage.cushion) {
            EXPECT_EQ(holderObjectOf(object("cushion")) == &object("sofa"), damage.cushionOnTheSofa);
        }

        // What the next save writes is sound, and opens so again.
        close();
        restart();
        open();
        settle();
        EXPECT_THAT(log.takeErrors(), ::testing::IsEmpty());
        EXPECT_EQ(objects("doll").size(), 1u);
        EXPECT_EQ(objects("pebble").size(), 1u);
        close();
        log.take("cannot be read");
        log.take("is no");
        log.take("is lost");
    }
    open();
}

TEST_F(HouseTest, APresetThatNamesAnotherSceneObjectChangesNothing) {
    open(FLOOR);
    std::vector<SaveDataPtr> preset = floor().GetSaveDatasForThisFloorOnly(commonArgs());
    Json foreign = SaveDataConverter::WriteJson(*preset.back());
    foreign["loc"] = Json::parse(R"({"t": 0, "id": "SomewhereElse"})");
    preset.push_back(SaveDataConverter::ReadFromJObject(foreign));
    EXPECT_THROW(floor().LoadSaveDatasForThisFloorOnly(commonArgs(), preset), std::runtime_error);
    step();
    EXPECT_EQ(objects("wall").size(), 1u);
    EXPECT_TRUE(isOnFloor(*objects("wall")[0]));
}

TEST_F(HouseTest, TheSettingsIndexTheCatalogueInUseAndHideWhatThePlayersCatalogueLacks) {
    addFile("house/paints.assets.json", R"({"red": "SnapType", "stripes": "SnapType"})");
    for (const std::string name : {"door", "switch", "floor_switch", "lamp"}) {
        addTemplate("house/" + name, piece(""));
    }
    addFile("house/catalogue.asset.json", R"({"RoomEditorAssets": {"categories": [
        {"analyticsName": "Furniture", "subCategories": [
            {"analyticsName": "Sofas", "developerDescription": "a/b/c", "showDatas": [
                {"Spawnables": {"assets": ["sofa", "cushion"]}}, {"Doors": {"assets": ["sofa"]}},
                "PresetSettings", "WallEditMode"]},
            {"analyticsName": "Paints", "showDatas": [
                {"ShowPaintsData": {"assetsV2": ["paints/red"]}},
                {"ShowPaintsDataMulti": {"assetsV2": ["paints/stripes"]}}]}]}]}})");
    addFile("house/demo.asset.json", R"({"RoomEditorAssets": {"categories": [
        {"analyticsName": "Furniture", "subCategories": [
            {"analyticsName": "Sofas", "showDatas": [{"Spawnables": {"assets": ["sofa"]}}]},
            {"analyticsName": "Lamps", "showDatas": [{"LightSwitches": {"assets": ["lamp"]}}]}]},
        {"analyticsName": "Garden", "subCategories": [{"analyticsName": "Sofas", "showDatas": []}]}]}})");
    addFile("house/empty.asset.json", R"({"RoomEditorAssets": {}})");
    addFile("house/settings.asset.json", R"({"RoomEditorSettings": {"assets": "catalogue", "assetsDemo": "demo",
        "assetsDoors": ["door"], "assetsLightSwitches": ["switch"], "assetsLightSwitchesWholeFloor": ["floor_switch"]}})");
    auto& settings = *assets().load<RoomEditorSettings>("house/settings");
    auto& catalogue = *assets().load<RoomEditorAssets>("house/catalogue");
    auto& demo = *assets().load<RoomEditorAssets>("house/demo");

    const auto addresses = [](const auto& references) {
        return ToVector(references, [](const auto& reference) { return reference.addressStr(); });
    };
    EXPECT_EQ(addresses(catalogue.allAssets()),
              (std::vector<std::string>{"house/sofa", "house/cushion", "house/sofa"}));
    EXPECT_EQ(addresses(catalogue.allPaintAssets()), std::vector<std::string>{"house/paints/red"});
    EXPECT_TRUE(assets().load<RoomEditorAssets>("house/empty")->allAssets().empty());
    const auto& sofas = *catalogue.categories()[0]->subCategories()[0];
    const auto& paints = *catalogue.categories()[0]->subCategories()[1];
    EXPECT_EQ(sofas.developerDescription(), "a\\b\\c");
    EXPECT_EQ(addresses(paints.showDatasNonEmpty()[1]->allPaintAssets()),
              std::vector<std::string>{"house/paints/stripes"});
    const auto modeOf = [&](const auto& sub, std::size_t page) {
        return sub.showDatasNonEmpty()[page]->ToModeEnum(*catalogue.categories()[0], sub);
    };
    EXPECT_EQ(modeOf(sofas, 0), RoomEditorMode::Regular);
    EXPECT_EQ(modeOf(sofas, 1), RoomEditorMode::Regular);
    EXPECT_EQ(modeOf(sofas, 3), RoomEditorMode::WallEdit);
    EXPECT_EQ(modeOf(paints, 0), RoomEditorMode::PaintMode);
    EXPECT_EQ(modeOf(paints, 1), RoomEditorMode::PaintMode);
    EXPECT_EQ(sofas.showDatasNonEmpty()[2]->itemsPerRow(), 4);
    EXPECT_EQ(sofas.showDatasNonEmpty()[2]->spacingOverride(), Some(Vector2(2, 5)));
    EXPECT_EQ(sofas.showDatasNonEmpty()[3]->itemsPerRow(), 0);
    EXPECT_FALSE(sofas.showDatasNonEmpty()[2]->canContainAssets());
    EXPECT_TRUE(sofas.showDatasNonEmpty()[0]->ContainsAsset(InteractableObjectHolderBundleAssetRef("house/cushion")));

    EXPECT_EQ(&settings.assetsToUse(), &catalogue);
    const RoomEditorSettingsInit init(settings, settings.assetsToUse());
    EXPECT_TRUE(init.doorsAddresses.contains(TemplateAddress{"house/door"}));
    EXPECT_TRUE(init.lightSwitchesForWholeFloorAddresses.contains(TemplateAddress{"house/floor_switch"}));
    const auto placesOf = [&](const std::string& address) {
        const auto* places = init.allAssetsInside.find(TemplateAddress{address});
        return places ? Some(ToVector(*places,
                                      [](const RoomEditorAssetPlacement& place) {
                                          return place.cat->analyticsName() + "/" + place.subCat->analyticsName() +
                                                 (place.hiddenMenu ? "!" : "");
                                      }))
                      : None;
    };
    EXPECT_EQ(placesOf("house/sofa"), Some(std::vector<std::string>{"Furniture/Sofas", "Furniture/Sofas"}));
    EXPECT_EQ(placesOf("house/door"), Some(std::vector<std::string>{}));
    EXPECT_EQ(placesOf("house/switch"), Some(std::vector<std::string>{}));
    EXPECT_EQ(placesOf("house/floor_switch"), None);

    for (const auto& category : catalogue.categories()) {
        for (const auto& sub : category->subCategories()) {
            EXPECT_FALSE(settings.IsSubCategoryHidden(*category, *sub));
        }
    }
    EXPECT_TRUE(settings.IsSubCategoryHidden(*demo.categories()[0], *demo.categories()[0]->subCategories()[1]));
    EXPECT_TRUE(settings.IsSubCategoryHidden(*demo.categories()[1], *demo.categories()[1]->subCategories()[0]));
    EXPECT_TRUE(settings.IsAssetPresent(TemplateAddress{"house/lamp"}));
    EXPECT_TRUE(settings.IsAssetPresent(TemplateAddress{"house/paints/red"}));
    EXPECT_FALSE(settings.IsAssetPresent(TemplateAddress{"house/paints/stripes"}));

    RoomEditorSettings::ResetStatics();
    EXPECT_EQ(RoomEditorSettings::getNewPaintableSurfaceId(), 1);
    EXPECT_EQ(RoomEditorSettings::getNewPaintableSurfaceId(), 2);
}

TEST_F(HouseTest, EditingWallsLetsTheViewGoFarBeyondTheLimitsAndShowsTheHandles) {
    open(FLOOR);
    test::FakeRoomEditor& editor = startEditor();
    auto& floorObject = spawn("house/editable_floor", {0, 0});
    auto& floor = *floorObject.GetProperty<RoomEditorWholeFloor>();
    const FloorBorders& borders = floor.floor().floorBorders();
    const auto isShown = [&](std::string_view name) {
        return floorObject.transform().sceneObject().find(std::string(name))->isActiveSelf();
    };
    EXPECT_FALSE(isShown("Pivot"));
    EXPECT_EQ(borders.leftEnd->position().x, -15);

    floor.isDirty = false;
    editor.mode.setValue(RoomEditorMode::Regular);
    EXPECT_TRUE(floor.isDirty);
    EXPECT_FALSE(isShown("Left"));
    for (const RoomEditorMode mode : {RoomEditorMode::WallEdit, RoomEditorMode::TransporterMode}) {
        editor.mode.setValue(mode);
        EXPECT_TRUE(isShown("Pivot"));
        EXPECT_TRUE(isShown("LeftMark"));
        EXPECT_EQ(borders.leftEnd->position().x, -115);
        EXPECT_EQ(borders.leftBorder->position().x, -114);
        EXPECT_EQ(borders.rightEnd->position().x, 115);
        EXPECT_EQ(borders.rightBorder->position().x, 114);
        // The marker shows where the border goes once the editing ends.
        EXPECT_EQ(floorObject.transform().sceneObject().find("LeftMark")->transform().position().x, -14);
    }
    floor.cameraLeftLimitX.setValue(-12);
    EXPECT_EQ(borders.leftEnd->position().x, -112);
    EXPECT_EQ(floorObject.transform().sceneObject().find("Left")->transform().position().x, -12);
    floor.floorStartX.setValue(-5);
    EXPECT_EQ(floorObject.transform().sceneObject().find("Pivot")->transform().position().x, -5);

    editor.mode.setValue(None);
    EXPECT_FALSE(isShown("Pivot"));
    EXPECT_EQ(borders.leftEnd->position().x, -12);
    EXPECT_EQ(borders.leftBorder->position().x, -11);
    EXPECT_EQ(borders.rightEnd->position().x, 15);
    // A floor whose storey is not one of the location's cannot be rebuilt; it says so and stays dirty.
    EXPECT_GT(log.take("No floor found for editable_floor with backing Storey"), 0);
    EXPECT_TRUE(floor.isDirty);
}

TEST_F(HouseTest, ASwitchedOffFloorAreaIsUsableOnlyWhileTheEditorHidesItsMenu) {
    open(FLOOR);
    test::FakeRoomEditor& editor = startEditor();
    auto& area = *place("house/floor_area").GetProperty<RoomEditorFloorColliders>();
    const auto blocked = [&] { return area.owner().AreInteractionsBlockedBy(RoomEditorFloorColliders::BLOCKED_KEY); };
    EXPECT_FALSE(blocked());
    area.canUserInteract.setValue(false);
    EXPECT_TRUE(blocked());
    editor.mode.setValue(RoomEditorMode::HiddenMenu);
    EXPECT_FALSE(blocked());
    editor.mode.setValue(RoomEditorMode::WallEdit);
    EXPECT_TRUE(blocked());
    editor.mode.setValue(None);
    EXPECT_TRUE(blocked());
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

TEST_F(HouseTest, TheFirstWallOfAnEmptyFloorHangsFromTheTopOfItsBoxAndEndsInsideIt) {
    // A box from y = 2 to 9, away from the world's origin as an upper storey's is.
    std::string raised = FLOOR;
    for (const auto& [from, to] : {std::pair<std::string, std::string>("[-14, 0]", "[-14, 9]"),
                                   std::pair<std::string, std::string>("[14, 0]", "[14, 9]"),
                                   std::pair<std::string, std::string>("[-14, -5]", "[-14, 2]")}) {
        raised.replace(raised.find(from), from.size(), to);
    }
    open(raised);
    ASSERT_EQ(wallsOn(floor()).size(), 1u);
    const RoomEditorWall& wall = *wallsOn(floor()).front();
    EXPECT_NEAR(wall.owner().position2D().y, 9, 1e-4);
    EXPECT_GE(wall.height(), 0.2f * 7 - 1e-4f);
    EXPECT_LE(wall.height(), 0.8f * 7 + 1e-4f);
}

TEST_F(HouseTest, AFloorRebuildsAsItOpensAndAfterEachChangeLayingTheWallsEdgeToEdgeFromThePivot) {
    open(FLOOR);
    // An empty floor gets a wall of its own, and a floor in front of it, as soon as it opens.
    ASSERT_EQ(wallsOn(floor()).size(), 1u);
    EXPECT_FALSE(floor().isDirty);
    EXPECT_TRUE(floor().dataForSorting);
    const Handle<RoomEditorWall> first = wallsOn(floor()).front();

    floor().floorStartX.setValue(0);
    const auto second = place("house/wall", nullptr, {20, 0}).GetProperty<RoomEditorWall>();
    first->setWidth(2);
    second->setWidth(3);
    EXPECT_TRUE(floor().isDirty);
    step(2);
    EXPECT_FALSE(floor().isDirty);
    EXPECT_NEAR(first->owner().position2D().x, 1, 1e-4);
    EXPECT_NEAR(second->owner().position2D().x, 3.5f, 1e-4);
    EXPECT_NEAR(first->cutoutSize.x, 2, 1e-4);
    EXPECT_NEAR(first->cutoutOffset.y, -0.5f * first->height(), 1e-4);
    EXPECT_FALSE(floor().topPoints.empty());
    EXPECT_EQ(floor().topPoints.size(), floor().bottomPoints.size());
    EXPECT_FALSE(floor().currentFloorColliders.empty());
    EXPECT_EQ(floor().currentFloorVisuals.size(), floor().currentFloorColliders.size());

    // It settles: the rebuild's own changes do not ask for another, and what it made is reused.
    const auto colliders = ToVector(floor().currentFloorColliders);
    step(5);
    EXPECT_FALSE(floor().isDirty);
    EXPECT_EQ(ToVector(floor().currentFloorColliders), colliders);
    EXPECT_EQ(wallsOn(floor()).size(), 2u);

    // Nothing is rebuilt while something is held.
    spawn("test/toy", {-5, GROUND_Y});
    player.down(0, "toy");
    player.move(0, screen({-4, 0}));
    player.wait(10);
    ASSERT_FALSE(commonArgs().initParameters->pickedUpObjectsRx.value().empty());
    first->setWidth(4);
    step(2);
    EXPECT_TRUE(floor().isDirty);
    EXPECT_NEAR(second->owner().position2D().x, 3.5f, 1e-4);
    player.up(0);
    settle();
    EXPECT_FALSE(floor().isDirty);
    EXPECT_NEAR(second->owner().position2D().x, 5.5f, 1e-4);
}

TEST_F(HouseTest, AFloorRecordRebuildsTheSameHouseAfterARelaunch) {
    open(FLOOR);
    floor().floorStartX.setValue(-3);
    const auto second = place("house/wall", nullptr, {20, 0}).GetProperty<RoomEditorWall>();
    second->setWidth(2.5f);
    step(2);
    const auto xs = [&] {
        return ToVector(wallsOn(floor()), [](const auto& wall) { return wall->owner().position2D().x; });
    };
    const std::vector<float> before = xs();
    ASSERT_EQ(before.size(), 2u);
    relaunch();
    EXPECT_FALSE(floor().isDirty);
    EXPECT_TRUE(floor().dataForSorting);
    const std::vector<float> after = xs();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[0], before[0], 1e-4);
    EXPECT_NEAR(after[1], before[1], 1e-4);
    EXPECT_EQ(floor().currentFloorVisuals.size(), floor().currentFloorColliders.size());
}

// A thin wall as high as an upper floor, as the new house's left column is, reaches the floor's bottom edge and so
// takes no floor edge. Its height is read between its corners and saved, and however often the panel has changed its
// width and height it stands there again after a restart, still with no floor edge, rather than a hair above it.
TEST_F(HouseTest, AThinWallAsHighAsAnUpperFloorStillReachesItsBottomEdgeAfterARelaunch) {
    initialFloor = 1;
    open("{}", upperFloor());
    floor().floorStartX.setValue(-14);
    const Handle<RoomEditorWall> room = wallsOn(floor()).front();
    room->setWidth(12.5f);
    room->setHeight(5.4f);
    const auto thin = place("house/wall", nullptr, {-13.7f, 10.8f}).GetProperty<RoomEditorWall>();
    thin->addFloorEdgeRx.setValue(true);
    thin->setWidth(0.6f);
    settle();
    // It hangs from the top of the box, 3.6 above the floor, as the new house lays its walls out.
    Transform& hung = thin->owner().transform();
    hung.setLocalPosition(WithY(hung.localPosition(), 3.6f));
    // The panel makes it narrower and higher than the floor, and the rebuild brings it down to the floor's height.
    thin->setWidth(0.3f);
    thin->setHeight(9);
    settle();
    ASSERT_FALSE(floor().isDirty);
    ASSERT_EQ(wallsOn(floor()).size(), 2u);
    ASSERT_NEAR(thin->height(), 7.2f, 1e-4);
    const float foot = thin->leftSideBottomTr().position().y;
    ASSERT_NEAR(foot, 3.6f, 1e-4);
    EXPECT_EQ(thin->leftSideTopTr().localPosition().y, 0);
    EXPECT_EQ(thin->rightSideTopTr().localPosition().y, 0);
    EXPECT_TRUE(floor().currentFloorSeparators.empty());

    relaunch();
    settle();
    const auto walls = wallsOn(floor());
    ASSERT_EQ(walls.size(), 2u);
    const auto& restored = *walls.front();
    ASSERT_TRUE(restored.addFloorEdge());
    EXPECT_EQ(restored.leftSideBottomTr().position().y, foot);
    EXPECT_TRUE(floor().currentFloorSeparators.empty());
    EXPECT_TRUE(objects("separator").empty());
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

TEST_F(HouseTest, ARebuildSpreadsTheBackgroundOverTheFloorsBoxAndTellsTheSortWhereItIs) {
    addTemplate("house/backdrop", piece(""));
    int followed = 0;
    roomEditorRoomParts().isBackground = [](const InteractableObjectBaseInit& object) {
        return object.name() == "backdrop";
    };
    roomEditorRoomParts().afterBackgroundFootprint = [&followed](InteractableObjectBaseInit&) { ++followed; };
    open(FLOOR);
    // Before its first rebuild a floor has no background, and that is no fault.
    const Option<RoomLayers> before = floor().roomLayers();
    ASSERT_TRUE(before.isSome());

    InteractableObjectBaseInit& backdrop = place("house/backdrop", nullptr, {3, 0});
    floor().RecalculateState(commonArgs());
    const Option<RoomLayers> layers = floor().roomLayers();
    ASSERT_TRUE(layers.isSome());
    EXPECT_EQ(layers->bgOpt, Handle(backdrop));
    EXPECT_FALSE(layers->elevatorOpeningOpt);
    const SortingData& footprint = backdrop.currentSortingData();
    EXPECT_NEAR(footprint.collisionSize2D().x, 28, 1e-4);
    EXPECT_NEAR(footprint.collisionSize2D().y, 5, 1e-4);
    // From the background to the middle of the limits, so that its box lies over the floor.
    EXPECT_NEAR(footprint.localCollisionCenterOffset().x, -backdrop.position2D().x, 1e-4);
    EXPECT_NEAR(backdrop.position2D().x + footprint.localCollisionCenterOffset().x, 0, 1e-4);
    EXPECT_EQ(followed, 1);
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

TEST_F(HouseTest, AWallsPanelSplitsItAndAddsASideWallOnASideThatHasNone) {
    addTheEditedWall();
    open(FLOOR);
    startEditor();
    InteractableObjectBaseInit& edited = place("house/edited_wall", nullptr, {20, 0});
    auto& wall = *edited.GetProperty<RoomEditorWall>();
    wall.setHeight(4.5f);
    step(2);
    ASSERT_TRUE(wall.uiFuture().isCompleted());
    RoomEditorWallCanvas& canvas = **wall.uiFuture().value();
    const auto count = [&]<class T>() {
        return std::ranges::count_if(floor().currentlySnapped().value(), [](const SnappedState& state) {
            return state.holderData.snapperObject && state.holderData.snapperObject->GetProperty<T>();
        });
    };
    const auto walls = count.operator()<RoomEditorWall>();

    canvas.uiButtonForSlittingThis()->onPointerClick({});
    EXPECT_TRUE(floor().isDirty);
    EXPECT_EQ(count.operator()<RoomEditorWall>(), walls + 1);
    step(2);

    // The edited wall is the last of the chain, so it has no side wall on its right: one comes, as high as it is.
    canvas.uiButtonForAddingRight()->onPointerClick({});
    EXPECT_EQ(count.operator()<RoomEditorWallSide>(), 1);
    std::vector<Handle<RoomEditorWallSide>> sides;
    for (const SnappedState& state : floor().currentlySnapped().value()) {
        if (const auto side = state.holderData.snapperObject->GetProperty<RoomEditorWallSide>()) {
            sides.push_back(side);
        }
    }
    ASSERT_EQ(sides.size(), 1u);
    EXPECT_NEAR(sides[0]->biggerSideHeight_left(), 4.5f, 1e-4);
    step(8);
    EXPECT_FALSE(floor().isDirty);
    // Now that it has one there, the rebuild no longer offers it.
    const Handle<RoomEditorWallSide> rightOf = wall.rightWall.value();
    ASSERT_TRUE(rightOf);
    canvas.uiButtonForAddingRight()->onPointerClick({});
    EXPECT_EQ(count.operator()<RoomEditorWallSide>(), 1);
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

TEST_F(HouseTest, ASideWallAddedBeforeAThinWallLeavesTheThinWallsSeparatorToTheRoomItStandsIn) {
    addTheEditedWall();
    open(FLOOR);
    startEditor().mode.setValue(RoomEditorMode::WallEdit);
    // A narrow edge wall, a low room, a thin wall down to the front and a deeper room on its right.
    floor().floorStartX.setValue(-14);
    const Handle<RoomEditorWall> edge = wallsOn(floor()).front();
    edge->setWidth(0.3f);
    edge->setHeight(3.6f);
    const auto low = place("house/edited_wall", nullptr, {5, 0}).GetProperty<RoomEditorWall>();
    low->setWidth(12.5f);
    low->setHeight(1);
    const auto thin = place("house/wall", nullptr, {10, 0}).GetProperty<RoomEditorWall>();
    thin->setWidth(0.1f);
    thin->setHeight(3.1f);
    thin->addFloorEdgeRx.setValue(true);
    const auto deep = place("house/wall", nullptr, {20, 0}).GetProperty<RoomEditorWall>();
    deep->setWidth(12.5f);
    deep->setHeight(1.8f);
    settle();
    ASSERT_EQ(floor().currentFloorSeparators.size(), 1u);
    ASSERT_TRUE(low->uiFuture().isCompleted());
    RoomEditorWallCanvas& canvas = **low->uiFuture().value();

    // The groups whose range of separators holds the one separator.
    const auto drawing = [&](const RoomEditorWholeFloorDataForSorting& data) {
        std::vector<int> groups;
        for (int g = 0; g < static_cast<int>(data.groups.size()); ++g) {
            const int range = data.groups[g].maybeFloorSeparatorGroupIdx;
            if (range >= 0 && data.floorSeparatorGroups[range].first <= 0 &&
                0 <= data.floorSeparatorGroups[range].second) {
                groups.push_back(g);
            }
        }
        return groups;
    };

    // The new side wall between the low room and the thin wall takes its width only once the chain has been laid out,
    // so the first rebuild after it lays the thin wall out as if the side wall had none, and the side wall reaches over
    // the thin wall until the next. Meanwhile too one group draws the separator, behind the thin wall and in front of
    // the deeper room's wall; the log watcher fails the test on a separator sorted twice.
    canvas.uiButtonForAddingRight()->onPointerClick({});
    ASSERT_TRUE(floor().isDirty);
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        commonArgs().ScheduleSceneSort();
        step(1);
        ASSERT_TRUE(floor().dataForSorting);
        ASSERT_EQ(floor().currentFloorSeparators.size(), 1u);
        EXPECT_EQ(drawing(*floor().dataForSorting).size(), 1u);
        const float separatorZ = floor().currentFloorSeparators.begin()->get()->owner().transform().position().z;
        EXPECT_LT(thin->owner().transform().position().z, separatorZ);
        EXPECT_LT(separatorZ, deep->owner().transform().position().z);
    }
    settle();
    ASSERT_FALSE(floor().isDirty);
    ASSERT_EQ(std::ranges::count_if(floor().currentlySnapped().value(),
                                    [](const SnappedState& state) {
                                        return state.holderData.snapperObject &&
                                               state.holderData.snapperObject->GetProperty<RoomEditorWallSide>();
                                    }),
              1);
    const auto& data = *floor().dataForSorting;
    const auto thinAt = std::ranges::find(data.wallsSorted, Handle(thin->owner()), &RoomEditorWallSortedData::i);
    ASSERT_NE(thinAt, data.wallsSorted.end());
    const std::vector<int> groups = drawing(data);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(
        data.groups[groups[0]].maybeWallGroupIdx->contains(static_cast<int>(thinAt - data.wallsSorted.begin())));
}

// A wall that bounds two rooms stands in both: switched off, it leaves both without lights or darkness, whatever the
// last digits of its place, which the editor's stretching and a reload change. Such a wall in the attic was counted
// in one room before the leave and in the other after it, and a darkness came from nowhere on the next visit.
TEST_F(HouseTest, AWallSwitchedOffBetweenTwoRoomsLeavesBothWithoutDarknessWhereverItStands) {
    open(FLOOR);
    floor().floorStartX.setValue(-14);
    const auto [left, firstSide, middle] = placeCorner();
    const auto secondSide = place("house/side_wall", nullptr, {40, 0}).GetProperty<RoomEditorWallSide>();
    secondSide->setSmallerSideHeight_right(1);
    const auto right = place("house/wall", nullptr, {50, 0}).GetProperty<RoomEditorWall>();
    right->setHeight(1);
    for (const auto& wall : {left, middle, right}) {
        wall->addFloorEdgeRx.setValue(true);
    }
    settle();
    ASSERT_EQ(floor().currentDarknessOverlays.size(), 2u);

    // As the switch on the wall's panel does; the editor's closing asks for the rebuild.
    middle->enabledRx.setValue(false);
    // Pivots and widths that put the middle wall a hair to either side of where its rooms meet.
    for (const float pivot : {-14.f, -13.3f, -12.7f, -8.15f}) {
        for (const float width : {9.806285f, 7.3f, 5.55f, 3.1f}) {
            SCOPED_TRACE(format("pivot {}, width {}", pivot, width));
            floor().floorStartX.setValue(pivot);
            left->setWidth(width);
            middle->setWidth(width + 0.7f);
            settle();
            ASSERT_FALSE(floor().isDirty);
            EXPECT_TRUE(floor().currentDarknessOverlays.empty());
        }
    }
    relaunch();
    EXPECT_TRUE(floor().currentDarknessOverlays.empty());
    const Handle<RoomEditorWall> again = wallsOn(floor()).at(1);
    ASSERT_FALSE(again->enabledRx.value());
    again->enabledRx.setValue(true);
    floor().SetDirty();
    settle();
    EXPECT_EQ(floor().currentDarknessOverlays.size(), 2u);
}

TEST_F(HouseTest, AnElevatorOpeningOnAWallLendsItsLiftToTheFloorWhileItIsThere) {
    addTemplate("house/opening",
                objectWith("test/toy", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "kinds/Regular"}]})"));
    const Owned<FloorElevatorData> lift = makeOwned<FloorElevatorData>();
    const Owned<NoButtons> buttons = makeOwned<NoButtons>();
    roomEditorRoomParts().elevatorOpening =
        [&](InteractableObjectBaseInit& object) -> Option<RoomEditorElevatorOpeningParts> {
        if (object.name() != "opening") {
            return None;
        }
        return RoomEditorElevatorOpeningParts{.elevatorData = lift.handle(), .floorButtons = buttons.handle()};
    };
    open(FLOOR);
    FloorInit& storey = *commonArgs().floorManager->floors().front();
    const Handle<FloorElevatorData> own = storey.elevatorDataRx.value();
    const auto wall = place("house/painted_wall", nullptr, {20, 0}).GetProperty<RoomEditorWall>();
    step(2);
    const auto holder = wall->snapperHolderForwarder()->GetProperty();
    InteractableObjectBaseInit& opening = place("house/opening", holder.get());
    step(2);
    EXPECT_EQ(storey.elevatorDataRx.value(), lift.handle());
    EXPECT_EQ(storey.floorButtonsRx.value(), Handle<IFloorButtons>(buttons.handle()));
    // The sort finds it from the next rebuild on.
    floor().RecalculateState(commonArgs());
    EXPECT_EQ(storey.elevatorDataRx.value(), lift.handle());
    const Option<RoomLayers> layers = floor().roomLayers();
    ASSERT_TRUE(layers.isSome());
    EXPECT_EQ(layers->elevatorOpeningOpt, Handle(opening));

    // Taken off the wall, it leaves the floor the lift that it had.
    SnappingExts::UnsnapThisFromEverything(opening, true, true);
    step(2);
    EXPECT_EQ(storey.elevatorDataRx.value(), own);
}

// Two openings on two walls of a floor, taken off in either order, leave the floor the stop of the one still there and
// then its own, as the floor has it when it is opened again without them: taken off in the order they came, the floor
// was left with the stop of the first one, gone from the walls, so that a lift let go on the floor stood where it was
// let go, and the next load put it at the floor's own stop.
TEST_F(HouseTest, OpeningsTakenOffTheirWallsInAnyOrderLeaveTheFloorItsOwnStopAsALoadFindsIt) {
    const std::array<std::string, 2> names{"opening", "opening2"};
    std::map<std::string, Owned<FloorElevatorData>> lifts;
    std::map<std::string, Owned<NoButtons>> buttons;
    for (const std::string& name : names) {
        addTemplate("house/" + name,
                    objectWith("test/toy", R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "kinds/Regular"}]})"));
        lifts[name] = makeOwned<FloorElevatorData>();
        buttons[name] = makeOwned<NoButtons>();
    }
    roomEditorRoomParts().elevatorOpening =
        [&](InteractableObjectBaseInit& object) -> Option<RoomEditorElevatorOpeningParts> {
        if (!lifts.contains(object.name())) {
            return None;
        }
        return RoomEditorElevatorOpeningParts{.elevatorData = lifts.at(object.name()).handle(),
                                              .floorButtons = buttons.at(object.name()).handle()};
    };
    const auto lent = [&](const FloorInit& storey) {
        return std::ranges::any_of(names, [&](const std::string& name) {
            return storey.elevatorDataRx.value() == lifts.at(name).handle() ||
                   storey.floorButtonsRx.value() == Handle<IFloorButtons>(buttons.at(name).handle());
        });
    };
    open(FLOOR);
    for (const bool firstOffFirst : {true, false}) {
        SCOPED_TRACE(firstOffFirst ? "taken off in the order they came" : "the last one taken off first");
        const FloorInit& storey = *commonArgs().floorManager->floors().front();
        const Handle<FloorElevatorData> own = storey.elevatorDataRx.value();
        const Handle<IFloorButtons> ownButtons = storey.floorButtonsRx.value();
        std::vector<Handle<InteractableObjectBaseInit>> openings;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto wall = place("house/painted_wall", nullptr, {20 + 10 * static_cast<float>(i), 0})
                                  .GetProperty<RoomEditorWall>();
            step(2);
            openings.emplace_back(&place("house/" + names[i], wall->snapperHolderForwarder()->GetProperty().get()));
            step(2);
            EXPECT_EQ(storey.elevatorDataRx.value(), lifts.at(names[i]).handle()) << names[i];
        }
        // A rebuild hands both over again.
        floor().RecalculateState(commonArgs());
        step(2);
        EXPECT_EQ(storey.elevatorDataRx.value(), lifts.at(names[1]).handle());

        const std::size_t first = firstOffFirst ? 0 : 1;
        SnappingExts::UnsnapThisFromEverything(*openings[first], true, true);
        step(2);
        const std::string& left = names[1 - first];
        EXPECT_EQ(storey.elevatorDataRx.value(), lifts.at(left).handle());
        EXPECT_EQ(storey.floorButtonsRx.value(), Handle<IFloorButtons>(buttons.at(left).handle()));
        SnappingExts::UnsnapThisFromEverything(*openings[1 - first], true, true);
        step(2);
        EXPECT_EQ(storey.elevatorDataRx.value(), own);
        EXPECT_EQ(storey.floorButtonsRx.value(), ownButtons);
        EXPECT_FALSE(lent(storey));

        // The walls stay, without the openings, and the floor opens with nothing lent, as it was left.
        for (const Handle<InteractableObjectBaseInit>& opening : openings) {
            Spawning::Destroy(*opening, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        }
        step(2);
        EXPECT_FALSE(lent(storey));
        reopen();
        EXPECT_FALSE(lent(*commonArgs().floorManager->floors().front()));
    }
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

TEST_F(HouseTest, AWallThatTheRebuildSpawnsInViewIsSortedOnceTheFloorSettlesAndNotReportedBefore) {
    open(FLOOR);
    // The side wall ends the chain well inside the limits, so the rebuild closes it with a wall there, which the
    // sorting data knows only from the next rebuild on.
    wallsOn(floor()).at(0)->setHeight(4.5f);
    const auto side = place("house/side_wall", nullptr, {0, 0}).GetProperty<RoomEditorWallSide>();
    settle();
    const auto walls = wallsOn(floor());
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_GT(walls[1]->owner().position2D().x, side->owner().position2D().x);
    EXPECT_LT(walls[1]->owner().position2D().x, floor().cameraRightLimitX.value());
    EXPECT_FALSE(floor().isDirty);
    // The log watcher fails the test on any "Not sorted" error.
}

TEST_F(HouseTest, AWallAsNarrowAsItCanBeIsSortedWithTheFloorAtItsFeet) {
    open(FLOOR);
    const Handle<RoomEditorWall> wall = wallsOn(floor()).at(0);
    wall->setWidth(RoomEditorWall::MIN_WIDTH);
    settle();
    ASSERT_FALSE(floor().isDirty);
    ASSERT_TRUE(floor().dataForSorting);
    // The sort draws the wall and the floor with a group; the log watcher fails the test on any "Not sorted" error.
    const auto& data = *floor().dataForSorting;
    ASSERT_EQ(data.wallsSorted.size(), 1u);
    ASSERT_EQ(data.floorVisualsSorted.size(), 1u);
    EXPECT_TRUE(std::ranges::any_of(data.groups, [](const RoomEditorGroupData& group) {
        return group.maybeWallGroupIdx->contains(0) && group.maybeFloorVisualGroupIdx->contains(0);
    }));
    commonArgs().ScheduleSceneSort();
    step(2);
}

TEST_F(HouseTest, AWallDownToTheFloorsBottomBesideALowerOneLeavesTheFloorInFrontOfTheLowerOneWhole) {
    open(FLOOR);
    floor().floorStartX.setValue(-4);
    const Handle<RoomEditorWall> tall = wallsOn(floor()).front();
    const auto low = place("house/wall", nullptr, {20, 0}).GetProperty<RoomEditorWall>();
    tall->setWidth(2);
    tall->setHeight(5);
    low->setWidth(4);
    low->setHeight(2);
    // Further on, the walls turn to face the other way, as in a room with a corner on its right.
    place("house/wall", nullptr, {21, 0}).GetProperty<RoomEditorWall>()->setWidth(3);
    place("house/side_wall", nullptr, {22, 0}).GetProperty<RoomEditorWallSide>()->setIsFacingRight(false);
    settle();
    ASSERT_FALSE(floor().isDirty);
    // The tall wall's base lies on the floor's bottom edge, and the low wall's floor is one segment in front of it.
    EXPECT_EQ(floor().topPoints.size() % 2, 0u);
    const float lowX = low->owner().position2D().x;
    EXPECT_TRUE(std::ranges::any_of(floor().currentFloorColliders, [&](const Handle<RoomEditorFloorColliders>& area) {
        return area && std::abs(area->owner().position2D().x - lowX) < 1;
    }));
    // The log watcher fails the test on any "Not sorted" error.
    commonArgs().ScheduleSceneSort();
    step(2);
}

// A window painted across two walls is drawn in front of them and behind what hangs on either, also where a child has
// given the two a little different heights, so that the sort draws them in two groups.
TEST_F(HouseTest, AWindowAcrossTwoWallsIsDrawnBehindWhatHangsOnEither) {
    addFile("house/pane.svg", R"(<svg width="400" height="200"><rect width="400" height="200"/></svg>)");
    addTemplate("house/picture", R"({"extends": "test/toy", "InteractableObjectHolder": {"interactableObject": {
        "properties": {"Snapper": {"snapTypes": [{"DefaultSnapperType": "house/kinds/Regular"}]}}}}})");
    std::string withWindow = FLOOR;
    const auto insert = [&](std::string_view after, std::string_view text) {
        const auto at = withWindow.find(after);
        ASSERT_NE(at, std::string::npos) << after;
        withWindow.insert(at + after.size(), text);
    };
    insert(R"("topLeft": "TL",)", R"( "wallFixtures": "Windows",)");
    insert(R"("BL": {"position": [-14, -5]})",
           R"(, "Windows": {"children": {"Pane": {"SpriteRenderer": {"sprite": "house/pane"}}}})");
    open(withWindow);
    floor().floorStartX.setValue(-14);
    const Handle<RoomEditorWall> first = wallsOn(floor()).front();
    first->setWidth(2);
    first->setHeight(3.75f);
    const auto left = place("house/painted_wall", nullptr, {-9, 0}).GetProperty<RoomEditorWall>();
    const auto right = place("house/painted_wall", nullptr, {-4, 0}).GetProperty<RoomEditorWall>();
    for (const auto& wall : {left, right}) {
        wall->setWidth(5);
        wall->setHeight(3.75f);
    }
    settle();
    const auto hang = [&](const RoomEditorWall& wall) -> InteractableObjectBaseInit& {
        return place("house/picture", &*wall.snapperHolderForwarder()->GetProperty(),
                     Vector2(wall.owner().position2D().x, -1));
    };
    InteractableObjectBaseInit& onLeft = hang(*left);
    InteractableObjectBaseInit& onRight = hang(*right);
    engine::Transform& pane = sceneObject("Pane").transform();
    const auto& paneRenderer = *sceneObject("Pane").component<SpriteRenderer>();

    int split = 0;
    for (const float rightHeight : {3.75f, 3.7f, 3.8f}) {
        SCOPED_TRACE(rightHeight);
        right->setHeight(rightHeight);
        settle();
        ASSERT_FALSE(floor().isDirty);
        ASSERT_TRUE(floor().dataForSorting);
        // Across the two walls' seam.
        const float seam = left->rightSideBottomTr().position().x;
        pane.setPosition(Vector3(seam, -1.5f, pane.position().z));
        ASSERT_LT(paneRenderer.bounds().rect().xMin(), seam - 1);
        ASSERT_GT(paneRenderer.bounds().rect().xMax(), seam + 1);
        const auto& data = *floor().dataForSorting;
        const auto groupOf = [&](const RoomEditorWall& wall) {
            for (int group = 0; group < static_cast<int>(data.groups.size()); ++group) {
                for (const int index : *data.groups[group].maybeWallGroupIdx) {
                    if (data.wallsSorted[index].i == Handle(wall.owner())) {
                        return group;
                    }
                }
            }
            return -1;
        };
        ASSERT_GE(groupOf(*left), 0);
        ASSERT_GE(groupOf(*right), 0);
        split += groupOf(*left) != groupOf(*right);
        commonArgs().ScheduleSceneSort();
        step(2);
        // The smaller z is in front. It is drawn with the walls of the group that is drawn first, in front of them;
        // the other group's wall is drawn after all that, with what hangs on it.
        const float paneZ = pane.position().z;
        const int firstGroup = std::min(groupOf(*left), groupOf(*right));
        for (const RoomEditorWall* wall : {left.get(), right.get()}) {
            if (groupOf(*wall) == firstGroup) {
                EXPECT_LT(paneZ, wall->owner().getTransform().position3D().z) << wall->owner().name();
            }
        }
        for (const InteractableObjectBaseInit* hung : {&onLeft, &onRight}) {
            EXPECT_LT(hung->getTransform().position3D().z, paneZ) << hung->name();
        }
    }
    EXPECT_GT(split, 0) << "The two walls were always drawn in one group.";
}

TEST_F(HouseTest, TheFloorsOfTwoRoomsMeetAlongOneEdgeInFrontOfTheThinWallBetweenThem) {
    // Two rooms with a thin wall between them, the right one in a corner whose side wall faces left, as in the new
    // house: the floor in front of each runs on to the thin wall, and neither leaves the boards behind bare between
    // them.
    open(FLOOR);
    const Handle<RoomEditorWall> thin = placeTwoRooms("house/wall");
    place("house/side_wall", nullptr, {25, 0}).GetProperty<RoomEditorWallSide>()->setIsFacingRight(false);
    settle();
    ASSERT_FALSE(floor().isDirty);
    const auto& tops = floor().topPoints;
    const auto& bottoms = floor().bottomPoints;
    ASSERT_EQ(tops.size(), bottoms.size());
    ASSERT_EQ(floor().currentFloorSeparators.size(), 1u);
    // The left room's floor ends where the right room's begins, at the thin wall, at the back and at the front alike.
    const float thinX = thin->owner().position2D().x;
    int met = 0;
    for (std::size_t i = 1; i + 1 < tops.size(); i += 2) {
        if (std::abs(tops[i].point.x - thinX) < 0.3f && std::abs(tops[i + 1].point.x - thinX) < 0.3f) {
            ++met;
            EXPECT_NEAR(tops[i].point.x, tops[i + 1].point.x, 0.02f);
            EXPECT_NEAR(bottoms[i].point.x, bottoms[i + 1].point.x, 0.02f)
                << "the left room's floor ends at " << bottoms[i].point.x << " and the right room's begins at "
                << bottoms[i + 1].point.x;
        }
    }
    EXPECT_EQ(met, 1);
}

// Each room's floor area is told what its landing keeps clear of: its own surface and the areas beside it, the height
// that things stand within, and the walls behind; with cut-out landing on, a thing let go there avoids them.
TEST_F(HouseTest, TheRebuildGivesEachFloorAreaItsNeighboursItsHeightAndTheWallsToKeepClearOf) {
    addTemplate("house/floor_area_with_cutouts", R"({"extends": "house/floor_area", "InteractableObjectHolder": {
        "interactableObject": {"properties": {"Surface": {"autoIncludeAlreadySnappedObjectsForCutouts": true}}}}})");
    std::string withCutouts = FLOOR;
    withCutouts.replace(withCutouts.find("house/floor_area"), std::string_view("house/floor_area").size(),
                        "house/floor_area_with_cutouts");
    withCutouts.replace(withCutouts.find(R"("house/wall")"), std::string_view(R"("house/wall")").size(),
                        R"("house/painted_wall")");
    open(withCutouts);
    placeTwoRooms("house/painted_wall");
    settle();
    ASSERT_FALSE(floor().isDirty);

    std::vector<Handle<Surface>> areas;
    for (const Handle<RoomEditorFloorColliders>& area : floor().currentFloorColliders) {
        areas.push_back(area->surfaceForwarder()->GetProperty());
    }
    ASSERT_EQ(areas.size(), 2u);
    for (const Handle<Surface>& area : areas) {
        SCOPED_TRACE(area->GetInit().position2D().x);
        const std::span<const Handle<Surface>> neighbours = area->surfacesToConsiderForCutouts();
        ASSERT_EQ(neighbours.size(), 2u);
        EXPECT_EQ(neighbours[0], area);
        EXPECT_NE(std::ranges::find(areas, neighbours[1]), areas.end());
        EXPECT_NE(neighbours[1], area);
        const Option<MinMaxFloat> height = area->clampYForCutouts();
        ASSERT_TRUE(height);
        EXPECT_LT(height->min, height->max);
        // The walls behind it are among what a thing landing there keeps clear of.
        ASSERT_TRUE(area->hasCutouts());
        std::vector<Cutout> cutouts;
        area->getCutoutsList()({Vector2(0.5f, 0.5f), 0.1f, SurfaceCutoutsBehavior::RegularItem}, cutouts);
        EXPECT_FALSE(cutouts.empty());
    }
}

TEST_F(HouseTest, TheEdgeWallBeyondTheLastRoomIsSortedWhenTheRoomsBeforeItDifferInHeight) {
    // An edge wall as tall as the floor, two rooms, a side wall and a thin edge wall past the last floor area.
    open(FLOOR);
    floor().floorStartX.setValue(-14);
    const Handle<RoomEditorWall> tall = wallsOn(floor()).front();
    tall->setWidth(2);
    tall->setHeight(5);
    const auto left = place("house/wall", nullptr, {10, 0}).GetProperty<RoomEditorWall>();
    const auto right = place("house/wall", nullptr, {20, 0}).GetProperty<RoomEditorWall>();
    for (const auto& room : {left, right}) {
        room->setWidth(12.5f);
        room->setHeight(3.75f);
    }
    place("house/side_wall", nullptr, {25, 0});
    const auto edge = place("house/wall", nullptr, {27, 0}).GetProperty<RoomEditorWall>();
    edge->setWidth(0.3f);
    edge->setHeight(5);
    settle();
    // The left room a little taller or lower than the right, as a drag of its height leaves it: the runs of walls then
    // part between the rooms, and the edge wall still goes with the right room.
    for (const float height : {3.79f, 3.7f}) {
        SCOPED_TRACE(height);
        left->setHeight(height);
        settle();
        ASSERT_FALSE(floor().isDirty);
        ASSERT_TRUE(floor().dataForSorting);
        const auto& data = *floor().dataForSorting;
        ASSERT_EQ(data.wallsSorted.size(), 5u);
        EXPECT_EQ(data.wallsSorted.back().i, Handle(edge->owner()));
        EXPECT_TRUE(std::ranges::any_of(data.groups, [&](const RoomEditorGroupData& group) {
            return group.maybeWallGroupIdx->contains(3) && group.maybeWallGroupIdx->contains(4);
        }));
        // The log watcher fails the test on any "Not sorted" error.
        commonArgs().ScheduleSceneSort();
        step(2);
    }
}

TEST_F(HouseTest, TheFloorBeyondTheLastWallIsSortedWithItsOwnArea) {
    // A room whose side wall leads far back to a thin, low wall, and then a wall standing well forward again at the end
    // of the walls: the floor behind the low wall reaches past the last wall.
    open(FLOOR);
    floor().floorStartX.setValue(-14);
    const Handle<RoomEditorWall> room = wallsOn(floor()).front();
    room->setWidth(10);
    room->setHeight(3.75f);
    const auto side = place("house/side_wall", nullptr, {20, 0}).GetProperty<RoomEditorWallSide>();
    const auto low = place("house/wall", nullptr, {21, 0}).GetProperty<RoomEditorWall>();
    const auto last = place("house/wall", nullptr, {22, 0}).GetProperty<RoomEditorWall>();
    low->setWidth(0.1f);
    low->setHeight(1.2f);
    last->setWidth(0.5f);
    last->setHeight(3.75f);
    side->setSmallerSideHeight_right(1.2f);
    settle();
    ASSERT_FALSE(floor().isDirty);
    ASSERT_TRUE(floor().dataForSorting);
    const auto& data = *floor().dataForSorting;
    const float lastEnd = data.wallsSorted.back().xMax;
    const auto beyond = std::ranges::find_if(
        data.floorVisualsSorted, [&](const auto& visual) { return visual->topPt().position().x > lastEnd; });
    ASSERT_NE(beyond, data.floorVisualsSorted.end());
    const int beyondIdx = static_cast<int>(beyond - data.floorVisualsSorted.begin());
    // Each visual is drawn by one group, and the one past the walls by the group that owns its floor area, before
    // the walls in front of it.
    for (int v = 0; v < static_cast<int>(data.floorVisualsSorted.size()); ++v) {
        EXPECT_EQ(std::ranges::count_if(
                      data.groups,
                      [&](const RoomEditorGroupData& group) { return group.maybeFloorVisualGroupIdx->contains(v); }),
                  1)
            << "visual " << v;
    }
    const auto area = std::ranges::find_if(data.floors, [&](const RoomEditorFloorData& entry) {
        return entry.floorColliders->maybeFloorVisual == *beyond;
    });
    ASSERT_NE(area, data.floors.end());
    ASSERT_GE(area->groupIdx, 0);
    EXPECT_TRUE(data.groups[area->groupIdx].maybeFloorVisualGroupIdx->contains(beyondIdx));
    const int lastWall = static_cast<int>(data.wallsSorted.size()) - 1;
    const auto wallGroup = std::ranges::find_if(
        data.groups, [&](const RoomEditorGroupData& group) { return group.maybeWallGroupIdx->contains(lastWall); });
    ASSERT_NE(wallGroup, data.groups.end());
    EXPECT_LT(area->groupIdx, wallGroup - data.groups.begin());
    // The log watcher fails the test on any "Not sorted" error.
    commonArgs().ScheduleSceneSort();
    step(2);
}

/// A straight wall laid from the floor's pivot: its width, its height and whether it draws a floor edge.
struct WallShape {
    float width;
    float height;
    bool hasFloorEdge = false;
};

struct FloorEdgeCase {
    const char* name;
    std::vector<WallShape> walls;
};

class HouseFloorEdgeTest : public HouseTest, public testing::WithParamInterface<FloorEdgeCase> {};

TEST_P(HouseFloorEdgeTest, IsSortedWithOneGroupAndStaysAtItsWallWhenTheWallMoves) {
    open(FLOOR);
    floor().floorStartX.setValue(-6);
    std::vector<Handle<RoomEditorWall>> walls{wallsOn(floor()).front()};
    for (std::size_t k = 1; k < GetParam().walls.size(); ++k) {
        walls.push_back(place("house/wall", nullptr, {20.f + k, 0}).GetProperty<RoomEditorWall>());
    }
    for (std::size_t k = 0; k < walls.size(); ++k) {
        walls[k]->setWidth(GetParam().walls[k].width);
        walls[k]->setHeight(GetParam().walls[k].height);
        walls[k]->addFloorEdgeRx.setValue(GetParam().walls[k].hasFloorEdge);
    }
    settle();
    // Then the first wall grows, and each separator, taken over by the next rebuild, follows its wall.
    for (const float grownBy : {0.f, 1.f}) {
        SCOPED_TRACE(grownBy);
        walls[0]->setWidth(GetParam().walls[0].width + grownBy);
        settle();
        ASSERT_FALSE(floor().isDirty);
        ASSERT_TRUE(floor().dataForSorting);
        const auto& data = *floor().dataForSorting;
        ASSERT_EQ(data.floorSeparatorsSorted.size(),
                  static_cast<std::size_t>(std::ranges::count(GetParam().walls, true, &WallShape::hasFloorEdge)));
        for (int s = 0; s < static_cast<int>(data.floorSeparatorsSorted.size()); ++s) {
            const RoomEditorFloorSeparatorVisual& separator = *data.floorSeparatorsSorted[s];
            const float x = separator.owner().position2D().x;
            const auto wall = std::ranges::find_if(data.wallsSorted, [&](const RoomEditorWallSortedData& entry) {
                return std::abs(entry.xCenter - x) < 1e-4f;
            });
            ASSERT_NE(wall, data.wallsSorted.end()) << "separator " << s << " at " << x;
            EXPECT_NEAR(separator.midPt().position().x, x, 1e-4) << "separator " << s;
            // One group draws it.
            EXPECT_EQ(std::ranges::count_if(data.groups,
                                            [&](const RoomEditorGroupData& group) {
                                                if (group.maybeFloorSeparatorGroupIdx < 0) {
                                                    return false;
                                                }
                                                const auto [from, until] =
                                                    data.floorSeparatorGroups.at(group.maybeFloorSeparatorGroupIdx);
                                                return from <= s && s <= until;
                                            }),
                      1)
                << "separator " << s;
        }
        // The log watcher fails the test on any "Not sorted" error.
        commonArgs().ScheduleSceneSort();
        step(2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ThinWalls, HouseFloorEdgeTest,
    testing::Values(
        // One group under the three walls, whose middle lies in the right wall's run and not in the thin wall's.
        FloorEdgeCase{"BetweenTwoTallerWallsOfOneRoom", {{4, 3}, {0.3f, 2, true}, {4, 3}}},
        // The thin wall is a run of its own, narrower than every group under it.
        FloorEdgeCase{"BetweenALowerAndATallerWall", {{4, 2}, {0.3f, 3, true}, {4, 4}}},
        // Two thin walls in two runs, both drawn with the one group under the whole floor.
        FloorEdgeCase{"TwoInRunsOfOneGroup", {{3, 4}, {0.3f, 2, true}, {3, 4}, {0.3f, 2, true}, {3, 4}}},
        // As wide as a room, every run holds a group's middle.
        FloorEdgeCase{"ARoomWide", {{4, 3}, {4, 2, true}, {4, 3}}},
        // A room wide at the end of the walls, as tall as those before it: the run's tallest wall, the last, has no
        // floor in front of it.
        FloorEdgeCase{"ARoomWideWithNoFloorBeforeIt", {{4, 3}, {0.3f, 3, true}, {6, 3, true}}},
        // Every wall draws a floor edge, so the floor has no floor area and no group of its own.
        FloorEdgeCase{"EveryWallWithNoFloorArea", {{4, 3, true}, {0.3f, 2, true}, {4, 3, true}}}),
    [](const testing::TestParamInfo<FloorEdgeCase>& info) { return std::string(info.param.name); });

TEST_F(HouseTest, ASideWallThatEndsTheChainBeyondTheFloorsLimitGetsOneWallOnItsOuterSide) {
    open(FLOOR);
    // Laid out from here, the side wall after the floor's first wall stands beyond the right limit.
    floor().floorStartX.setValue(13.8f);
    wallsOn(floor()).at(0)->setHeight(4.5f);
    const auto side = place("house/side_wall", nullptr, {20, 0}).GetProperty<RoomEditorWallSide>();
    step(2);
    ASSERT_GT(side->owner().position2D().x, 14);
    const auto walls = wallsOn(floor());
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_GE(walls[1]->owner().position2D().x, side->owner().position2D().x + 0.01f - 1e-4f);
    // The new wall closes the chain, so no further rebuild spawns another.
    step(10);
    EXPECT_FALSE(floor().isDirty);
    EXPECT_EQ(wallsOn(floor()).size(), 2u);
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

TEST_F(HouseTest, TheStripBetweenTwoFloorsSpansTheDistanceBetweenItsTwoHandles) {
    std::string withStrip = FLOOR;
    const auto insert = [&](std::string_view after, std::string_view text) {
        const auto at = withStrip.find(after);
        ASSERT_NE(at, std::string::npos) << after;
        withStrip.insert(at + after.size(), text);
    };
    insert(R"("topLeft": "TL",)", R"( "betweenFloorsVisuals": ["Strip"], "betweenFloorsVisualsButtonMinX": "Min",
                                     "betweenFloorsVisualsButtonMaxX": "Max",)");
    insert(R"("BL": {"position": [-14, -5]})", R"(, "Strip": {"position": [0, 1], "SpriteRenderer": {"size": [1, 0.5]}},
                                                 "Min": {"position": [-6, 1], "UIButton": {}},
                                                 "Max": {"position": [4, 1], "UIButton": {}})");
    open(withStrip);
    const auto& strip = *sceneObject("Strip").component<SpriteRenderer>();
    EXPECT_NEAR(strip.size().x, 10, 1e-4);
    EXPECT_NEAR(strip.size().y, 0.5f, 1e-4);
    EXPECT_NEAR(strip.transform().position().x, -1, 1e-4);
    EXPECT_NEAR(strip.transform().position().y, 1, 1e-4);
}

TEST_F(HouseTest, TheWallThatClosesALeftFacingSideWallWithoutAWallOnItsLeftTakesFourFifthsOfTheFloorsHeight) {
    open(FLOOR);
    // The floor's own wall, then two side walls in a row: the second faces left and has no straight wall on its left.
    wallsOn(floor()).at(0)->setHeight(4.5f);
    const auto turning = place("house/side_wall", nullptr, {20, 0}).GetProperty<RoomEditorWallSide>();
    const auto closing = place("house/side_wall", nullptr, {25, 0}).GetProperty<RoomEditorWallSide>();
    closing->setIsFacingRight(false);
    settle();
    ASSERT_FALSE(closing->leftWall.value());
    const auto walls = wallsOn(floor());
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_GT(walls[1]->owner().position2D().x, closing->owner().position2D().x);
    // Four fifths of the box's 5 units, below the floor's height, so no later rebuild cuts it down.
    EXPECT_NEAR(walls[1]->height(), 4, 1e-4);
    EXPECT_FALSE(floor().isDirty);
    EXPECT_TRUE(turning->isFacingRight());
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

TEST_F(HouseTest, EnteringWallEditingPushesEachWallsHeightIntoTheSideWallBesideItAgain) {
    open(FLOOR);
    test::FakeRoomEditor& editor = startEditor();
    wallsOn(floor()).at(0)->setHeight(4.5f);
    const auto side = place("house/side_wall", nullptr, {20, 0}).GetProperty<RoomEditorWallSide>();
    const auto wall = place("house/wall", nullptr, {30, 0}).GetProperty<RoomEditorWall>();
    settle();
    ASSERT_EQ(wall->leftWall.value(), side);
    ASSERT_NEAR(side->smallerSideHeight_right(), 2, 1e-4);

    // The side wall's lower edge drifts from the wall beside it; the wall's height wins once walls are edited.
    side->setSmallerSideHeight_right(1);
    editor.mode.setValue(RoomEditorMode::WallEdit);
    EXPECT_NEAR(side->smallerSideHeight_right(), 2, 1e-4);
    side->setSmallerSideHeight_right(1.5f);
    editor.mode.setValue(None);
    EXPECT_NEAR(side->smallerSideHeight_right(), 2, 1e-4);
}

} // namespace
} // namespace dv::game

namespace dv::game {
namespace {

/// A wall with a holder for doors, two doors that its floor's settings list, and one that they do not.
class HouseDoorsTest : public HouseTest {
protected:
    void SetUp() override {
        HouseTest::SetUp();
        addFile("house/doors.assets.json", R"({"Door": "SnapType"})");
        addTemplate("house/door_wall",
                    piece(format(R"("SnapperHolder": {{"simultaneouslySnapped": 4,
                            "snapTypes": [{{"DefaultHolderType": "doors/Door"}}]}},
                        "RoomEditorWall": {{{}, "snapperHolderForwarder": "Parts"}})",
                                 CORNER_FIELDS),
                          R"("children": {"LB": {"position": [-0.5, -2]}, "RB": {"position": [0.5, -2]},
                              "LT": {"position": [-0.5, 0]}, "RT": {"position": [0.5, 0]},
                              "Parts": {"SnapperHolderForwarder": {"holder": ".."}}})"));
        // One along the wall opens sideways; one across the floor opens upwards.
        const auto door = [](bool isVertical) {
            const std::string_view size = isVertical ? "SpriteRendererSizeY" : "SpriteRendererSizeX";
            const std::string_view position = isVertical ? "LocalPositionY" : "LocalPositionX";
            return objectWith("test/toy",
                              format(R"("Snapper": {{"snapTypes": [{{"DefaultSnapperType": "house/doors/Door"}}]}},
                    "RoomEditorDoor": {{"openTween": "Picture", "renderer": "Picture", "isVertical": {}}})",
                                     isVertical),
                              format(R"("children": {{"Picture": {{"position": [0.2, 0],
                    "SpriteRenderer": {{"drawMode": "Sliced", "size": [1, 2.5]}},
                    "FlowTweenManagerV2": {{"timeline": [
                        {{"{}": {{"target": ".", "start": 1, "end": 0.2, "duration": 0.3}}}},
                        {{"{}": {{"target": ".", "start": 0, "end": -0.4, "duration": 0.3}}}}]}}}}}})",
                                     size, position));
        };
        addTemplate("house/door", door(false));
        addTemplate("house/side_door", door(true));
        addTemplate("house/other_door", door(false));
    }

    void TearDown() override {
        if (_settings) {
            const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters).roomEditorSettings = {};
        }
        HouseTest::TearDown();
    }

    /// The floor's first wall, 3 high, a side wall from x = 20 stepping down to the door wall, 2 high, from x = 30.
    RoomEditorWall& layOut() {
        open(FLOOR);
        startEditor(R"("assetsDoors": ["door", "side_door"])");
        const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters).roomEditorSettings =
            _settings.handle();
        wallsOn(floor()).at(0)->setHeight(3);
        place("house/side_wall", nullptr, {20, 0}).GetProperty<RoomEditorWallSide>()->setSmallerSideHeight_right(2);
        auto& wall = *place("house/door_wall", nullptr, {30, 0}).GetProperty<RoomEditorWall>();
        step(2);
        return wall;
    }

    /// Snaps a door on the wall, `dx` from its middle, and lets the floor rebuild and sort.
    InteractableObjectBaseInit& hang(const std::string& door, RoomEditorWall& wall, float dx = 0) {
        InteractableObjectBaseInit& object =
            place(door, wall.snapperHolderForwarder()->GetProperty().get(), wall.owner().position2D() + Vector2(dx, 0));
        floor().SetDirty();
        step(2);
        return object;
    }

    template <class T>
    static std::vector<std::pair<float, float>> tweened(InteractableObjectBaseInit& door) {
        const auto tween = door.GetProperty<RoomEditorDoor>()->openTween();
        return ToVector(tween->serializedTimeline().elementsOfType<T>(),
                        [](const T* element) { return std::pair(element->start(), element->end()); });
    }

    /// The wall's foot lies 3 above the floor's back edge, and the side wall slants 30 degrees: tan 30 * 3 across.
    static constexpr float ACROSS = 1.7320508f;
};

TEST_F(HouseDoorsTest, ADoorOnAWallBesideASideWallTurnsToItAndReachesAcrossTheSlantToTheFloorsBackEdge) {
    RoomEditorWall& wall = layOut();
    ASSERT_TRUE(wall.leftWall.value());
    const bool facesRight = wall.leftWall.value()->isFacingRight();
    InteractableObjectBaseInit& door = hang("house/door", wall);
    InteractableObjectBaseInit& other = hang("house/other_door", wall, 0.3f);

    EXPECT_EQ(door.GetProperty<IDraggable>()->isFlipped(), !facesRight);
    EXPECT_NEAR(door.sortingPosition().worldPos().y, -5, 1e-3);
    const auto sizes = tweened<kit::Tweeners::SpriteRendererSizeX>(door);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].first, ACROSS, 1e-3);
    EXPECT_EQ(sizes[0].second, 0.2f);
    EXPECT_NEAR(tweened<kit::Tweeners::LocalPositionX>(door).at(0).first, -0.5f * ACROSS, 1e-3);
    // Shut, it shows so at once.
    const auto& renderer = *door.GetProperty<RoomEditorDoor>()->renderer();
    EXPECT_NEAR(renderer.size().x, ACROSS, 1e-3);
    EXPECT_NEAR(renderer.transform().localPosition().x, -0.5f * ACROSS, 1e-3);
    // The door that the settings do not list keeps its authored opening.
    EXPECT_EQ(tweened<kit::Tweeners::SpriteRendererSizeX>(other), (std::vector<std::pair<float, float>>{{1, 0.2f}}));

    // The sort draws both with the frontmost group under the wall's run.
    const auto& data = *floor().dataForSorting;
    ASSERT_EQ(data.doorGroups.size(), 1u);
    EXPECT_EQ(data.doorGroups[0], (std::vector<Handle<RoomEditorDoor>>{door.GetProperty<RoomEditorDoor>(),
                                                                       other.GetProperty<RoomEditorDoor>()}));
    EXPECT_EQ(std::ranges::count(data.groups, 0, &RoomEditorGroupData::maybeDoorGroupIdx), 1);
}

TEST_F(HouseDoorsTest, ADoorAcrossTheFloorIsStretchedAlongTheSlantAndOpensFromTheBackEdgeUp) {
    RoomEditorWall& wall = layOut();
    InteractableObjectBaseInit& door = hang("house/side_door", wall);
    const auto& renderer = *door.GetProperty<RoomEditorDoor>()->renderer();
    EXPECT_NEAR(renderer.size().x, ACROSS, 1e-3);
    // Its right edge mirrored about the door's middle, from where it was authored, however often the floor rebuilds.
    EXPECT_NEAR(renderer.transform().localPosition().x, -0.5f - 0.2f - 0.5f * ACROSS, 1e-3);
    // It opens from the floor's back edge, 5 below its top, to the wall's foot, 2 below it: 5 and then |2 - 5|. Shut,
    // it shows so at once.
    EXPECT_EQ(tweened<kit::Tweeners::SpriteRendererSizeY>(door), (std::vector<std::pair<float, float>>{{5, 3}}));
    EXPECT_EQ(tweened<kit::Tweeners::LocalPositionY>(door), (std::vector<std::pair<float, float>>{{2.5f, 3.5f}}));
    EXPECT_EQ(renderer.size().y, 5);
    EXPECT_EQ(renderer.transform().localPosition().y, 2.5f);
    floor().SetDirty();
    step(2);
    EXPECT_NEAR(renderer.transform().localPosition().x, -0.5f - 0.2f - 0.5f * ACROSS, 1e-3);
    EXPECT_NEAR(renderer.size().x, ACROSS, 1e-3);
}

} // namespace
} // namespace dv::game
