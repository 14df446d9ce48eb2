/*
 * Runs a short play session, map to house and back, while the remote configuration, the mediation
 * service and the store are all set to fail. The fixture puts the failures in place as the app
 * starts, the test plays through, and the log is then checked for what each service reported. The
 * suite repeats this for each way the analytics dependency check can end.
 */
#include "engine/assets/asset_catalogue.h"
#include "services/ads/mediation_service.h"
#include "services/analytics/analytics_service.h"
#include "services/remote_config/remote_config_service.h"
#include "services/review/rate_and_review.h"
#include "services/review/store_review.h"
#include "support/game/play_test.h"

namespace dv::services {
namespace {

enum class AnalyticsState { Throws, NeverAnswers, Works };

/// The remote configuration, the mediation service and the store all fail. The first comes up with analytics, so each
/// state of that is a different way for it to fail.
class OfflineTest : public test::PlayTest, public ::testing::WithParamInterface<AnalyticsState> {
protected:
    void onStarted() override {
        // With NeverAnswers neither branch below runs, so the task handed over stays pending for
        // the whole test.
        const TaskSource<DependencyStatus> check;
        if (GetParam() == AnalyticsState::Throws) {
            check.fail(std::make_exception_ptr(std::runtime_error("No network")));
        } else if (GetParam() == AnalyticsState::Works) {
            check.complete(DependencyStatus::Available);
        }
        app().local<LocalAnalyticsService>().dependencyCheck = check.task();
        app().local<LocalRemoteConfigService>().script.fetch = LocalRemoteConfigService::Outcome::Fails;
        app().local<LocalStoreReview>().isReachable = false;
        mediationService().initOutcome = LocalMediationService::Outcome::Failure;
        assets().addFile("resources/AdsPriority.json", R"({"mediation": {"appKey": ""}, "waterfallSettings": {},
                                                           "pushAds": [{"adNetwork": 4, "adUnitId": "m"}]})");
        // The base start-up comes last, so that it already meets the failing services.
        PlayTest::onStarted();
    }
};

TEST_P(OfflineTest, TheGameStartsAndAHouseCanBeVisited) {
    showMap();
    visit("HomeGroundFloor");
    RateAndReview::instance().TryReview(false);
    leave();
    stop();

    EXPECT_GE(log.take("OnInitFailed"), 1);
    EXPECT_EQ(log.take("requestFlowOperation is null"), 1);
    // The bool counts as 1 or 0: exactly one such line when the check throws, none in the other
    // two states.
    EXPECT_EQ(log.take("could not resolve all dependencies"), GetParam() == AnalyticsState::Throws);
    // The fetch is set to fail in every state, but its fault is expected only where analytics
    // became available.
    EXPECT_EQ(log.take("faulted while FetchAsync"), GetParam() == AnalyticsState::Works);
    // Only presence matters here: no such line with Works, at least one otherwise.
    EXPECT_EQ(log.take("the service is not initialized") == 0, GetParam() == AnalyticsState::Works);
}

INSTANTIATE_TEST_SUITE_P(Services, OfflineTest,
                         ::testing::Values(AnalyticsState::Throws, AnalyticsState::NeverAnswers,
                                           AnalyticsState::Works));

} // namespace
} // namespace dv::services
