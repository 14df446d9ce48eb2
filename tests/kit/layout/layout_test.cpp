/*
 * Builds small UI trees from JSON, drives them with simulated fingers or frame steps, and compares
 * the resulting positions and sizes with numbers worked out by hand. The scrolling tests cover how
 * nested views share a drag and how a view is held between limits. The others cover grids, fitters
 * and components that copy a size or an edge from another object. Layout results are read after a
 * step, because the components apply their work during the frame and not at the moment they are
 * created.
 */
#include "engine/collision/box_collider.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "kit/layout/aspect_ratio_fitter.h"
#include "kit/layout/scroll_views.h"
#include "kit/layout/size_unifier.h"
#include "support/kit/kit_test.h"

namespace dv::kit {
namespace {

using test::partOf;
using test::worldRect;
using testing::ElementsAre;

using Layout = test::KitUiTest;

// A list that scrolls vertically sits inside a page that scrolls horizontally, and the first move
// decides which of them gets the whole drag. An exact diagonal such as (-20, 20) goes to the list.
// Contents of 900 in a view of 200 leave room to scroll, and with inertia off the final offsets
// are exact.
TEST_F(Layout, ADragGoesToThePageOrTheListByItsFirstDirection) {
    for (const auto& [first, movesPage] : {std::pair(Vector2(-30, 9), true), {{-9, 30}, false}, {{-20, 20}, false}}) {
        SceneObject& page = makeOnCanvas(R"({
            "UiRect": {"size": 200}, "ScrollView": {"content": "Pages", "vertical": false, "inertia": false},
            "children": {"Pages": {"UiRect": {"size": [900, 200]}, "children": {"List": {
                "UiRect": {"size": 200}, "TouchArea": {},
                "ScrollRectExtension": {"content": "Rows", "horizontal": false, "inertia": false},
                "children": {"Rows": {"UiRect": {"size": [200, 900]}}}}}}}})");
        const Vector2 start(120, 50);
        player.down(0, start);
        player.move(0, start + first);
        // Moves both ways at once, so the view that lost the drag would show it. The first move
        // just settles the direction and isn't added to the offset: the page ends at -40, not at
        // -70.
        player.move(0, start + first + Vector2(-40, 40));
        player.up(0);
        EXPECT_EQ(partOf<UiRect>(page, "Pages").anchoredPosition().x, movesPage ? -40 : 0);
        EXPECT_EQ(partOf<UiRect>(page, "Pages/List/Rows").anchoredPosition().y, movesPage ? 0 : 40);
        page.destroyNow();
    }
}

// Two drags overlap on the same list, one for the page and one for the rows. The choice has to be
// stored per finger, since a single shared choice would send the later moves of one finger to the
// wrong view.
TEST_F(Layout, EachFingerOnTheListKeepsItsOwnWay) {
    SceneObject& page = makeOnCanvas(R"({
        "UiRect": {"size": 200}, "ScrollView": {"content": "Pages", "vertical": false, "inertia": false},
        "children": {"Pages": {"UiRect": {"size": [900, 200]}, "children": {"List": {
            "UiRect": {"size": 200}, "TouchArea": {},
            "ScrollRectExtension": {"content": "Rows", "horizontal": false, "inertia": false},
            "children": {"Rows": {"UiRect": {"size": [200, 900]}}}}}}}})");
    const Vector2 sideways(120, 50);
    const Vector2 upwards(60, 60);
    player.down(0, sideways);
    player.move(0, sideways + Vector2(-30, 9));
    player.down(1, upwards);
    player.move(1, upwards + Vector2(9, 30));
    // Finger 0 goes from -30 to -70 and finger 1 from 30 to 70. The first move of each is spent on
    // choosing a direction, which leaves -40 for the page and 40 for the rows.
    player.move(0, sideways + Vector2(-70, 9));
    player.move(1, upwards + Vector2(9, 70));
    player.up(0);
    player.up(1);
    EXPECT_EQ(partOf<UiRect>(page, "Pages").anchoredPosition().x, -40);
    EXPECT_EQ(partOf<UiRect>(page, "Pages/List/Rows").anchoredPosition().y, 40);
}

TEST_F(Layout, ACentredGridCentresItsLastRowFromEitherSide) {
    const auto lefts = [&](std::string_view corner) {
        SceneObject& grid = makeOnCanvas(format(R"({{"UiRect": {{"anchor": "BottomLeft", "size": 500}},
            "GridLayoutCentered": {{"cellSize": 100, "spacing": 10, "constraint": "Columns", "count": 4,
                                    "alignment": "Center", "startCorner": "{}"}}}})",
                                                corner));
        for (int cell = 0; cell < 6; ++cell) {
            UiRect::of(grid.createChild("Cell"));
        }
        step();
        std::vector<float> found;
        for (SceneObject* cell : grid.children()) {
            found.push_back(worldRect(UiRect::of(*cell)).x);
        }
        return found;
    };
    // A full row takes 4 * 100 + 3 * 10 = 430 of 500, so it starts at 35. The last row has two
    // cells, 210 wide, and starts at 145. Starting from the right mirrors the order within each
    // row but keeps the same places.
    EXPECT_THAT(lefts("TopLeft"), ElementsAre(35, 145, 255, 365, 145, 255));
    EXPECT_THAT(lefts("TopRight"), ElementsAre(365, 255, 145, 35, 255, 145));
}

TEST_F(Layout, ACentredGridFilledByColumnsCentresItsLastColumnFromTopOrBottom) {
    const auto corners = [&](std::string_view corner) {
        SceneObject& grid = makeOnCanvas(format(R"({{"UiRect": {{"anchor": "BottomLeft", "size": 500}},
            "GridLayoutCentered": {{"cellSize": 100, "spacing": 10, "constraint": "Rows", "count": 3, "flow": "Columns",
                                    "alignment": "Center", "startCorner": "{}"}}}})",
                                                corner));
        for (int cell = 0; cell < 4; ++cell) {
            UiRect::of(grid.createChild("Cell"));
        }
        step();
        std::vector<Vector2> found;
        for (SceneObject* cell : grid.children()) {
            const Rect rect = worldRect(UiRect::of(*cell));
            found.emplace_back(rect.x, rect.y);
        }
        grid.destroyNow();
        return found;
    };
    // Three rows take 320 of 500, so y runs over 90, 200 and 310, and two columns take 210, so x
    // is 145 and 255. The fourth cell is alone in its column and sits in the middle, at (500 -
    // 100) / 2 = 200, whichever end the filling starts from.
    EXPECT_THAT(corners("TopLeft"),
                ElementsAre(Vector2(145, 310), Vector2(145, 200), Vector2(145, 90), Vector2(255, 200)));
    EXPECT_THAT(corners("BottomLeft"),
                ElementsAre(Vector2(145, 90), Vector2(145, 200), Vector2(145, 310), Vector2(255, 200)));
}

// The two limits lie equally far from their ends, as 0.2286 and 0.7714 add up to 1. A street of
// 3000 in a view of 1000 has 2000 units of travel, so about 457 of them are cut off on either
// side.
TEST_F(Layout, AClampedViewStaysBetweenItsEdgesOrStopsScrolling) {
    const auto make = [&](int width) -> ScrollView& {
        return partOf<ScrollView>(makeOnCanvas(format(R"({{"UiRect": {{"size": 1000}},
            "ScrollRectWithCustomClamping": {{"content": "Street"}},
            "children": {{"Street": {{"UiRect": {{"size": [{}, 1000]}}}}}}}})",
                                                      width)));
    };
    ScrollView& wide = make(3000);
    const ScrollView& narrow = make(800);
    step();
    EXPECT_NEAR(wide.normalizedPosition().x, 0.2286f, 1e-4);
    // Asks for the far end, which the next step pulls back to the upper limit.
    wide.setNormalizedPosition(AXIS_X, 1);
    step();
    EXPECT_NEAR(wide.normalizedPosition().x, 0.7714f, 1e-4);
    // A street of 800 is narrower than its view and has nothing to scroll, so the component
    // switches itself off.
    EXPECT_FALSE(narrow.isEnabled());
}

TEST_F(Layout, AFitterKeepsThePicturesProportions) {
    SceneObject& frame = makeOnCanvas(R"({"UiRect": {"size": 100}, "children": {"Photo": {
        "UiRect": {"size": 30}, "UiImage": {}, "AspectRatioFitterForImage": {}}}})");
    partOf<UiImage>(frame, "Photo").setSprite(whitePicture(20, 10));
    // The picture is twice as wide as it is high. A width of 30 gives a height of 15, fitting
    // inside the 100 square gives 100 by 50, and covering it gives 200 by 100. WidthControlsHeight
    // must come first, because it reads the width of 30 that the other two modes overwrite.
    for (const auto& [mode, size] : {std::pair(AspectMode::WidthControlsHeight, Vector2(30, 15)),
                                     {AspectMode::FitInParent, {100, 50}},
                                     {AspectMode::EnvelopeParent, {200, 100}}}) {
        partOf<AspectRatioFitter>(frame, "Photo").setAspectMode(mode);
        step(2);
        EXPECT_EQ(partOf<UiRect>(frame, "Photo").size(), size);
    }
}

TEST_F(Layout, SizesAndEdgesFollowOtherObjects) {
    SceneObject& root = makeOnCanvas(R"({"UiRect": {"anchor": "Fill"}, "children": {
        "Wrapper": {"UiRect": {}, "LayoutSizePassthrough": {}, "SizeFitter": ["Preferred", "Preferred"], "children": {
            "Plain": {"UiRect": {}}, "Sized": {"LayoutElement": {"preferred": [60, 20]}}}},
        "Text": {"Label": "Far too long for its place", "LayoutElement": {}, "MaxWidthLayoutElement": [".", ".", 50],
                 "SizeFitter": {"width": "Preferred"}},
        "Post": {"UiRect": {"anchor": "BottomLeft", "size": 40}},
        "Sign": {"UiRect": {"size": 10}, "UIAlignEdge": ["Post", "Left", "Right"]},
        "Logo": {"UIAspectRatioScaler": {"minAspect": 0.5, "maxAspect": 1.5, "maxScale": 3}}}})");
    step(2);
    // The wrapper has no size of its own and takes 60 by 20 from the child that has a preferred
    // size. The plain child beside it adds nothing.
    EXPECT_EQ(partOf<UiRect>(root, "Wrapper").size(), Vector2(60, 20));
    EXPECT_EQ(partOf<UiRect>(root, "Wrapper/Sized").size(), Vector2(60, 20));
    // The label would prefer more room, but the third value of MaxWidthLayoutElement caps the
    // width that the fitter gets to see.
    EXPECT_EQ(partOf<UiRect>(root, "Text").width(), 50);
    // The left edge of Sign is laid on the right edge of Post, which starts at 0 and is 40 wide.
    EXPECT_EQ(worldRect(partOf<UiRect>(root, "Sign")).x, 40);
    // The scale stays below the maxScale of 3, so it is graded within the aspect range and not
    // simply set to the maximum.
    EXPECT_EQ(partOf<Transform>(root, "Logo").localScale().x, 2);
}

// Shelf and Dust name each other, so passing the size along must not go round in circles. Dust's
// unifier is disabled and reaches its targets just through the link from Shelf.
TEST_F(Layout, UnifiersThatListEachOtherApplyOnceAndLeave) {
    SceneObject& root = test::makeObject(R"({"children": {
        "Shelf": {"UiRect": {"size": [2, 1.25], "pivot": 0}, "BoxCollider": {},
                  "RectTransformSizeUnifier": {"linkedUnifiers": "Dust", "boxColliders": "."}},
        "Dust": {"UiRect": {}, "SpriteRenderer": {}, "ParticleSystem": {},
                 "RectTransformSizeUnifier": {"enabled": false, "linkedUnifiers": "Shelf", "particleSystemMaxCounts": ["."]}}}})");
    // Only the enabled unifier is on the static list. It takes itself off once it has applied its
    // size, which the last check confirms.
    EXPECT_EQ(RectTransformSizeUnifier::allStatic().value().size(), 1u);
    step(2);
    // With the pivot at 0 the rect extends from its corner, so the collider's centre is half the
    // size: (1, 0.625).
    EXPECT_EQ(partOf<BoxCollider>(root, "Shelf").offset(), Vector2(1, 0.625f));
    EXPECT_EQ(partOf<SpriteRenderer>(root, "Dust").size(), Vector2(2, 1.25f));
    // The area is 2 * 1.25 = 2.5, and the count ends at the next whole number, 3.
    EXPECT_EQ(partOf<ParticleSystem>(root, "Dust").emission().maxCount, 3);
    EXPECT_TRUE(RectTransformSizeUnifier::allStatic().value().empty());
}

} // namespace
} // namespace dv::kit
