/*
 * Plays finger input against the canvas and checks which objects hear which events, in which
 * order. Recorder components append a word for each event to one string shared through the
 * fixture, so the order across several objects shows as well. The player presses, moves and lifts
 * fingers; takeHeard() then returns the words and empties the string, so each check covers only
 * what came since the last one. Further tests ask RayCaster directly what lies under a point, or
 * watch the reactions of buttons and toggles.
 */
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/toggle.h"
#include "support/engine/ui_test.h"

namespace dv::engine {
namespace {

using testing::ElementsAre;

struct PressRecorder : Component, HoverHandler, PressHandler {
    // The string is held by reference and must outlive the component.
    explicit PressRecorder(std::string& heard) : heard(heard) {}
    void onPointerEnter(const PointerEvent&) override { heard += "enter "; }
    void onPointerExit(const PointerEvent&) override { heard += "exit "; }
    void onPointerDown(const PointerEvent&) override { heard += "down "; }
    void onPointerUp(const PointerEvent&) override { heard += "up "; }
    void onPointerClick(const PointerEvent&) override { heard += "click "; }
    std::string& heard;
};

struct DragRecorder : Component, DragHandler {
    explicit DragRecorder(std::string& heard) : heard(heard) {}
    void onDragPossible(const PointerEvent&) override { heard += "possible "; }
    // pressedObject is the object whose graphic was touched, which may be a descendant of the one
    // handling the drag.
    void onDragBegin(const PointerEvent& event) override { heard += format("begin({}) ", event.pressedObject->name()); }
    void onDrag(const PointerEvent& event) override { heard += format("drag({}) ", event.delta.x); }
    void onDragEnd(const PointerEvent&) override { heard += "end "; }
    std::string& heard;
};

class PointerTest : public test::UiTest {
protected:
    /// It is touched through a child's graphic.
    SceneObject& addRecordedButton(const Component& parent) {
        UiRect& button = addRect(parent, "Button", {0, 0, 50, 50});
        addPanel(button, "Icon", {0, 0, 50, 50});
        button.sceneObject().addComponent<PressRecorder>(heard);
        return button.sceneObject();
    }

    // Exchanging rather than copying leaves the string empty for the next check.
    std::string takeHeard() { return std::exchange(heard, {}); }

    static std::vector<std::string> namesOf(const std::vector<UiHit>& hits) {
        std::vector<std::string> names;
        for (const UiHit& hit : hits) {
            names.push_back(hit.graphic->sceneObject().name());
        }
        return names;
    }

    std::string heard;
};

TEST_F(PointerTest, OnlyAFingerThatLiftsWhereItPressedClicks) {
    addRecordedButton(*canvas);
    player.tap(Vector2(25, 25));
    EXPECT_EQ(takeHeard(), "enter down up click exit ");
    player.drag(Vector2(25, 25), Vector2(150, 25));
    // The exit comes before the up, because the finger has already left when it lifts, and so
    // there is no click.
    EXPECT_EQ(takeHeard(), "enter down exit up ");
    player.drag(Vector2(150, 25), Vector2(25, 25));
    // A finger that pressed elsewhere can enter the button but gives it no down, up or click.
    EXPECT_EQ(takeHeard(), "enter exit ");

    player.down(0, Vector2(25, 25));
    // Pausing ends the press with an up and an exit but no click, and resuming does not bring it
    // back while the finger is still down.
    player.pause();
    player.resume();
    EXPECT_EQ(takeHeard(), "enter down up exit ");
}

TEST_F(PointerTest, ADragOfAnAncestorTakesThePressAway) {
    UiRect& list = addRect(*canvas, "List", {0, 0, 200, 200});
    list.sceneObject().addComponent<DragRecorder>(heard);
    addRecordedButton(list);

    player.down(0, Vector2(10, 10));
    // One pixel is too little to begin a drag, so the button keeps its press.
    player.move(0, Vector2(11, 10));
    EXPECT_EQ(takeHeard(), "enter down possible ");
    player.move(0, Vector2(31, 10));
    player.wait(2);
    player.up(0);
    // When the drag begins, the button gets its up at once, and lifting the finger later gives no
    // click. The first delta is 31 - 11 = 20, counted from the previous position and not from the
    // press. Frames without movement add no drag event.
    EXPECT_EQ(takeHeard(), "begin(Icon) up drag(20) end exit ");
}

TEST_F(PointerTest, SwitchingTheEventSystemOffReleasesWithoutAClick) {
    addRecordedButton(*canvas);
    player.down(0, Vector2(25, 25));
    // Disabling sends the up and the exit straight away. The tap meanwhile goes unheard, and the
    // finger still held when the system returns does not count as a new press.
    eventSystem->setEnabled(false);
    player.tap(Vector2(25, 25));
    eventSystem->setEnabled(true);
    player.up(0);
    EXPECT_EQ(takeHeard(), "enter down up exit ");
}

TEST_F(PointerTest, AHandlerMayDestroyItsObjectOrThrow) {
    struct Vanishing : Component, PressHandler {
        void onPointerDown(const PointerEvent&) override {
            sceneObject().destroyNow();
            throw std::runtime_error("Gone.");
        }
    };
    // The object ends up with a recorder on either side of Vanishing. Both hear the enter, but
    // only the first hears the down: the object is gone before the second one's turn, and no up,
    // click or exit follows. The exception is logged and does not stop the test.
    SceneObject& button = addRecordedButton(*canvas);
    button.addComponent<Vanishing>();
    button.addComponent<PressRecorder>(heard);
    player.tap(Vector2(25, 25));
    EXPECT_EQ(takeHeard(), "enter enter down ");
    EXPECT_EQ(log.take("Gone."), 1);
}

TEST_F(PointerTest, HitsComeForemostFirstAndEachCasterHasItsOwn) {
    const Rect all{0, 0, 200, 200};
    Canvas& above = addCanvas("Above");
    above.setSortingOrder(1);
    addPanel(above, "Top", all);
    Canvas& world = addCanvas("World");
    world.setMode(CanvasMode::World);
    world.transform().setPosition({1, 1, 0});
    world.transform().setLocalScale(Vector3(0.01f));
    addPanel(world, "In the world", all);
    addPanel(addPanel(*canvas, "Parent", all), "Child", all);
    auto& inner = addPanel(*canvas, "Inner", all).sceneObject().addComponent<RayCaster>();
    addPanel(*canvas, "Last", all);

    const Vector2 point(50, 50);
    // Canvases on the screen come before the one in the world, and a higher sorting order comes
    // first. Within a canvas the order is the reverse of painting, so later siblings precede
    // earlier ones and children precede their parent.
    EXPECT_THAT(namesOf(RayCaster::castAll(point)),
                ElementsAre("Top", "Last", "Inner", "Child", "Parent", "In the world"));
    // Inner has a caster of its own, so the canvas's caster leaves it out.
    EXPECT_THAT(namesOf(canvas->sceneObject().component<RayCaster>()->cast(point)),
                ElementsAre("Last", "Child", "Parent"));
    EXPECT_THAT(namesOf(inner.cast(point)), ElementsAre("Inner"));
    canvas->setEnabled(false);
    // Disabling the canvas silences Inner's caster along with its own.
    EXPECT_THAT(namesOf(RayCaster::castAll(point)), ElementsAre("Top", "In the world"));
}

TEST_F(PointerTest, MasksGroupsAndHitTestsLetTouchesThrough) {
    struct LeftHalf : MeshGraphic {
        void buildMesh(GraphicMesh&) const override {}
        bool hitTest(Vector2 point, const Camera* camera) const override {
            // The base test comes first, so this can only narrow the touchable area, here to its
            // left half.
            return Graphic::hitTest(point, camera) && point.x < 50;
        }
    };
    UiRect& window = addRect(*canvas, "Window", {0, 0, 100, 100});
    window.sceneObject().addComponent<Mask>();
    auto& group = window.sceneObject().addComponent<CanvasGroup>();
    addRect(window, "Half", {0, 0, 200, 200}).sceneObject().addComponent<LeftHalf>();

    // The graphic is 200 wide and draws nothing, yet it can be hit. The next two points fail for
    // different reasons: x = 75 is in the untouchable half, and y = 150 is inside the graphic but
    // outside the mask.
    EXPECT_EQ(RayCaster::castAll({25, 25}).size(), 1u);
    EXPECT_TRUE(RayCaster::castAll({75, 25}).empty());
    EXPECT_TRUE(RayCaster::castAll({25, 150}).empty());
    group.setTakesTouches(false);
    EXPECT_TRUE(RayCaster::castAll({25, 25}).empty());
}

TEST_F(PointerTest, ControlsReactOnlyWhileInteractable) {
    auto& group = canvas->sceneObject().addComponent<CanvasGroup>();
    auto& button = addPanel(*canvas, "Button", {0, 0, 50, 50}).sceneObject().addComponent<Button>();
    auto& toggle = addPanel(*canvas, "Toggle", {100, 0, 50, 50}).sceneObject().addComponent<Toggle>();
    const DisposableTracker tracker;
    button.onClick().Subscribe(tracker, [&] { heard += "click "; });
    toggle.onChanged().Subscribe(tracker, [&](bool isOn) { heard += isOn ? "on " : "off "; });

    // Two fingers at once are two separate presses.
    player.down(0, "Button");
    player.tap("Toggle");
    player.wait(10);
    // After ten frames the held button has taken on its pressed tint.
    EXPECT_THAT(capture().at(25, 25), test::Looks({0.85f, 0.85f, 0.85f}));
    player.up(0);
    // The toggle comes first because the button clicks only when its finger lifts.
    EXPECT_EQ(takeHeard(), "on click ");

    button.setInteractable(false);
    player.tap("Button");
    player.tap("Toggle");
    group.setInteractable(false);
    player.tap("Toggle");
    // One word from three taps: the disabled button ignores its tap, the toggle switches off, and
    // the group then blocks the toggle.
    EXPECT_EQ(takeHeard(), "off ");
    tracker.Dispose();
}

} // namespace
} // namespace dv::engine
