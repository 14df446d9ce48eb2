/*
 * Builds UI objects from inline JSON on a 200 by 200 canvas and checks where they land and what
 * they do. The fixture's place() parents each object to the canvas and hands back its UiRect,
 * which the tests then measure, clone or tap. Here one unit is one pixel and y grows upwards.
 */
#include "engine/ui/button.h"
#include "support/engine/inline_content.h"
#include "support/engine/ui_test.h"

namespace dv::engine {
namespace {

using test::IsRect;
using test::worldRect;

class UiAuthoringTest : public test::UiTest {
protected:
    UiRect& place(const std::string& json) {
        return test::makeObject(json, {.parent = &canvas->sceneObject()}).requireComponent<UiRect>();
    }
};

TEST_F(UiAuthoringTest, AnAnchorPresetAlsoChoosesThePivot) {
    // Only the first entry names std::pair; the braced ones take their type from it. TopRight
    // moves the pivot to that corner, so the left edge is 200 - 10 - 50 = 140, while an explicit
    // pivot of 0.5 centres a 20 wide rectangle on 190.
    for (const auto& [fields, area] : {
             std::pair(R"("size": [40, 20])", Rect{80, 90, 40, 20}),
             {R"("anchor": "TopRight", "position": [-10, -10], "size": 50)", Rect{140, 140, 50, 50}},
             {R"("anchor": "TopRight", "pivot": 0.5, "position": [-10, -10], "size": 20)", Rect{180, 180, 20, 20}},
             {R"("anchor": "Fill", "size": -20)", Rect{10, 10, 180, 180}},
             {R"("anchor": "BottomEdge", "size": [0, 30])", Rect{0, 0, 200, 30}},
             {R"("anchor": [0.5, 0, 1, 0.25])", Rect{100, 0, 100, 50}},
         }) {
        EXPECT_EQ(worldRect(place(format(R"({{"UiRect": {{{}}}}})", fields))), area) << fields;
    }
    // An unknown preset is logged along with valid names, and the object still gets its UiRect.
    place(R"({"UiRect": {"anchor": "Middle"}})");
    EXPECT_EQ(log.take("TopLeft, Top, TopRight"), 1);
}

TEST_F(UiAuthoringTest, APictureWithoutASizeTakesItsOwn) {
    EXPECT_THAT(worldRect(place(R"({"UiRect": {"anchor": "BottomLeft"}, "UiImage": "ui/button_round"})")),
                IsRect(0, 0, 96, 96));
}

TEST_F(UiAuthoringTest, ACloneKeepsItsAnchoredPositionUnderAnotherParent) {
    const UiRect& original = place(R"({"UiRect": {"anchor": "TopRight", "position": [-10, -10], "size": 20}})");
    const UiRect& box = addRect(*canvas, "Box", {0, 0, 50, 50});
    SceneObject& clone = instantiate(original.sceneObject(), {.parent = &box.sceneObject()});
    // The offset counts from the box's top right corner: 50 - 10 - 20 = 20.
    EXPECT_THAT(worldRect(UiRect::of(clone)), IsRect(20, 20, 20, 20));
}

TEST_F(UiAuthoringTest, AButtonCallsItsAuthoredMethods) {
    // An onClick entry holds the target's name, the method and its argument.
    const UiRect& button = place(R"({"name": "Button", "UiRect": {"size": 80}, "TouchArea": {},
                                     "Button": {"onClick": [["Lamp", "SetActive", false]]}, "children": {"Lamp": {}}})");
    player.tap("Button");
    EXPECT_FALSE(button.sceneObject().child(0).isActiveSelf());
}

} // namespace
} // namespace dv::engine
