/*
 * Drives the popup manager with puppets, popups that write each step into a shared story and whose
 * animations can be held open by the test. Showing a popup over another sets the lower one aside,
 * and closing the upper one brings it back. The tests close puppets through the action handed to
 * them on showing, then compare the story, the current popup and the final results.
 */
#include "services/popups/clear_save_popup.h"
#include "services/popups/popup_manager.h"
#include "support/services/services_test.h"

namespace dv::services {
namespace {

/// A popup whose animations end when the test says so.
struct Puppet {
    // The callbacks capture this and a reference to the story, so a puppet must stay where it was
    // built and the story must outlive it. Being hidden with a result writes "-", without one "~".
    // The last argument, -1, is the result when the manager closes the popup itself.
    Puppet(const std::string& name, std::string& story)
        : popup(
              name, [] {},
              [this, name, &story](const ITracker&, const PopupWrapper<int>::CloseAction& action) {
                  story += "+" + name;
                  close = action;
                  return animate();
              },
              [this, name, &story](const Option<int>& result) {
                  story += (result ? "-" : "~") + name;
                  return animate();
              },
              -1) {}

    // Each slow animation gets a new promise. Otherwise a default future is returned, which counts
    // as finished, so whole sequences run within one call.
    Future<Unit> animate() {
        animation = {};
        return isSlow ? animation.future() : Future<Unit>();
    }

    void show() const { PopupManager::Instance()->ShowPopupNewSystem(popup); }
    // Completes through a copy: the end of a showing animation can start the hiding one at once,
    // and animate() then replaces the member while Complete is still running.
    void endAnimation() const { Promise(animation).Complete(); }
    Option<int> result() const { return popup.finalResultFuture().value(); }

    // Read when an animation starts, so a change affects the next animation and not the one under
    // way.
    bool isSlow = false;
    Promise<Unit> animation;
    PopupWrapper<int>::CloseAction close;
    PopupWrapper<int> popup;
};

class PopupManagerTest : public test::ServicesTest {
protected:
    static std::string current() {
        const auto popup = PopupManager::Instance()->maybeCurrentPopup();
        return popup ? (*popup)->debugName() : "none";
    }

    /// "+" for showing, "~" for being set aside and "-" for closing with a result.
    std::string story;
    // The puppets refer to the story, so they have to be declared after it.
    Puppet p{"P", story};
    Puppet q{"Q", story};
    Puppet r{"R", story};
};

TEST_F(PopupManagerTest, PopupsNestAndUnwind) {
    p.show();
    q.show();
    r.show();
    EXPECT_EQ(current(), "R");
    r.close(3);
    EXPECT_EQ(current(), "Q");
    EXPECT_TRUE(PopupManager::Instance()->CloseCurrentPopup());
    // P has been set aside and has come back by now, but being set aside is not a result.
    EXPECT_EQ(p.result(), None);
    p.close(1);

    EXPECT_EQ(story, "+P~P+Q~Q+R-R+Q-Q+P-P");
    EXPECT_EQ(std::tuple(p.result(), q.result(), r.result()), std::tuple(Some(1), Some(-1), Some(3)));
    EXPECT_EQ(current(), "none");
    EXPECT_FALSE(PopupManager::Instance()->CloseCurrentPopup());
}

TEST_F(PopupManagerTest, TheFirstCloseWinsAndWaitsForBothAnimations) {
    p.isSlow = true;
    p.show();
    p.close(1);
    p.close(2);
    // The close waits for the showing animation. The first endAnimation lets the hiding one start,
    // and the result appears only after the second; the 2 is dropped.
    EXPECT_EQ(story, "+P");
    p.endAnimation();
    EXPECT_EQ(story, "+P-P");
    EXPECT_EQ(p.result(), None);
    p.endAnimation();
    EXPECT_EQ(p.result(), Some(1));
}

TEST_F(PopupManagerTest, APopupThatWasClosingAnywayDoesNotComeBack) {
    r.show();
    p.show();
    p.isSlow = true;
    p.close(1);
    // Q is requested while P is already closing, so P leaves with its result instead of being set
    // aside under Q. Closing Q then uncovers R.
    q.show();
    p.endAnimation();
    EXPECT_EQ(p.result(), Some(1));
    EXPECT_EQ(current(), "Q");

    q.close(2);
    EXPECT_EQ(current(), "R");
    r.close(3);
    // P already has its final result, so showing it again does nothing.
    p.show();
    EXPECT_EQ(current(), "none");
    EXPECT_EQ(story, "+R~R+P-P+Q-Q+R-R");
}

TEST_F(PopupManagerTest, TwoRequestsDuringOneAnimationNest) {
    p.show();
    p.isSlow = true;
    q.show();
    // R is requested while P is still being hidden for Q. Both requests are kept in order: Q
    // appears first and is then set aside for R.
    r.show();
    p.endAnimation();
    // P must be quick again before Q closes, or its return would wait for an animation that nobody
    // ends.
    p.isSlow = false;
    r.close(3);
    q.close(2);
    EXPECT_EQ(story, "+P~P+Q~Q+R-R+Q-Q+P");
    EXPECT_EQ(current(), "P");
}

TEST_F(PopupManagerTest, AnEarlyListenerOfAResultMayShowTheNextPopup) {
    // Subscribed before Q is shown, this listener runs while the manager is still closing Q. R
    // takes the free place, and P returns only after R, without a "+P~P" in between.
    q.popup.finalResultFuture().Subscribe([this] { r.show(); });
    p.show();
    q.show();
    q.close(2);
    EXPECT_EQ(current(), "R");
    r.close(3);
    EXPECT_EQ(story, "+P~P+Q-Q+R-R+P");
}

TEST_F(PopupManagerTest, MisuseIsLoggedAndChangesNothing) {
    EXPECT_TRUE(p.popup.CloseWithoutResult().isCompleted());
    EXPECT_EQ(log.take("Tried to close popup that is not visible! P"), 1);
    const Future<bool> missing = PopupManager::Instance()->ShowPopupNewSystemInstantiate<ClearSavePopup>(
        "Nothing", &ClearSavePopup::ToPopup, true);
    EXPECT_EQ(missing.value(), Some(false));
    EXPECT_EQ(log.take("`Nothing`"), 1);

    p.show();
    p.show();
    EXPECT_EQ(log.take("Tried to open same popup twice! P"), 1);
    EXPECT_EQ(story, "+P");
}

TEST_F(PopupManagerTest, APopupCanBeShownWithoutTheManager) {
    DisposableTracker tracker;
    const auto instance = p.popup.ShowPopupWithoutPopupManager(tracker);
    bool isOver = false;
    // Closing the popup disposes the tracker it was given, and this callback makes that visible.
    tracker.Track([&] { isOver = true; });
    EXPECT_EQ(current(), "none");
    EXPECT_FALSE(p.popup.maybeVisibleInstance());

    instance.closeInvokedWithResultP.Complete(Some(5));
    EXPECT_TRUE(isOver);
    EXPECT_EQ(p.result(), Some(5));
}

} // namespace
} // namespace dv::services
