// Pressing a catalogue button and pulling it out of the list, and where a click drops its object.

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "game/camera/camera_controller.h"
#include "game/dragging/draggable_interface.h"
#include "game/objects/interactable_object_holder.h"
#include "game/room_editor/item_drag.h"
#include "game/saving/spawning.h"
#include "game/sorting/sorting_event_handler.h"
#include "kit/buttons/ui_button.h"
#include "services/analytics/analytics_service.h"
#include "support/engine/inline_content.h"
#include "support/game/location_test.h"
#include "support/services/services_test.h"

#include <gtest/gtest.h>

namespace dv::game {
namespace {

using namespace RoomEditorItemDrag;
using Result = RoomEditorItemUI::DraggingUpdateResult;

// TestPress adds the sideways and the upright travel regardless of sign, and waits while the sum
// is 20 or less. Past that, the drag starts only if twice the sideways part is more than the
// upright part, and otherwise the press is forgotten. The last two rows reuse the travel that
// starts a drag, so only the flag can have changed their result.
TEST(ItemDragTest, APressBecomesADragOnlyPastTwentyPixelsAndMostlySideways) {
    struct Case {
        Vector2 travel;
        bool held;
        bool allowDragging;
        PressStep expected;
    };
    const Case cases[] = {
        {{13, 7}, true, true, PressStep::KeepWaiting}, // 20 in all: not yet
        {{14, 7}, true, true, PressStep::StartDrag},   // 21, and 28 > 7
        {{-14, -7}, true, true, PressStep::StartDrag}, // either way
        {{5, 30}, true, true, PressStep::Forget},      // the list scrolls
        {{10, 20}, true, true, PressStep::Forget},     // 2 × 10 is not more than 20
        {{14, 7}, false, true, PressStep::Forget},     // released
        {{14, 7}, true, false, PressStep::Forget},     // another entry is being dragged out
    };
    // A start away from the origin shows that travel is measured between the two points: 300 alone
    // would already be far past 20.
    const Vector2 start(300, 200);
    for (const Case& c : cases) {
        EXPECT_EQ(TestPress(start, start + c.travel, c.held, c.allowDragging), c.expected)
            << c.travel.x << ", " << c.travel.y;
    }
}

// PressState keeps the verdict between updates. Update returns false both while it waits and when
// it forgets, so isPressed is what tells the two apart.
TEST(ItemDragTest, APressThatGaveWayToScrollingStartsNoDragLaterInTheSamePress) {
    PressState press(std::make_shared<bool>(true));
    const Vector2 start(300, 200);
    press.Pressed(start);
    EXPECT_FALSE(press.Update(start + Vector2(13, 7), true));
    EXPECT_TRUE(press.isPressed());
    EXPECT_FALSE(press.Update(start + Vector2(5, 30), true));
    EXPECT_FALSE(press.isPressed());
    // By itself this travel would start a drag, since 60 + 30 is 90 and 120 is more than 30. It is
    // refused because the press was already forgotten, and only a new Pressed arms it again.
    EXPECT_FALSE(press.Update(start + Vector2(60, 30), true));

    press.Pressed(start);
    EXPECT_TRUE(press.Update(start + Vector2(14, 7), true));
    // Starting a drag also ends the press, so one press starts at most one drag.
    EXPECT_FALSE(press.isPressed());
}

// Both presses hold the same shared flag. BeginDrag clears it and ties its return to the drag's
// tracker, so whatever disposes that tracker lets the other entries start again.
TEST(ItemDragTest, WhileOneEntryIsDraggedOutNoOtherStartsAndAnyEndOfTheDragAllowsThemAgain) {
    const auto allow = std::make_shared<bool>(true);
    PressState first(allow);
    PressState second(allow);
    DisposableTracker buttonTracker;
    DisposableTracker drag;
    // The drag's tracker is made a child of the button's, which is how disposing the button's
    // set-up further down ends the drag as well.
    buttonTracker.Track(drag);
    first.BeginDrag(drag);
    EXPECT_FALSE(*allow);

    second.Pressed({0, 0});
    // Forty sideways would be enough, but the flag is down. The press is dropped rather than kept
    // waiting, which is why it has to be pressed anew once the flag is back.
    EXPECT_FALSE(second.Update({40, 0}, true));
    EXPECT_FALSE(second.isPressed());

    // The button's own set-up ends in the middle of the drag, as when a second finger picks another category.
    buttonTracker.Dispose();
    // The drag's own tracker was never disposed directly; the flag came back through its parent.
    EXPECT_TRUE(*allow);
    second.Pressed({0, 0});
    EXPECT_TRUE(second.Update({40, 0}, true));
}

// Corners of an upright rectangle one unit high, going round from the lower left by way of the
// upper left. The cases differ only in x, which decides whether the picture has left the list.
std::array<Vector3, 4> box(float left, float right) {
    return {Vector3(left, 0, 0), Vector3(left, 1, 0), Vector3(right, 1, 0), Vector3(right, 0, 0)};
}

TEST(ItemDragTest, TheObjectComesOutOnceThePicturesCentreReachesTheListsLeftEdge) {
    const auto viewport = box(2, 6);
    EXPECT_EQ(ViewportTest(true, viewport, box(2.5f, 4)), Result::StillDragging);
    // The picture's left side at 1 is already past the list's edge at 2, but its centre is at (1 +
    // 3.5) / 2 = 2.25, still inside.
    EXPECT_EQ(ViewportTest(true, viewport, box(1, 3.5f)), Result::StillDragging);
    EXPECT_EQ(ViewportTest(true, viewport, box(1, 3)), Result::MovedOutsideOfViewport); // exactly on the edge
    EXPECT_EQ(ViewportTest(true, viewport, box(-1, 2)), Result::MovedOutsideOfViewport);
    EXPECT_EQ(ViewportTest(false, viewport, box(2.5f, 4)), Result::ReleasedMouseButton);
    // The centre, at 0.5, is outside the list, yet the release is reported: letting go is decided
    // before the position.
    EXPECT_EQ(ViewportTest(false, viewport, box(-1, 2)), Result::ReleasedMouseButton);
}

// The height comes from the third argument, 6.6 - 1.5 = 5.1, and not from the camera's own y of 3.
// The four values of a must give four different whole steps, from one to four units left of the
// camera's x of 10; two that coincided would shrink the set.
TEST(ItemDragTest, AClickDropsItsObjectOneAndAHalfBelowTheTopAndTwoToFourLeftOfTheMiddle) {
    const Vector2 camera(10, 3);
    std::set<float> xs;
    for (const int a : {-2, -1, 0, 1}) {
        const Vector3 at = ClickSpawnPosition(camera, a, 6.6f);
        xs.insert(at.x);
        EXPECT_FLOAT_EQ(at.y, 5.1f);
        EXPECT_EQ(at.z, 0);
    }
    EXPECT_EQ(xs, (std::set<float>{6, 7, 8, 9}));
}

class ClickSpawnTest : public test::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        addTemplate("editor/stool", objectWith("test/toy", ""));
        open();
    }

    // Builds arguments whose spawn function really spawns the template and notes what happened in
    // the fixture's lists. The flag is a shared pointer, so a test can watch the same one that a
    // running drag changes.
    RoomEditorItemDrag::Args argsSpawning(const std::string& address) {
        RoomEditorItemDrag::Args args;
        args.commonArgs = CommonArgs(&commonArgs());
        args.category = RxValStatic(Option<SelectedCategory>());
        args.allowDraggingRef = std::make_shared<bool>(true);
        // The address is captured by value because the function outlives this call, while the
        // parameter is only a reference.
        args.spawnInitFunc = [this, address](Vector3 at,
                                             Option<int> pickUp) -> Either<std::string, Handle<IDraggable>> {
            // Noted before the spawn is tried, so a position is recorded even when nothing comes
            // of it.
            spawnedAt.push_back(at);
            const auto holder = Spawning::Spawn(at, {address}, commonArgs());
            if (!holder) {
                return Either<std::string, Handle<IDraggable>>::Left("no " + address);
            }
            const Handle<IDraggable> draggable = holder->interactableInit().GetProperty<IDraggable>();
            // With a finger given, the new object goes straight into that finger's hold; without
            // one it stays where it was spawned and falls.
            if (pickUp) {
                commonArgs().initParameters->pickUpObjectThroughCode(*draggable, *pickUp, false, false);
            }
            return Either<std::string, Handle<IDraggable>>::Right(draggable);
        };
        args.onSpawned.Subscribe(
            tracker, [this](const Handle<InteractableObjectBaseInit>& init) { spawnedEvents.push_back(init); });
        return args;
    }

    DisposableTracker tracker;
    std::vector<Vector3> spawnedAt;
    std::vector<Handle<InteractableObjectBaseInit>> spawnedEvents;

    void TearDown() override {
        // The subscription writes into this fixture's lists, so it ends before the location is
        // taken down.
        tracker.Dispose();
        LocationTest::TearDown();
    }
};

TEST_F(ClickSpawnTest, AClickDropsTheObjectLeftOfTheMiddleBelowTheTopAndTreatsItAsClicked) {
    const auto args = argsSpawning("editor/stool");
    // The count so far is subtracted at the end, so events that were reported earlier do not
    // matter.
    const std::size_t reported = test::analyticsEvents("RE_spawnClick").size();
    const Vector3 camera = commonArgs().cameraController().positionRx.value();
    const float top = commonArgs().cameraController().ViewportTopRightWorldSpacePosition().y;
    // The sideways place may differ from click to click, so several are made and each is checked
    // against the range instead of one exact x.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(RoomEditorItemDrag::SpawnByClick(args).isRight());
    }
    settle();
    ASSERT_EQ(spawnedAt.size(), 6u);
    for (const Vector3& at : spawnedAt) {
        EXPECT_GE(at.x, camera.x - 4);
        EXPECT_LE(at.x, camera.x - 1);
        // True only for a whole number of units from the camera. With the camera at 10, x = 7
        // gives -3 + 10 = 7, while 7.5 gives floor(-2.5) + 10 = 7 and fails.
        EXPECT_EQ(at.x, std::floor(at.x - camera.x) + camera.x);
        EXPECT_FLOAT_EQ(at.y, top - 1.5f);
    }
    // Each object that the click left in the room is reported, and it has landed.
    ASSERT_EQ(spawnedEvents.size(), 6u);
    for (const auto& init : spawnedEvents) {
        ASSERT_TRUE(init);
        EXPECT_LT(init->position2D().y, top - 1.5f);
    }
    EXPECT_EQ(test::analyticsEvents("RE_spawnClick").size() - reported, 6u);
}

TEST_F(ClickSpawnTest, AFailedClickSpawnIsLoggedAndReportsNothing) {
    const auto args = argsSpawning("editor/missing");
    // The Left of the spawn function comes back to the caller, and onSpawned stays silent.
    EXPECT_TRUE(RoomEditorItemDrag::SpawnByClick(args).isLeft());
    EXPECT_GE(log.take("editor/missing"), 1);
    log.takeErrors();
    EXPECT_TRUE(spawnedEvents.empty());
}

TEST_F(ClickSpawnTest, AnEntryPulledSidewaysOutOfItsListIsPickedUpUnderTheFingerAndReleasedInsideLeavesNothing) {
    // A list along the right of the screen with one button, as the catalogue sets up its entries. The picture that
    // follows the finger comes from the button's template; without one, the finger itself has to leave the list.
    struct Case {
        bool withPicture;
        // Where the finger stops, as a fraction of the screen's width: 0.3 is well out in the
        // room, 0.85 still within the list.
        float releaseAtX;
        bool left;
    };
    const float width = static_cast<float>(engine::screen().width());
    const float height = static_cast<float>(engine::screen().height());
    for (const Case& c : {Case{true, 0.3f, true}, Case{false, 0.3f, true}, Case{true, 0.85f, false}}) {
        SCOPED_TRACE(c.withPicture ? "with a picture" : "without a picture");
        SceneObject& canvas = test::makeObject(R"({"Canvas": {"sortingOrder": 50}, "RayCaster": {}, "children": {
            "List": {"UiRect": {"anchor": "RightEdge", "pivot": [1, 0.5], "size": [300, 0]}, "TouchArea": {},
                     "Mask": {}, "ScrollView": {"content": "Content", "horizontal": false},
                     "children": {"Content": {"UiRect": {"anchor": "Fill"}, "children": {
                "Item": {"UiRect": {"size": 100}, "TouchArea": {}, "UIButton": {},
                         "RoomEditorItemUI": {"button": ".", "imageTemplate": "DragImage"},
                         "children": {"DragImage": {"active": false, "UiRect": {"size": 0}, "children": {
                             "Picture": {"UiRect": {"size": 100}, "RawImage": {"touchTarget": false}}}}}}}}}}}})");
        auto& item = canvas.find("List/Content/Item")->requireComponent<RoomEditorItemUI>();
        const ButtonParts parts{.item = Handle(&item),
                                .button = Handle(&item.button()),
                                .imageTemplate = c.withPicture ? item.imageTemplate() : Handle<SceneObject>()};
        DisposableTracker setup;
        auto args = argsSpawning("editor/stool");
        args.mainTracker = setup;
        std::vector<Handle<InteractableObjectBaseInit>> pickedUp;
        // Tells an object that has merely been spawned from one that has been put into the
        // finger's hold.
        commonArgs().sortingEventHandler->onPickUp.Subscribe(
            setup, [&](const SortingEventHandler::PickUp& pickUp) { pickedUp.push_back(pickUp.first); });
        RoomEditorItemDrag::Setup(parts, args);
        step(2);

        const Vector2 start = UiRect::of(item.sceneObject()).localToScreen(Vector2(0), nullptr);
        player.down(0, start);
        // Moves of 20 at a constant height keep the travel purely sideways. The second move has
        // travelled exactly 20, which is not yet a drag; the third has 40.
        for (float x = start.x; x > c.releaseAtX * width; x -= 20) {
            player.move(0, Vector2(x, start.y));
        }
        step(3);
        // The object is spawned when the drag begins and not when the picture leaves the list, so
        // there is one stool even in the case that stays inside. There it exists without being
        // picked up, and the release removes it.
        ASSERT_EQ(spawnedAt.size(), 1u);
        const std::vector<Handle<InteractableObjectBaseInit>> stools = objects("stool");
        ASSERT_EQ(stools.size(), 1u);
        const Handle<InteractableObjectBaseInit> stool = stools.front();
        if (c.left) {
            ASSERT_EQ(pickedUp, std::vector{stool});
            EXPECT_TRUE(stool->getTransform().sceneObject().isActiveInHierarchy());
            EXPECT_TRUE(stool->GetProperty<IDraggable>()->draggedCondition().value().isDragged);
            // It goes on following the finger in the room.
            const Vector2 before = stool->position2D();
            player.move(0, Vector2(0.2f * width, 0.4f * height));
            step(10);
            EXPECT_LT(stool->position2D().x, before.x - 0.5f);
        } else {
            EXPECT_TRUE(pickedUp.empty());
        }
        player.up(0);
        settle();
        EXPECT_EQ(objects("stool").size(), c.left ? 1u : 0u);
        // Both endings, dropping in the room and letting go inside the list, must raise the flag
        // again, or no entry could be dragged afterwards.
        EXPECT_TRUE(*args.allowDraggingRef);

        setup.Dispose();
        // A stool left over here would spoil the counts of the next case, which expects exactly
        // one.
        for (const Handle<InteractableObjectBaseInit>& left : objects("stool")) {
            Spawning::Destroy(*left, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
        }
        canvas.destroy();
        spawnedAt.clear();
        step(2);
    }
}

TEST_F(ClickSpawnTest, ADragOutOfTheListEndsWhenItsOwnFingerLiftsWhileAnotherIsDownInTheRoom) {
    // Another finger that is down must not take the drag over: what came out of the list would go to it.
    const float width = static_cast<float>(engine::screen().width());
    const float height = static_cast<float>(engine::screen().height());
    SceneObject& canvas = test::makeObject(R"({"Canvas": {"sortingOrder": 50}, "RayCaster": {}, "children": {
        "List": {"UiRect": {"anchor": "RightEdge", "pivot": [1, 0.5], "size": [300, 0]}, "TouchArea": {},
                 "Mask": {}, "ScrollView": {"content": "Content", "horizontal": false},
                 "children": {"Content": {"UiRect": {"anchor": "Fill"}, "children": {
            "Item": {"UiRect": {"size": 100}, "TouchArea": {}, "UIButton": {},
                     "RoomEditorItemUI": {"button": ".", "imageTemplate": "DragImage"},
                     "children": {"DragImage": {"active": false, "UiRect": {"size": 0}, "children": {
                         "Picture": {"UiRect": {"size": 100}, "RawImage": {"touchTarget": false}}}}}}}}}}}})");
    auto& item = canvas.find("List/Content/Item")->requireComponent<RoomEditorItemUI>();
    const ButtonParts parts{
        .item = Handle(&item), .button = Handle(&item.button()), .imageTemplate = item.imageTemplate()};
    DisposableTracker setup;
    auto args = argsSpawning("editor/stool");
    args.mainTracker = setup;
    RoomEditorItemDrag::Setup(parts, args);
    step(2);

    const Vector2 start = UiRect::of(item.sceneObject()).localToScreen(Vector2(0), nullptr);
    player.down(0, start);
    // Stops after 40 of sideways travel: enough to start the drag, too little to carry the picture
    // out of the list.
    for (float x = start.x; x > start.x - 60; x -= 20) {
        player.move(0, Vector2(x, start.y));
    }
    step(3);
    ASSERT_FALSE(*args.allowDraggingRef) << "The drag has begun, inside the list.";
    // The second finger goes down outside the list, so a drag that switched to it would count as
    // having left and would hand it the stool.
    player.down(1, Vector2(0.2f * width, 0.4f * height));
    step(3);
    player.up(0);
    step(3);
    EXPECT_TRUE(*args.allowDraggingRef) << "The drag ended with its finger.";
    player.move(1, Vector2(0.1f * width, 0.4f * height));
    step(3);
    settle();
    EXPECT_TRUE(objects("stool").empty()) << "Nothing came out of the list for the other finger.";
    player.up(1);
    settle();
    EXPECT_TRUE(objects("stool").empty());

    setup.Dispose();
    // Finds nothing when the checks above hold. They do not stop the test on failure, so a stray
    // stool is still cleared away.
    for (const Handle<InteractableObjectBaseInit>& left : objects("stool")) {
        Spawning::Destroy(*left, resolver(), Spawning::DeletePurpose::ForceDestroy, 0);
    }
    canvas.destroy();
}

} // namespace
} // namespace dv::game
