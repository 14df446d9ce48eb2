/*
 * Checks when the review service launches the store's review, using a local store that counts
 * launches and can be made to fail. Time is stepped by hand, because requests can be delayed and
 * their outcome arrives later.
 */
#include "services/review/rate_and_review.h"
#include "services/review/rate_and_review_manager.h"
#include "support/services/services_test.h"

namespace dv::services {
namespace {

using Manager = RateAndReviewManager;

class RateAndReviewTest : public test::ServicesTest {
protected:
    static LocalStoreReview& store() { return app().local<LocalStoreReview>(); }
};

TEST_F(RateAndReviewTest, CountsStartsAndKeepsTheFirstDate) {
    // The second start comes an hour after the first, so an overwritten first date would read
    // 11:00:00.
    timeSource().skip(3600);
    restart();
    EXPECT_EQ(Manager::sessionsCountKey(), 2);
    EXPECT_EQ(Manager::initialAppOpenDateString(), "06/02/2025 10:00:00");
    EXPECT_EQ(Manager::maybeLastRateUsDate(), None);
}

TEST_F(RateAndReviewTest, EachReviewTypeAnswersOnlyItsOwnCalls) {
    IRateAndReview& review = RateAndReview::instance();
    review.TryReviewWithDelay(false);
    // The delay is 5 seconds: nothing at 4.9, one launch at 5.1, and the date recorded is that of
    // the launch.
    stepSeconds(4.9f);
    EXPECT_EQ(store().launchCount, 0);
    stepSeconds(0.2f);
    EXPECT_EQ(store().launchCount, 1);
    EXPECT_EQ(Manager::maybeLastRateUsDate(), "06/02/2025 10:00:05");

    // Of all the calls from here on exactly one launches a review, taking the count from 1 to 2.
    // TryReview is ignored under this type, as OnBackToMap is under the legacy one.
    Manager::Instance()->Init(Manager::ReviewType::ReviewOnlyOnBackToMap);
    review.TryReview(false);
    review.OnBackToMap(false);
    // The large time scale lets a long stretch of game time pass in 51 steps.
    clocks().setTimeScale(1000);
    step(51);
    clocks().setTimeScale(1);
    review.OnBackToMap(true);
    review.OnBackToMap(false);
    Manager::Instance()->Init(Manager::ReviewType::LegacyReview);
    review.OnBackToMap(false);
    step(2);
    EXPECT_EQ(store().launchCount, 2);
}

TEST_F(RateAndReviewTest, AFailingStoreIsLoggedAndNotAskedAgain) {
    store().errorCode = "StoreNotFound";
    RateAndReview::instance().TryReview(false);
    // The store becomes unreachable only after the first request, so the two requests meet
    // different failures. The second stepped afterwards would show a repeated attempt as a second
    // message.
    store().isReachable = false;
    RateAndReview::instance().TryReview(false);
    stepSeconds(1);
    EXPECT_EQ(log.take("AndroidRate: requestFlowOperation error: StoreNotFound."), 1);
    EXPECT_EQ(log.take("AndroidRate: requestFlowOperation is null.."), 1);
    EXPECT_EQ(store().launchCount, 0);
}

} // namespace
} // namespace dv::services
