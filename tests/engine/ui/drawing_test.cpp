/*
 * Renders small UI trees and checks the resulting pixels. Each test puts panels, images or labels
 * on the shared canvas, calls capture() and compares single pixels or the bounding area of
 * everything inked. Pixel coordinates match canvas units, with the origin at the bottom left, and
 * whatever nothing covers stays black. Several tests change one component and capture again, so
 * they also show that a change reaches the next picture.
 */
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_image.h"
#include "support/engine/ui_test.h"

namespace dv::engine {
namespace {

using test::Looks;
using UiDrawingTest = test::UiTest;

constexpr Color RED{1, 0, 0};
constexpr Color GREEN{0, 1, 0};
constexpr Color BLUE{0, 0, 1};
constexpr Color BLACK = Color::black();

UiImage& imageOf(const UiRect& rect) {
    return rect.sceneObject().requireComponent<UiImage>();
}

TEST_F(UiDrawingTest, PaintsInTreeOrderWithGroupsFadingAndInnerCanvasesSorting) {
    // Lifted comes first in the tree, so Parent would cover it but for its own canvas with sorting
    // order 1.
    UiRect& lifted = addPanel(*canvas, "Lifted", {0, 0, 20, 20}, BLUE);
    lifted.sceneObject().addComponent<Canvas>().setSortingOrder(1);
    UiRect& parent = addPanel(*canvas, "Parent", {0, 0, 100, 100}, RED);
    // Child's position counts from Parent, so it spans x 50 to 150. At half alpha it mixes with
    // red up to x = 100 and with black beyond.
    addPanel(parent, "Child", {50, 0, 100, 100}, GREEN).sceneObject().addComponent<CanvasGroup>().setAlpha(0.5f);
    // Drawn, this panel would cover the whole picture and fail each check below.
    addPanel(*canvas, "Hidden", {0, 0, 200, 200}).sceneObject().addComponent<Canvas>().setEnabled(false);

    const Image picture = capture();
    EXPECT_THAT(picture.at(10, 10), Looks(BLUE));
    EXPECT_THAT(picture.at(30, 50), Looks(RED));
    EXPECT_THAT(picture.at(70, 50), Looks({0.5f, 0.5f, 0}));
    EXPECT_THAT(picture.at(120, 50), Looks({0, 0.5f, 0}));
}

TEST_F(UiDrawingTest, AWorldCanvasIsSortedAmongSprites) {
    canvas->setMode(CanvasMode::World);
    canvas->transform().setPosition({1, 1, 0});
    // At 0.01 the 200 wide canvas is 2 world units wide, and centred on (1, 1) it fills the view
    // at 100 pixels a unit.
    canvas->transform().setLocalScale(Vector3(0.01f));
    addPanel(*canvas, "Panel", {0, 0, 200, 200}, GREEN);
    // The red picture lies slightly nearer than the canvas and the blue one slightly behind it, so
    // red shows over the panel and blue is hidden.
    show(whitePicture(40, 40), {0.5f, 1, -0.001f}, RED);
    show(whitePicture(40, 40), {1.5f, 1, 0.001f}, BLUE);

    const Image picture = capture();
    EXPECT_THAT(picture.at(50, 100), Looks(RED));
    EXPECT_THAT(picture.at(150, 100), Looks(GREEN));
}

TEST_F(UiDrawingTest, MasksCutByRectangleAndByPictureAndNest) {
    // Window has no graphic, so its mask cuts by the plain rectangle; Round's mask cuts by the
    // circle in its picture.
    UiRect& window = addRect(*canvas, "Window", {0, 0, 100, 200});
    window.sceneObject().addComponent<Mask>();
    UiRect& round = addPanel(window, "Round", {0, 0, 200, 200});
    imageOf(round).setSprite(
        picture(R"(width="200" height="200")", R"(<circle cx="100" cy="100" r="100" fill="#fff"/>)"));
    round.sceneObject().addComponent<Mask>().setShowsGraphic(false);
    addPanel(round, "Inside", {0, 0, 200, 100}, RED);
    addPanel(*canvas, "After", {180, 0, 20, 20}, GREEN);

    const Image shown = capture();
    // The point lies inside the window, the circle and the red panel. Each of the next three fails
    // one condition: x = 120 is outside the window, (10, 10) is about 127 from the circle's
    // centre, and y = 120 is above the red panel, where Round itself must stay unseen.
    EXPECT_THAT(shown.at(80, 80), Looks(RED));
    EXPECT_THAT(shown.at(120, 80), Looks(BLACK));
    EXPECT_THAT(shown.at(10, 10), Looks(BLACK));
    EXPECT_THAT(shown.at(80, 120), Looks(BLACK));
    // After lies outside both masks and still shows, so masking ends with the masked subtree.
    EXPECT_THAT(shown.at(190, 10), Looks(GREEN));
}

TEST_F(UiDrawingTest, APictureWithABorderIsSlicedUnlessToldOtherwise) {
    UiImage& image = imageOf(addPanel(*canvas, "Frame", {0, 0, 200, 200}));
    image.setSprite(picture(
        R"(width="40" height="40" data-slice="15 15 15 15")",
        R"(<rect width="40" height="40" fill="#f00"/><rect x="10" y="10" width="20" height="20" fill="#0f0"/>)"));
    // Sliced, the 15 wide border keeps its size, so x = 20 falls in the stretched middle, which is
    // green. Stretched as a whole, x = 20 maps to 20 / 200 * 40 = 4 in the picture, inside the red
    // edge.
    EXPECT_THAT(capture().at(20, 100), Looks(GREEN));
    image.setMode(ImageMode::Simple);
    EXPECT_THAT(capture().at(20, 100), Looks(RED));
}

TEST_F(UiDrawingTest, AFilledImageShowsItsShare) {
    UiImage& image = imageOf(addPanel(*canvas, "Bar", {0, 0, 200, 200}));
    image.setMode(ImageMode::Filled);
    image.setFillAmount(0.25f);
    // A quarter of 200 is a strip of 50, and Down starts at the top edge. The round fills start at
    // twelve o'clock, so a quarter covers exactly the top right or the top left quadrant.
    for (const auto& [direction, area] : {std::pair(FillDirection::Right, Rect{0, 0, 50, 200}),
                                          {FillDirection::Down, Rect{0, 150, 200, 50}},
                                          {FillDirection::Clockwise, Rect{100, 100, 100, 100}},
                                          {FillDirection::Anticlockwise, Rect{0, 100, 100, 100}}}) {
        image.setFillDirection(direction);
        EXPECT_EQ(test::inkedArea(capture()), area);
    }
}

TEST_F(UiDrawingTest, ALabelFollowsItsTextAndFindsItsLinks) {
    auto& label = addRect(*canvas, "Label", {0, 100, 200, 100}).sceneObject().addComponent<Label>();
    label.setColor(Color::white());
    label.setText("Да");
    const Rect shortInk = test::inkedArea(capture());
    EXPECT_NEAR(shortInk.center().x, 100, 3);
    EXPECT_NEAR(shortInk.center().y, 150, 10);

    label.setText(R"(Read <link="terms">this</link>)");
    const Rect ink = test::inkedArea(capture());
    // The link tags take up no width: only the visible words count.
    EXPECT_NEAR(ink.width, label.preferredWidth(), 6);
    // The right end of the ink lies on the linked word and the left end on the plain one.
    EXPECT_EQ(label.linkAt({ink.xMax() - 10, 150}, nullptr), Some(std::string("terms")));
    EXPECT_EQ(label.linkAt({ink.xMin() + 10, 150}, nullptr), None);
}

} // namespace
} // namespace dv::engine
