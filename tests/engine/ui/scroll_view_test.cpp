/*
 * Drags the content of a scroll view with a finger and checks how it follows, glides, meets its
 * ends and reports its position. The fixture allows horizontal scrolling only, so the content can
 * travel 1200 - 200 = 1000 units. Most checks read left(), the world position of the content's
 * left edge, which falls as the view scrolls to the right.
 */
#include "engine/ui/scroll_view.h"

#include "support/engine/ui_test.h"

namespace dv::engine {
namespace {

/// A view 200 wide on content 1200 wide, at its left end.
class ScrollViewTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = addPanel(*canvas, "View", {0, 0, 200, 200}).sceneObject().addComponent<ScrollView>();
        view->setContent(addRect(*view, "Content", {0, 0, 1200, 200}));
        view->setScrollsVertically(false);
    }

    float left() const { return test::worldRect(*view->content()).x; }

    /// Leaves the finger down, at 600 pixels a second.
    void swipe(float fromX, float direction) {
        player.down(0, Vector2(fromX, 100));
        for (float frame = 1; frame <= 16; ++frame) {
            player.move(0, Vector2(fromX + direction * 10 * frame, 100 + frame));
        }
    }

    Handle<ScrollView> view;
};

TEST_F(ScrollViewTest, FollowsTheFingerGlidesOnAndStopsAtATouch) {
    swipe(190, -1);
    EXPECT_TRUE(view->isDragging());
    // The content moves 150, not 160: the first 10 pixels go into starting the drag.
    EXPECT_THAT(test::worldRect(*view->content()), test::IsRect(-150, 0, 1200, 200));
    EXPECT_NEAR(view->velocity().x, -600, 20);

    player.up(0);
    player.wait(20);
    // The content has glided at least 100 further while its speed fell from about 600 to below
    // 400.
    EXPECT_LT(left(), -250);
    EXPECT_GT(view->velocity().x, -400);

    player.tap(Vector2(100, 100));
    const float stoppedAt = left();
    player.wait(10);
    EXPECT_EQ(left(), stoppedAt);
}

TEST_F(ScrollViewTest, EachMovementTreatsTheEndInItsOwnWay) {
    struct Case {
        ScrollMovement movement;
        float pulled;
        float released;
    };
    // The same view serves each case, so Unrestricted must come last: it leaves the content at
    // 150, while the others bring it back to 0. Elastic lets a pull of 150 show as only 43.
    for (const auto [movement, pulled, released] :
         {Case{ScrollMovement::Clamped, 0, 0}, Case{ScrollMovement::Elastic, 43, 0},
          Case{ScrollMovement::Unrestricted, 150, 150}}) {
        view->setMovement(movement);
        swipe(10, 1);
        EXPECT_NEAR(left(), pulled, 1);
        // Holding the finger still lets the speed die away before the release, so no glide
        // follows.
        player.wait(40);
        player.up(0);
        player.wait(60);
        EXPECT_NEAR(left(), released, 0.02f);
        EXPECT_EQ(view->velocity(), Vector2(0));
    }
}

TEST_F(ScrollViewTest, ReportsItsNormalizedPositionOnlyWhenSomethingChanged) {
    // One step settles the view before anyone listens, so the first report comes from the change
    // below.
    step();
    std::vector<float> reported;
    const DisposableTracker tracker;
    view->onScrolled().Subscribe(tracker, [&](Vector2 position) { reported.push_back(position.x); });

    view->setNormalizedPosition(AXIS_X, 0.25f);
    // A quarter of the 1000 units of travel.
    EXPECT_FLOAT_EQ(left(), -250);
    step(5);
    view->content()->setSize(AXIS_X, 50);
    view->setNormalizedPosition(AXIS_X, 1);
    step(5);
    // Content narrower than the view has no travel, so its position reads 0 even when 1 is asked
    // for, and it rests centred at (200 - 50) / 2 = 75. The idle steps add no reports.
    EXPECT_THAT(reported, testing::ElementsAre(0.25f, 0));
    EXPECT_FLOAT_EQ(left(), 75);
    tracker.Dispose();
}

} // namespace
} // namespace dv::engine
