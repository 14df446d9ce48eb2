#include "core/json/json.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "game/house/room_editor_assets.h"
#include "game/house/room_editor_settings.h"
#include "game/house/side_wall.h"
#include "game/house/wall.h"
#include "game/house/whole_floor.h"
#include "game/objects/init_parameters.h"
#include "game/room_editor/paintable.h"
#include "game/room_editor/room_editor_state.h"
#include "game/room_editor/wall_parts.h"
#include "game/saving/property_save_data.h"
#include "game/saving/spawning.h"
#include "game/snapping/snapping.h"
#include "kit/buttons/ui_button.h"
#include "support/game/fake_room_editor.h"
#include "support/game/house_pieces.h"
#include "support/game/location_test.h"

#include <cmath>

namespace dv::game {
namespace {

using namespace dv::test;
using WallPaint = RoomEditorWall::IWallPaintSetting;

/// The whole floor of the lower floor, which what is built snaps onto. As in the game, its walls hang from the top of
/// its box, and pieces snap onto it where they are put.
constexpr auto FLOOR = R"({"Walls": {
    "InteractableObjectHolder": {"sceneObjectId": "LowerWalls", "interactableObject": {"properties": {
        "RoomEditorWholeFloor": {
            "snapperHolder": {"snapTypes": [{"DefaultHolderType": "walls/kinds/Piece"}], "simultaneouslySnapped": 100,
                              "snapAnimation": {"EmptyAnimation": {}}},
            "floor": "../../..", "topLeft": "TL", "topRight": "TR", "bottomLeft": "BL",
            "wallTemplate": "walls/wall", "sideWallTemplate": "walls/side_wall",
            "floorVisualTemplate": "walls/floor_visual", "floorCollidersTemplate": "walls/floor_area",
            "floorSeparatorTemplate": "walls/separator", "darknessOverlayTemplate": "walls/darkness"}}}},
    "children": {"TL": {"position": [-14, 0]}, "TR": {"position": [14, 0]}, "BL": {"position": [-14, -3.6]}}
}})";

/// Four corners around a pivot at the middle of the top edge.
std::string corners(float halfWidth, float bottomY) {
    return format(R"("LB": {{"position": [{0}, {1}]}}, "RB": {{"position": [{2}, {1}]}}, "LT": {{"position": [{0}, 0]}},
                     "RT": {{"position": [{2}, 0]}}, "MB": {{"position": [0, {1}]}})",
                  -halfWidth, bottomY, halfWidth);
}

constexpr auto CORNER_FIELDS =
    R"("leftSideBottomTr": "LB", "rightSideBottomTr": "RB", "leftSideTopTr": "LT", "rightSideTopTr": "RT")";

/// A wall 2 wide and 2 high at the middle of the view, with the shipped panel on it and two baseboards, and side walls
/// that are 3 high on the left and 1 on the right. It is the floor's only wall.
class WallCanvasTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addFile("walls/kinds.assets.json", R"({"Piece": "SnapType"})");
        addFile("walls/paints.assets.json", R"({
            "wall": "PaintableUsingSpinePaletteUseTypeAsset",
            "single": {"PaintableUsingSpinePaletteAsset": {"belongsToGroups": ["walls"]}},
            "walls": {"PaintableUsingSpinePaletteAssets": {"defaultAsset": "single"}}})");
        const std::string snapper = R"("Snapper": {"snapTypes": [{"DefaultSnapperType": "walls/kinds/Piece"}]})";
        addTemplate("walls/wall",
                    objectWith("test/toy",
                               format(R"({}, "RoomEditorWall": {{{}, "uiTemplate": "room_editor/wall_canvas",
                                                    "uiParent": "Panel", "baseBoards": ["Wood", "Tiles"],
                                                    "paintableUsingSpinePaletteEntry": "Face"}})",
                                      snapper, CORNER_FIELDS),
                               format(R"("children": {{{}, "Panel": {{"position": [0, -1]}},
                                                    "Wood": {{"RoomEditorBaseboard": {{}}}}, "Tiles": {{"RoomEditorBaseboard": {{}}}},
                                                    "Face": {{"PaintableUsingSpinePaletteEntry": {{"assets": "paints/walls",
                                                                                                  "useType": "paints/wall"}}}}}})",
                                      corners(1, -2))));
        // Its skew direction is 30 degrees from straight up.
        addTemplate("walls/side_wall",
                    objectWith("test/toy",
                               format(R"({}, "RoomEditorWallSide": {{{}, "middleBottomTr": "MB",
                                      "nVecBottomLeftToBottomRight": [0.5, 0.8660254]}})",
                                      snapper, CORNER_FIELDS),
                               R"("children": {"LB": {"position": [0, -3]}, "RB": {"position": [0, -1]},
                                   "LT": {"position": [0, 0]}, "RT": {"position": [0, 0]}, "MB": {"position": [0, -2]}})"));
        for (const auto& [name, json] : houseFloorPieceTemplates("walls/kinds/Piece")) {
            addTemplate("walls/" + name, json);
        }
        open(FLOOR);
        addFile("walls/empty.asset.json", R"({"RoomEditorAssets": {}})");
        addFile("walls/settings.asset.json", R"({"RoomEditorSettings": {"assets": "empty", "assetsDemo": "empty",
                                                 "singleColorPaintableAsset": "paints/single"}})");
        auto& settings = *assets().load<RoomEditorSettings>("walls/settings");
        _settings = makeOwned<RoomEditorSettingsInit>(settings, settings.assetsToUse());
        _editor = makeOwned<test::FakeRoomEditor>(*_settings);
        parameters().roomEditorStateForThisLocation = _editor.handle();
        _editor->mode.setValue(RoomEditorMode::WallEdit);
        // The empty floor gave itself a first wall while it loaded, before there was an editor, so that wall has no
        // panel. One put down in its place now has one, and takes over when the first is removed.
        settle();
        const Handle<RoomEditorWall> first = onlyWall();
        wall = place("walls/wall", first->owner().position2D().x).GetProperty<RoomEditorWall>();
        Spawning::Destroy(first->owner(), resolver(), Spawning::DeletePurpose::ForceDestroy, 0, 0);
        settle();
        ASSERT_EQ(onlyWall(), wall);
        // The rebuild closes a side wall at the end of the chain with a wall of its own, which has a panel too: the
        // fingers find this wall's by its own name.
        wall->owner().sceneObject().setName("TestWall");
        wall->setHeight(2);
        settle();
        lookAtPanelOf(*wall);
    }

    void TearDown() override {
        parameters().roomEditorStateForThisLocation = {};
        LocationTest::TearDown();
        _editor = {};
        _settings = {};
    }

    InteractableObjectInitParameters& parameters() const {
        return const_cast<InteractableObjectInitParameters&>(*commonArgs().initParameters);
    }

    /// The one straight wall on the floor.
    Handle<RoomEditorWall> onlyWall() const {
        std::vector<Handle<RoomEditorWall>> walls;
        for (const SnappedState& state : property<RoomEditorWholeFloor>("Walls").currentlySnapped().value()) {
            if (const auto& object = state.holderData.snapperObject) {
                if (const auto found = object->GetProperty<RoomEditorWall>()) {
                    walls.push_back(found);
                }
            }
        }
        if (walls.size() != 1) {
            throw std::runtime_error(format("the floor has {} walls", walls.size()));
        }
        return walls[0];
    }

    InteractableObjectBaseInit& place(const std::string& address, float x) {
        InteractableObjectBaseInit& object =
            Spawning::Spawn(Vector3(x, 0, 0), {address}, commonArgs())->interactableInit();
        if (!SnappingExts::TrySnappingSomethingOnIt(property<RoomEditorWholeFloor>("Walls"), object, commonArgs(),
                                                    {.isImmediate = true})
                 .accepted) {
            throw std::runtime_error(address + " did not snap");
        }
        return object;
    }

    /// A side wall joined to the wall's left or right end, put down beside it so that the floor's rebuild keeps it
    /// there.
    Handle<RoomEditorWallSide> joinSide(bool onTheLeft) {
        const float x = wall->owner().position2D().x + (onTheLeft ? -1.5f : 1.5f);
        const Handle<RoomEditorWallSide> side = place("walls/side_wall", x).GetProperty<RoomEditorWallSide>();
        (onTheLeft ? side->rightWall : side->leftWall).setValue(wall);
        (onTheLeft ? wall->leftWall : wall->rightWall).setValue(side);
        settle();
        // The rebuild closed the chain with a wall beyond the side wall. As in the game, the room there is wider than
        // a wall's panel, so that panel does not lie over this one, and a side wall that rises to the left rises from
        // a wall as high as its own higher edge.
        const Handle<RoomEditorWall> beyond = onTheLeft ? side->leftWall.value() : side->rightWall.value();
        if (!beyond || beyond == wall) {
            throw std::runtime_error("the rebuild put no wall beyond the side wall");
        }
        beyond->setWidth(8);
        if (onTheLeft && side->isFacingRight()) {
            beyond->setHeight(3);
        }
        settle();
        lookAtPanelOf(*wall);
        return side;
    }

    /// Pans the view a unit to the right of the wall's middle, where the panels of the floor look first at that wall
    /// rather than at the one on its left, and where its panel stands over it clear of the HUD's buttons.
    void lookAtPanelOf(const RoomEditorWall& shown) { lookAt(shown.owner().position2D().x + 1); }

    RoomEditorWallCanvas& canvas() const { return **wall->uiFuture().value(); }
    engine::SceneObject& part(std::string_view name) const {
        engine::SceneObject* found = canvas().sceneObject().find(name);
        if (!found) {
            throw std::runtime_error(std::string(name) + " is not on the panel");
        }
        return *found;
    }
    Dropdown& dropdown(std::string_view name) const { return *part(name).component<Dropdown>(); }
    bool shows(std::string_view name) const { return part(name).isActiveInHierarchy(); }
    std::string path(std::string_view name) const {
        return "TestWall/Panel/" + canvas().sceneObject().name() + "/" + std::string(name);
    }
    void click(std::string_view name) { tap(path(name)); }

    /// Holds a button, and moves the finger by screen pixels, one step a frame.
    void holdAndMove(std::string_view name, std::vector<Vector2> steps) {
        Vector2 at = player.locate(path(name));
        player.down(0, at);
        player.wait(2);
        for (const Vector2& step : steps) {
            at += step;
            player.move(0, at);
        }
        player.up(0);
        player.wait(1);
    }

    Handle<RoomEditorWall> wall;
    Owned<RoomEditorSettingsInit> _settings;
    Owned<test::FakeRoomEditor> _editor;
};

TEST_F(WallCanvasTest, ThePaintDropDownsOfferTheFloorsGroupsAndTheLastRowMakesANewOne) {
    RoomEditorWholeFloor& floor = property<RoomEditorWholeFloor>("Walls");
    Dropdown& walls = dropdown("WallPaint");
    EXPECT_EQ(walls.options(), (std::vector<std::string>{"edge wall", "no wall paint id", "new wall paint id"}));
    EXPECT_EQ(walls.value(), 1);

    walls.setValue(2);
    EXPECT_EQ(wall->wallPaintId.value(), WallPaint(RoomEditorWall::GroupIndex{1}));
    EXPECT_EQ(floor.wallPaintIndices.value(), std::set<int>{1});
    EXPECT_EQ(walls.options(),
              (std::vector<std::string>{"edge wall", "no wall paint id", "wall paint id: 1", "new wall paint id"}));
    EXPECT_EQ(walls.value(), 2);
    EXPECT_EQ(part("WallPaint/Marker").component<Graphic>()->color(), Color(0, 0, 0, 1));
    walls.setValue(0);
    EXPECT_EQ(wall->wallPaintId.value(), WallPaint(RoomEditorWall::EdgeWall{}));
    EXPECT_EQ(part("WallPaint/Marker").component<Graphic>()->color(), Color(0, 0, 0, 0));

    floor.floorPaintIndices.setValue({0, 2});
    Dropdown& floors = dropdown("FloorPaint");
    EXPECT_EQ(floors.options(), (std::vector<std::string>{"no floor paint id", "floor paint id: 0", "floor paint id: 2",
                                                          "new floor paint id"}));
    floors.setValue(2);
    EXPECT_EQ(wall->floorPaintId.value(), Some(2));
    EXPECT_EQ(floor.floorPaintIndices.value(), (std::set<int>{0, 2}));
    floors.setValue(3);
    EXPECT_EQ(wall->floorPaintId.value(), Some(3));
    EXPECT_EQ(floor.floorPaintIndices.value(), (std::set<int>{0, 2, 3}));

    // A group that the floor does not list yet waits, unremarked, for the rebuild that the change asks for, which
    // lists it; then it is the choice.
    wall->floorPaintId.setValue(9);
    wall->wallPaintId.setValue(RoomEditorWall::GroupIndex{7});
    EXPECT_TRUE(floor.isDirty);
    settle();
    EXPECT_TRUE(floor.floorPaintIndices.value().contains(9));
    EXPECT_EQ(floors.options().at(floors.value()), "floor paint id: 9");
    EXPECT_EQ(walls.options().at(walls.value()), "wall paint id: 7");

    // One that a settled floor does not list leaves the choice as it was, and says so.
    floor.floorPaintIndices.setValue({0});
    EXPECT_EQ(log.take("floor paint id dropdown: couldn't find option for id Some(9)"), 1);
    const int chosen = walls.value();
    floor.wallPaintIndices.setValue({1});
    EXPECT_EQ(log.take("wall paint id dropdown: couldn't find option for id `GroupIndex(idx: 7)`"), 1);
    EXPECT_EQ(walls.value(), chosen);
}

TEST_F(WallCanvasTest, TheBaseboardDropDownListsNoneAndEachBaseboardByName) {
    Dropdown& baseboards = dropdown("Baseboard");
    EXPECT_EQ(baseboards.options(), (std::vector<std::string>{"no baseboard", "Wood", "Tiles"}));
    wall->baseboardIdx.setValue(0);
    EXPECT_EQ(baseboards.value(), 1);
    baseboards.setValue(2);
    EXPECT_EQ(wall->baseboardIdx.value(), Some(1));
    baseboards.setValue(0);
    EXPECT_EQ(wall->baseboardIdx.value(), None);
}

TEST_F(WallCanvasTest, WallEditingShowsTheButtonsForWhatIsBesideTheWallAndDarkensItUntilItEnds) {
    const auto overlay = [&] { return wall->paintableUsingSpinePaletteEntry()->tempOverlayRx.value(); };
    EXPECT_TRUE(shows("Delete"));
    EXPECT_TRUE(shows("AddLeft"));
    EXPECT_FALSE(shows("FlipLeft"));
    EXPECT_FALSE(shows("MainLeft"));
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->second, Color(0.09f, 0.09f, 0.09f, 1));
    wall->wallPaintId.setValue(RoomEditorWall::EdgeWall{});
    EXPECT_EQ(overlay()->second, Color(0.47f, 0.47f, 0.47f, 1));
    wall->wallPaintId.setValue(RoomEditorWall::GroupIndex{1});
    EXPECT_EQ(overlay()->second, Color(0, 0, 0, 1));

    const Handle<RoomEditorWallSide> left = joinSide(true);
    EXPECT_FALSE(shows("AddLeft"));
    EXPECT_TRUE(shows("FlipLeft"));
    EXPECT_TRUE(shows("RemoveLeft"));
    // The main-left button hands the side wall to the wall on its far side, and hides once it has.
    EXPECT_TRUE(shows("MainLeft"));
    click("MainLeft");
    EXPECT_TRUE(left->mainWallIsLeft.value());
    EXPECT_FALSE(shows("MainLeft"));
    EXPECT_TRUE(shows("AddRight"));

    _editor->mode.setValue(RoomEditorMode::Regular);
    for (const auto name : {"Delete", "Split", "Height", "Width", "CopyWidth", "PasteWidth", "OnOff", "FloorEdge",
                            "Baseboard", "WallPaint", "FloorPaint", "FlipLeft", "RemoveLeft", "AddRight", "Backdrop"}) {
        EXPECT_FALSE(shows(name)) << name;
    }
    EXPECT_FALSE(overlay());
}

TEST_F(WallCanvasTest, TheTogglesFlipsAndRemovalsChangeTheWallAndWhatIsBesideIt) {
    click("OnOff");
    EXPECT_FALSE(wall->enabledRx.value());
    click("FloorEdge");
    EXPECT_TRUE(wall->addFloorEdgeRx.value());
    // With a floor edge, the floor's only wall becomes a thin one with a separator below it and no floor beside it,
    // and the sort still draws both: the log watcher fails the test on any "Not sorted" error.
    EXPECT_EQ(log.take("Not sorted floor separator `separator`"), 0);

    const Handle<RoomEditorWallSide> right = joinSide(false);
    const bool facedRight = right->isFacingRight();
    click("FlipRight");
    EXPECT_NE(right->isFacingRight(), facedRight);
    click("RemoveRight");
    settle();
    EXPECT_FALSE(right);

    click("Delete");
    settle();
    EXPECT_FALSE(wall);
}

TEST_F(WallCanvasTest, TheWidthCopiesAndPastesAsPlainNumbersAndNothingElseIsPasted) {
    wall->setWidth(1.24f);
    click("CopyWidth");
    EXPECT_EQ(clipboard().text(), "1.24");

    struct Case {
        std::string text;
        float width;
    };
    for (const auto& [text, width] :
         {Case{"2.5", 2.5f}, Case{" -0.5e1\t", RoomEditorWall::MIN_WIDTH}, Case{"+3.", 3}, Case{".75", 0.75f},
          Case{"2,5", 0.75f}, Case{"", 0.75f}, Case{"1e39", 0.75f}, Case{"NaN", 0.75f}, Case{"inf", 0.75f},
          Case{"1,000", 0.75f}, Case{"0x10", 0.75f}, Case{"1.5 m", 0.75f}, Case{"--2", 0.75f}, Case{"+-2", 0.75f}}) {
        clipboard().setText(text);
        click("PasteWidth");
        EXPECT_FLOAT_EQ(wall->width(), width) << text;
    }
    EXPECT_TRUE(std::isfinite(wall->CreateSaveData() ? wall->width() : 0));
}

TEST_F(WallCanvasTest, DragStepsAreFiftiethsWithHalvesToTheEvenStep) {
    for (const auto [value, step] : {std::pair(1.125f, 1.12f), {1.25f, 1.24f}, {1.75f, 1.76f}, {1.27f, 1.28f}}) {
        EXPECT_FLOAT_EQ(RoomEditorWallCanvas::ToDragStep(value), step) << value;
    }
}

TEST_F(WallCanvasTest, TheHoldButtonsDragTheWidthAndTheHeightWhichStaysAtLeastATenth) {
    const float pixelsPerUnit = screen(Vector2(1, 0)).x - screen(Vector2(0, 0)).x;
    holdAndMove("Width", {Vector2(0.25f * pixelsPerUnit, 0), Vector2(0.25f * pixelsPerUnit, 0)});
    EXPECT_NEAR(wall->width(), 2.48f, 1e-4);

    const Handle<RoomEditorWallSide> left = joinSide(true);
    settle();
    // Dragging down makes the wall taller, and its side wall keeps meeting it.
    holdAndMove("Height", {Vector2(0, -0.5f * pixelsPerUnit)});
    EXPECT_NEAR(wall->height(), 2.5f, 1e-4);
    EXPECT_NEAR(left->isFacingRight() ? left->smallerSideHeight_right() : left->biggerSideHeight_left(), 2.5f, 1e-4);

    // A finger that only moves sideways changes no height.
    holdAndMove("Height", {Vector2(0.5f * pixelsPerUnit, 0)});
    EXPECT_NEAR(wall->height(), 2.5f, 1e-4);

    // Far up past its top, it stops at a tenth instead of turning over.
    holdAndMove("Height", {Vector2(0, 2 * pixelsPerUnit), Vector2(0, 2 * pixelsPerUnit)});
    EXPECT_NEAR(wall->height(), RoomEditorWall::MIN_WIDTH, 1e-4);
    EXPECT_GT(wall->height(), 0);

    // A wall too narrow for a baseboard keeps its width, and offers none.
    wall->setWidth(0.4f);
    holdAndMove("Height", {Vector2(0, -pixelsPerUnit)});
    EXPECT_NEAR(wall->width(), 0.4f, 1e-4);
    EXPECT_FALSE(shows("Baseboard"));
}

TEST_F(WallCanvasTest, AHeightDragStopsWhereASideWallBesideItWouldNoLongerMeetIt) {
    const float pixelsPerUnit = screen(Vector2(1, 0)).x - screen(Vector2(0, 0)).x;
    const Handle<RoomEditorWallSide> left = joinSide(true);
    const Handle<RoomEditorWallSide> right = joinSide(false);
    ASSERT_TRUE(left->isFacingRight());
    ASSERT_TRUE(right->isFacingRight());
    const float leftTop = left->biggerSideHeight_left();
    const float rightLow = right->smallerSideHeight_right();
    ASSERT_GT(leftTop, wall->height());
    ASSERT_LT(rightLow, wall->height());

    // The side wall on the left meets the wall with its lower edge, so the wall grows no taller than its higher one.
    holdAndMove("Height", {Vector2(0, -pixelsPerUnit), Vector2(0, -pixelsPerUnit)});
    EXPECT_NEAR(wall->height(), leftTop, 1e-4);
    EXPECT_NEAR(left->smallerSideHeight_right(), leftTop, 1e-4);
    EXPECT_NEAR(right->biggerSideHeight_left(), leftTop, 1e-4);

    // The one on the right meets it with its higher edge, so the wall gets no lower than its lower one.
    holdAndMove("Height", {Vector2(0, 2 * pixelsPerUnit), Vector2(0, 2 * pixelsPerUnit)});
    EXPECT_NEAR(wall->height(), rightLow, 1e-4);
    EXPECT_NEAR(left->smallerSideHeight_right(), rightLow, 1e-4);
    EXPECT_NEAR(right->biggerSideHeight_left(), rightLow, 1e-4);
}

TEST_F(WallCanvasTest, ASideWallAddedToTheLeftOfAWallTallerThanItMeetsTheWall) {
    wall->setHeight(3.4f);
    settle();
    click("AddLeft");
    settle();
    const Handle<RoomEditorWallSide> left = wall->leftWall.value();
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->isFacingRight());
    EXPECT_NEAR(left->smallerSideHeight_right(), 3.4f, 1e-4);
    EXPECT_GE(left->biggerSideHeight_left(), 3.4f - 1e-4);
}

TEST_F(WallCanvasTest, ASideWallAddedToTheRightOfAWallLowerThanItMeetsTheWall) {
    wall->setHeight(0.5f);
    settle();
    click("AddRight");
    settle();
    const Handle<RoomEditorWallSide> right = wall->rightWall.value();
    ASSERT_TRUE(right);
    ASSERT_TRUE(right->isFacingRight());
    EXPECT_NEAR(right->biggerSideHeight_left(), 0.5f, 1e-4);
    EXPECT_LE(right->smallerSideHeight_right(), 0.5f + 1e-4);
}

// Where the panels of a floor's walls stand on a 1280x720 screen, in pixels from the bottom left. The HUD's corner
// buttons stand in a column at the left and the floor arrows and the catalogue's edge at the right, as in the editor;
// the gap between things is 12 pixels.
namespace placing {

const Vector2 SCREEN(1280, 720);
const std::vector<Rect> CORNERS{{20, 588, 96, 96},   {20, 476, 96, 96},   {20, 364, 96, 96},
                                {1164, 588, 96, 96}, {1164, 480, 96, 96}, {1232, 12, 420, 696}};
/// A panel of the shipped size, at its place on a wall that begins and ends there.
WallPanelOnScreen panel(float x, float wallLeft, float wallRight, float y = 58) {
    return {.panel = {x, y, 540, 524}, .wallLeft = wallLeft, .wallRight = wallRight};
}
Rect moved(const WallPanelOnScreen& panel, Vector2 by) {
    return {panel.panel.x + by.x, panel.panel.y + by.y, panel.panel.width, panel.panel.height};
}

} // namespace placing

TEST(WallPanelsOnScreen, EachPanelIsWhollyOnTheScreenClearOfTheCornersAndOverItsWall) {
    using namespace placing;
    struct Case {
        std::string name;
        WallPanelOnScreen panel;
        Vector2 move;
    };
    const std::vector<Case> cases{
        {"clear of everything stays where it is", panel(370, 320, 910), {0, 0}},
        {"off the left edge, beside the column", panel(-200, -150, 410), {328, 0}},
        {"under the floor arrows", panel(800, 750, 1340), {-188, 0}},
        {"above the top", panel(370, 320, 910, 300), {0, -116}},
        {"below the bottom", panel(370, 320, 910, -40), {0, 52}},
    };
    for (const Case& each : cases) {
        const std::vector<Option<Vector2>> moves =
            RoomEditorWallCanvas::PlacePanels({each.panel}, SCREEN, CORNERS, SCREEN.x / 2);
        ASSERT_EQ(moves.size(), 1U);
        ASSERT_TRUE(moves[0]) << each.name;
        EXPECT_NEAR(moves[0]->x, each.move.x, 1e-3f) << each.name;
        EXPECT_NEAR(moves[0]->y, each.move.y, 1e-3f) << each.name;
        const Rect shown = moved(each.panel, *moves[0]);
        for (const Rect& corner : CORNERS) {
            EXPECT_FALSE(shown.overlaps(corner)) << each.name << " lies on " << corner.ToString();
        }
        EXPECT_GT(std::min(shown.xMax(), each.panel.wallRight) - std::max(shown.xMin(), each.panel.wallLeft), 0)
            << each.name;
    }
    // A wall at the floor's end, of which the screen shows a narrow strip, keeps its panel over that strip.
    const WallPanelOnScreen end = panel(-300, -330, 300);
    const Option<Vector2> moved = RoomEditorWallCanvas::PlacePanels({end}, SCREEN, CORNERS, 0)[0];
    ASSERT_TRUE(moved);
    EXPECT_NEAR(end.panel.x + moved->x, 128, 1e-3f);
    // One whose wall lies under the column stands against the column, as near to it as it can; one whose wall is out
    // of sight is hidden.
    const WallPanelOnScreen under = panel(-600, -650, 60);
    const Option<Vector2> beside = RoomEditorWallCanvas::PlacePanels({under}, SCREEN, CORNERS, 0)[0];
    ASSERT_TRUE(beside);
    EXPECT_NEAR(under.panel.x + beside->x, 128, 1e-3f);
    EXPECT_FALSE(RoomEditorWallCanvas::PlacePanels({panel(-900, -950, -360)}, SCREEN, CORNERS, 0)[0]);
    // One whose wall shows beside the column or the arrows only within the gap kept from them comes up to them but
    // for a line, so that it still stands over its wall, and not as far as the gap beside it.
    for (const auto& [within, x] : std::vector<std::pair<WallPanelOnScreen, float>>{
             {panel(-600, -650, 122), 117}, {panel(1200, 1158, 1340), 1163 - 540}}) {
        const Option<Vector2> move = RoomEditorWallCanvas::PlacePanels({within}, SCREEN, CORNERS, 0)[0];
        ASSERT_TRUE(move);
        const Rect shown = placing::moved(within, *move);
        EXPECT_NEAR(shown.xMin(), x, 1e-3f);
        EXPECT_GT(std::min(shown.xMax(), within.wallRight) - std::max(shown.xMin(), within.wallLeft), 0);
        for (const Rect& corner : CORNERS) {
            EXPECT_FALSE(shown.overlaps(corner)) << "it lies on " << corner.ToString();
        }
    }
}

TEST(WallPanelsOnScreen, PanelsStandApartAndThoseNearestTheFocusComeFirstWhereNotAllFit) {
    using namespace placing;
    // On a wide screen two neighbours' panels are pushed apart, each still over its wall.
    const Vector2 wide(1680, 720);
    const std::vector<Rect> wideCorners{{20, 588, 96, 96}, {1564, 588, 96, 96}, {1632, 12, 420, 696}};
    const std::vector<WallPanelOnScreen> pair{panel(300, 0, 700), panel(750, 700, 1300)};
    const std::vector<Option<Vector2>> apart = RoomEditorWallCanvas::PlacePanels(pair, wide, wideCorners, 300);
    ASSERT_TRUE(apart[0] && apart[1]);
    const Rect left = moved(pair[0], *apart[0]);
    const Rect right = moved(pair[1], *apart[1]);
    EXPECT_NEAR(left.xMin(), 300, 1e-3f);
    EXPECT_NEAR(right.xMin(), 300 + 540 + 12, 1e-3f);
    EXPECT_FALSE(left.overlaps(right));

    // On 1280 pixels only one of them fits: the one whose wall is nearest the focus, with the other hidden, so that
    // every wall's panel shows somewhere along the floor. A thin wall between them comes first where the focus is on
    // it.
    const std::vector<WallPanelOnScreen> three{panel(100, 0, 600), panel(335, 600, 610), panel(640, 610, 1210)};
    for (const auto& [focus, shown] : std::vector<std::pair<float, std::size_t>>{{100, 0}, {605, 1}, {1100, 2}}) {
        const std::vector<Option<Vector2>> moves = RoomEditorWallCanvas::PlacePanels(three, SCREEN, CORNERS, focus);
        for (std::size_t i = 0; i < three.size(); ++i) {
            EXPECT_EQ(moves[i].isSome(), i == shown) << "panel " << i << " with the focus at " << focus;
        }
    }

    // A wall widened away from the focus on a screen with room for one panel: the thin wall beside it, whose middle
    // now lies nearer the focus, takes the place until the widened wall's panel comes first, as it does once a
    // finger has dragged its width, with the view still where it was.
    const std::vector<WallPanelOnScreen> widened{panel(100, 276, 301), panel(300, 387, 662)};
    for (const bool dragged : {false, true}) {
        std::vector<WallPanelOnScreen> these = widened;
        these[1].comesFirst = dragged;
        const std::vector<Option<Vector2>> moves = RoomEditorWallCanvas::PlacePanels(these, SCREEN, CORNERS, 354);
        EXPECT_EQ(moves[0].isSome(), !dragged) << "the thin wall's panel, with the wider one dragged: " << dragged;
        ASSERT_EQ(moves[1].isSome(), dragged) << "the wider wall's panel, with it dragged: " << dragged;
        if (dragged) {
            const Rect shown = moved(these[1], *moves[1]);
            EXPECT_GT(std::min(shown.xMax(), 662.f) - std::max(shown.xMin(), 387.f), 0) << "over its wall";
        }
    }

    // A bar along the top of the screen's middle, as Home's gift bar is, is passed below.
    const std::vector<Rect> withBar{{500, 598, 272, 96}};
    const Option<Vector2> below =
        RoomEditorWallCanvas::PlacePanels({panel(370, 320, 910, 100)}, SCREEN, withBar, 640)[0];
    ASSERT_TRUE(below);
    EXPECT_NEAR(100 + below->y + 524, 598 - 12, 1e-3f);
}

/// The record kinds are known only once the game's types are registered, which the location's set-up does.
class WallRecords : public LocationTest {};

// A size that no wall can have, or that is no number, is lost alone, with a warning that says so, and the wall keeps
// its own; the rest of the record is read.
TEST_F(WallRecords, AWidthOrHeightThatNoWallCanHaveIsLostAloneWithAClearWarning) {
    for (const std::string_view broken :
         {R"({"t": 30, "w": -1, "e": false})", R"({"t": 30, "w": 1e30, "e": false})",
          R"({"t": 30, "w": "NaN", "e": false})", R"({"t": 30, "h": -0.5, "e": false})"}) {
        const auto wall = std::dynamic_pointer_cast<const RoomEditorWallSaveData>(
            SerializedInteractableConverter::ReadJson(Json::parse(broken)));
        ASSERT_TRUE(wall) << broken;
        EXPECT_TRUE(!wall->width || !wall->height) << broken;
        EXPECT_FALSE(wall->enabled) << broken;
    }
    for (const std::string_view broken :
         {R"({"t": 31, "l": 1, "r": "NaN", "m": true})", R"({"t": 31, "l": 1e30, "r": 1, "m": true})"}) {
        const auto side = std::dynamic_pointer_cast<const RoomEditorWallSideSaveData>(
            SerializedInteractableConverter::ReadJson(Json::parse(broken)));
        ASSERT_TRUE(side) << broken;
        EXPECT_TRUE(!side->left || !side->right) << broken;
        EXPECT_TRUE(side->mainWallIsLeft) << broken;
    }
    EXPECT_EQ(log.take("cannot be"), 6);
}

} // namespace
} // namespace dv::game
