/*
 * Checks the arithmetic that ties a UiRect to its parent, its transform and the canvas. A
 * rectangle is set through anchors, offsets, size and anchored position, and the tests then change
 * the parent, the screen or the camera and read the result. Most results are read without a step,
 * so they must be right immediately after the change. Rectangles from addRect are anchored to the
 * parent's bottom left corner with the pivot in their middle, which explains many of the numbers.
 */
#include "engine/ui/ui_rect.h"

#include "support/engine/ui_test.h"

namespace dv::engine {
namespace {

using test::IsRect;
using test::worldRect;
using UiRectTest = test::UiTest;

struct SizeCounter : Component, SizeListener {
    void onSizeChanged() override { ++count; }
    int count = 0;
};

TEST_F(UiRectTest, FollowsItsParentAtOnceEvenWhileInactive) {
    UiRect& parent = addRect(*canvas, "Parent", {0, 0, 100, 100});
    UiRect& filling = addRect(parent, "Filling", {});
    filling.setAnchors(Anchors::fill());
    filling.setOffsetMin({10, 20});
    filling.setOffsetMax({-30, -40});
    UiRect& corner = addRect(filling, "Corner", {0, 0, 10, 10});
    corner.setAnchors(Anchors::at({1, 1}));
    corner.setAnchoredPosition({-5, -5});
    // An inactive rectangle must keep up as well.
    corner.sceneObject().setActive(false);
    const auto& notices = filling.sceneObject().addComponent<SizeCounter>();
    EXPECT_THAT(worldRect(filling), IsRect(10, 20, 60, 40));

    // The parent grows about its pivot at (50, 50) and now spans x -50 to 150 and y -10 to 110.
    // Applying the offsets gives x = -50 + 10 = -40 and a width of 200 - 10 - 30 = 160.
    parent.setSize({200, 120});
    EXPECT_THAT(worldRect(filling), IsRect(-40, 10, 160, 60));
    EXPECT_THAT(worldRect(corner), IsRect(110, 60, 10, 10));
    parent.setAnchoredPosition({0, 0});
    // The resize counts once; moving the parent changes no size and sends no notice.
    EXPECT_EQ(notices.count, 1);
}

TEST_F(UiRectTest, AMoveThroughTheTransformSurvivesAResizeOfTheParent) {
    UiRect& parent = addRect(*canvas, "Parent", {0, 0, 100, 100});
    UiRect& child = addRect(parent, "Child", {0, 0, 10, 10});
    child.transform().setLocalPosition({-20, -30, 4});
    // The parent's bottom left corner is at (-50, -50) from its pivot, so the local x of -20 is
    // -20 + 50 = 30 from the anchor.
    EXPECT_EQ(child.anchoredPosition(), Vector2(30, 20));

    parent.setSize({200, 200});
    EXPECT_EQ(child.anchoredPosition(), Vector2(30, 20));
    // The corner moved out to -100, hence 30 - 100 = -70. The depth of 4 is left alone.
    EXPECT_EQ(child.transform().localPosition(), Vector3(-70, -80, 4));
}

TEST_F(UiRectTest, ReparentingKeepsThePlaceOrTheAnchoredPosition) {
    UiRect& first = addRect(*canvas, "First", {0, 0, 100, 100});
    UiRect& second = addRect(*canvas, "Second", {120, 120, 40, 40});
    UiRect& child = addRect(first, "Child", {5, 5, 10, 10});

    child.sceneObject().setParent(&second.sceneObject(), Keep::Local);
    // Keep::Local carries the offset of 5 over to the new parent: 120 + 5 = 125.
    EXPECT_THAT(worldRect(child), IsRect(125, 125, 10, 10));
    child.sceneObject().setParent(&first.sceneObject(), Keep::World);
    EXPECT_THAT(worldRect(child), IsRect(125, 125, 10, 10));
    // The anchored position is measured to the pivot in the middle, so 125 + 5 = 130.
    EXPECT_EQ(child.anchoredPosition(), Vector2(130, 130));
}

TEST_F(UiRectTest, ACanvasKeepsTheSideThatItFitsWhenTheScreenChanges) {
    screen().setSize({800, 400});
    // The canvas is laid out for 200 by 200. Keeping the height scales by 400 / 200 = 2 and leaves
    // 800 / 2 = 400 for the width; keeping the width scales by 4. Both takes the smaller scale, so
    // that the whole square fits.
    for (const auto& [fit, size] : {std::pair(CanvasFit::Height, Vector2(400, 200)),
                                    {CanvasFit::Width, Vector2(200, 100)},
                                    {CanvasFit::Both, Vector2(400, 200)}}) {
        canvas->setFit(fit);
        EXPECT_EQ(canvas->uiRect().size(), size);
        EXPECT_THAT(worldRect(canvas->uiRect()), IsRect(0, 0, 800, 400));
    }
    screen().setSize({100, 400});
    step();
    // Both is still set, and now the width is the tight side: the scale is 0.5 and the height
    // becomes 400 / 0.5 = 800.
    EXPECT_EQ(canvas->uiRect().size(), Vector2(200, 800));
}

TEST_F(UiRectTest, ACameraCanvasStaysInFrontOfItsCamera) {
    canvas->setMode(CanvasMode::Camera);
    canvas->setCamera(camera);
    UiRect& rect = addRect(*canvas, "Rect", {100, 100, 50, 50});
    camera->transform().setPosition({11, 1, -10});
    step();
    // The camera sees 2 units across 200 pixels, centred on x = 11, so pixel 100 lies at x = 11
    // and 50 pixels are 0.5 units.
    EXPECT_THAT(worldRect(rect), IsRect(11, 1, 0.5f, 0.5f));
    EXPECT_TRUE(rect.containsScreenPoint({140, 140}, canvas->eventCamera()));
    EXPECT_FALSE(rect.containsScreenPoint({160, 140}, canvas->eventCamera()));
}

} // namespace
} // namespace dv::engine
