/*
 * Builds small interface trees on top of the picture fixture: canvases that can be touched, and
 * children placed by plain rectangles. The free functions turn a laid-out element back into a
 * rectangle and compare it with the expected numbers.
 */
#include "support/engine/ui_test.h"

#include "engine/ui/ray_caster.h"
#include "engine/ui/ui_image.h"

namespace dv::test {

using namespace engine;

void UiTest::SetUp() {
    PictureTest::SetUp();
    eventSystem = spawn<EventSystem>();
    canvas = addCanvas("Canvas");
}

Canvas& UiTest::addCanvas(std::string name) {
    SceneObject& object = SceneObject::create(std::move(name));
    auto& added = object.addComponent<Canvas>();
    // Equal to the screen size that PictureTest configures, which keeps one unit at one pixel.
    added.setReferenceSize({200, 200});
    object.addComponent<RayCaster>();
    return added;
}

UiRect& UiTest::addRect(const Component& parent, std::string name, const Rect& area) {
    UiRect& rect = UiRect::of(parent.sceneObject().createChild(std::move(name)));
    rect.setAnchors(Anchors::at({0, 0}));
    rect.setSize(area.size());
    // The position is that of the centre, measured from the anchor in the parent's corner: an area
    // at (10, 20) of size 40 by 60 is placed at (30, 50).
    rect.setAnchoredPosition(area.center());
    return rect;
}

UiRect& UiTest::addPanel(const Component& parent, std::string name, const Rect& area, const Color& color) {
    UiRect& rect = addRect(parent, std::move(name), area);
    rect.sceneObject().addComponent<UiImage>().setColor(color);
    return rect;
}

Rect worldRect(const UiRect& rect) {
    const std::array<Vector3, 4> corners = rect.worldCorners();
    return Rect::fromMinMax(Vector2(corners[0]), Vector2(corners[2]));
}

testing::Matcher<Rect> IsRect(float x, float y, float width, float height) {
    const auto near = [](float value) { return testing::FloatNear(value, 0.01f); };
    // Taken apart into a tuple so that each number gets its own tolerance.
    return testing::ResultOf([](const Rect& rect) { return std::tuple(rect.x, rect.y, rect.width, rect.height); },
                             testing::FieldsAre(near(x), near(y), near(width), near(height)));
}

} // namespace dv::test
