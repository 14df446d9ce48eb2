/*
 * Tests when interstitial ads may show, which source they come from and what happens when loading
 * or showing fails. A test sets the mediation outcomes, asset files and weights first, because
 * startWith() then writes the remote configuration and starts the services, which begin loading at
 * once. After that it reports level changes, moves time on by steps, and checks the manager's
 * answer, the promotion on the screen, the analytics events and the log.
 */
#include "drive/player.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/input/device.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "services/ads/ads_manager.h"
#include "services/ads/interstitial_trigger.h"
#include "services/ads/mediation_service.h"
#include "services/ads/promotion_list.h"
#include "services/ads/promotion_screen.h"
#include "services/parental_gate/kid_lock.h"
#include "support/services/services_test.h"

namespace dv::services {
namespace {

using namespace dv::test;

using Outcome = LocalMediationService::Outcome;
using ::testing::ElementsAre;

// The unit ids `m` and `p` come back as the endings of the analytics event names, which tells the
// tests whose event it was.
constexpr auto MEDIATION = R"({"adNetwork": 4, "adUnitId": "m"})";
constexpr auto PROMOTION = R"({"adNetwork": 0, "adUnitId": "p"})";

class AdsTest : public ServicesTest {
protected:
    void onStarted() override {}

    /// Starts with these units, and with pacing that allows everything unless `remote` says otherwise.
    void startWith(std::string_view units, std::string_view remote = "{}") {
        Json values = Json::parse(R"({"IAds_LevelsChangedBeforeShow": 0, "IAds_GapsBetweenAds": "[0]",
                                      "IAds_PeriodInterstitialCount": 99, "IAds_MaxPerSession": -1})");
        // The ad configuration is a string of JSON inside the JSON, so broken `units` spoil this
        // one value and leave the rest of the remote configuration readable.
        values["AdsPriority"] =
            format(R"({{"mediation": {{"appKey": "secret"}}, "waterfallSettings": {{"loadRequestTimeout": 2}},
                        "pushAds": [{}]}})",
                   units);
        const Json changes = Json::parse(remote);
        for (const auto& [key, value] : changes.members()) {
            values[key] = value;
        }
        dataFolder().write("remote_config.json", values.write());
        startServices();
        // A load that gets no reply is still Loading after this wait, though the timeout is 2
        // seconds; the timeout test counts on that and steps 2.5 seconds more.
        stepSeconds(2.5f);
    }

    static std::shared_ptr<IAdsManager> manager() { return AdsManager::Instance().value(); }
    static std::string answer() { return manager()->GetInterstitial().ToString(); }
    static const AdInstance& instance(std::size_t index) {
        // Another manager type or an index out of range throws here, which fails the test instead
        // of reading a bad reference.
        return *dynamic_cast<AdsManager&>(*manager()).interstitialAdWaterfall().debugAllAds().at(index);
    }
    bool isPromotionShown() const { return player.reach("OpenStore").isSome(); }

    drive::Player player;
};

TEST_F(AdsTest, AsShippedNoInterstitialIsEverShown) {
    startServices();
    for (int change = 0; change < 10; ++change) {
        stepSeconds(1);
        EXPECT_TRUE(InterstitialTrigger::ShowInterstitial().isDone());
    }
    // Ads are on, so it was the shipped pacing and not a disabled service that let all ten changes
    // pass at once.
    EXPECT_TRUE(AdsBinding::isInitializedAndEnabledRx().value());
}

TEST_F(AdsTest, BadConfigurationsDoNotParseAndNeverShowTheKey) {
    // In order: no waterfall settings, no ads list, an unknown setting, a number as unit id, and a
    // value cut off. Each follows an app key, which the logged error must not quote.
    for (const std::string rest :
         {R"("pushAds": [])", R"("waterfallSettings": {})", R"("waterfallSettings": {"typo": 1}, "pushAds": [])",
          R"("waterfallSettings": {}, "pushAds": [{"adUnitId": 3}])", R"("waterfallSettings": )"}) {
        EXPECT_FALSE(AdsConfig::Parse(R"({"mediation": {"appKey": "secret"}, )" + rest + "}")) << rest;
        EXPECT_EQ(log.take("secret"), 0);
        EXPECT_EQ(log.take("Exception while parsing config"), 1);
    }
    EXPECT_FALSE(AdsConfig::Parse("null"));
    EXPECT_FALSE(AdsConfig::Parse(R"({"waterfallSettings": {}, "pushAds": [{"adNetwork": 4}]})"));
    EXPECT_EQ(log.takeErrors().size(), 2U);
    // Empty settings are valid and take defaults; the timeout test relies on this penalty of 10
    // seconds.
    EXPECT_EQ(AdsConfig::Parse(R"({"waterfallSettings": {}, "pushAds": []})")->waterfallSettings.penaltyDuration, 10);
}

TEST_F(AdsTest, TheRemoteBanHoldsEvenWhenItsConfigurationIsBroken) {
    // The ban is a key of its own beside the broken string, so it is still read.
    startWith("oops", R"({"CanWatchAds": false})");
    EXPECT_EQ(log.takeErrors().size(), 2U);
    EXPECT_EQ(answer(), "AdsNonOperational");
    EXPECT_FALSE(AdsBinding::isInitializedAndEnabledRx().value());
}

TEST_F(AdsTest, TheThirdChangeShowsAPromotionAndTheGapsGrowAcrossRestarts) {
    constexpr auto PACING = R"({"IAds_LevelsChangedBeforeShow": 3, "IAds_GapsBetweenAds": "[0, 8]"})";
    startWith(PROMOTION, PACING);
    EXPECT_TRUE(InterstitialTrigger::ShowInterstitial().isDone());
    EXPECT_TRUE(InterstitialTrigger::ShowInterstitial().isDone());
    const Task<> third = InterstitialTrigger::ShowInterstitial();
    // The close button is still missing 4.5 seconds into the show and is there a second later.
    stepSeconds(4.5f);
    EXPECT_TRUE(isPromotionShown());
    EXPECT_FALSE(player.reach("ClosePromotion"));
    stepSeconds(1);
    player.tap("ClosePromotion");
    finish(third);
    EXPECT_FALSE(isPromotionShown());
    EXPECT_EQ(analyticsEvents("ADS_WS_CP_p").size(), 1U);

    restart();
    startWith(PROMOTION, PACING);
    // Three changes meet the required count, so only the gap can refuse: one ad has been shown,
    // which moves the gap from 0 to 8 seconds, and the restart has not reset that.
    for (int change = 0; change < 3; ++change) {
        manager()->RegisterLevelChange();
    }
    EXPECT_EQ(answer(), "[InterstitialShouldNotBeShown: reason=AdShownInPastSeconds]");
    stepSeconds(8);
    EXPECT_EQ(answer(), "CanShow");
}

TEST_F(AdsTest, ShowsAreCappedByPeriodAndBySession) {
    mediationService().loadOutcome = Outcome::Success;
    startWith(MEDIATION, R"({"IAds_PeriodInterstitialCount": 1, "IAds_PeriodInterstitialDurationMinutes": 1,
                             "IAds_MaxPerSession": 2, "AdsECPMFloorCents": 150})");
    finish(InterstitialTrigger::ShowInterstitial());
    EXPECT_EQ(answer(), "[InterstitialShouldNotBeShown: reason=TooManyAdsShownInPeriod]");
    stepSeconds(60);
    finish(InterstitialTrigger::ShowInterstitial());
    // Both caps are reached now, 1 in the period and 2 in the session, and the session's is the
    // reason given.
    EXPECT_EQ(answer(), "[InterstitialShouldNotBeShown: reason=TooManyAdsShownThisSession]");
    EXPECT_EQ(analyticsEvents("ADS_WS_LP_m").size(), 2U);
    // The floor is configured in cents: 150 becomes 1.5.
    EXPECT_EQ(mediationService().bidFloor, Some(1.5f));
    EXPECT_TRUE(mediationService().privacy.coppa);
}

TEST_F(AdsTest, AFailedDisplayFallsBackAndAVideoErrorIsNoSuccess) {
    mediationService().loadOutcome = Outcome::Success;
    mediationService().showOutcome = Outcome::Failure;
    startWith(format("{}, {}", MEDIATION, PROMOTION));
    // The mediation ad has loaded but fails to display, so the same call goes on to the promotion.
    const Task<> show = InterstitialTrigger::ShowInterstitial();
    stepSeconds(1);
    EXPECT_TRUE(isPromotionShown());

    // The error alone has to end the show, as nobody taps the close button. The player is looked
    // for among inactive objects too.
    CrossPromoteBundleVideo::Instance()
        ->sceneObject()
        .componentInChildren<VideoPlayer>(Inactive::Include)
        ->onError.Push("");
    finish(show);
    EXPECT_EQ(analyticsEvents("ADS_SF_CP_p").size(), 1U);
    EXPECT_TRUE(analyticsEvents("ADS_WS_CP_p").empty());
    EXPECT_EQ(log.takeErrors().size(), 3U);
}

TEST_F(AdsTest, ALoadThatTimesOutIsPenalizedAndLeavesNoHandlersBehind) {
    mediationService().loadOutcome = Outcome::Silence;
    startWith(MEDIATION);
    EXPECT_EQ(instance(0).state(), AdInstance::State::Loading);
    stepSeconds(2.5f);
    EXPECT_EQ(instance(0).state(), AdInstance::State::Penalized);
    mediationService().loadOutcome = Outcome::Success;
    // Longer than the default penalty of 10 seconds, so the unit loads again, this time with
    // success.
    stepSeconds(11);
    EXPECT_THAT(manager()->GetAllAvailableAdsFor(AdType::Interstitial), ElementsAre(AdNetworkType::Mediation));
    // Exactly one: a handler left from the load that timed out would report this success a second
    // time.
    EXPECT_EQ(analyticsEvents("ADS_CS_LP_m").size(), 1U);
}

TEST_F(AdsTest, ALoadThatThrowsIsPenalizedAndAnEmptyListPicksNothing) {
    assets().addFile("resources/CrossPromoAdds.json", "rubbish");
    startWith(PROMOTION);
    EXPECT_EQ(instance(0).state(), AdInstance::State::Penalized);
    EXPECT_GT(log.take("invalid JSON"), 0);

    restart();
    // This list parses, so nothing throws, but it has no entry to pick and the unit never becomes
    // available.
    assets().addFile("resources/CrossPromoAdds.json", R"({"Adds": []})");
    startWith(PROMOTION);
    EXPECT_EQ(answer(), "HasNoInterstitial");
}

// A weight of two billion once asked for hundreds of gigabytes of copies.
TEST_F(AdsTest, AStoredWeightRepeatsAnEntryAHundredTimesAtMost) {
    assets().addFile("resources/CrossPromoAdds.json", R"({"Adds": [
        {"Name": "a", "Image": "menu/logo", "Icon": "menu/splash", "Title": "A", "Url": "https://store.example/a"},
        {"Name": "b", "Image": "menu/logo", "Icon": "menu/splash", "Title": "B", "Url": "https://store.example/b"}]})");
    CrossPromoteAddDataProvider::UpdateAdsWeight(
        R"({"Weights": [{"Name": "a", "Weight": 2000000000}, {"Name": "b", "Weight": 100}]})");
    auto& provider = spawn<CrossPromoteAddDataProvider>();
    // `a` is cut from two billion to 100 and `b` stands exactly at the limit: 100 + 100.
    EXPECT_EQ(provider.AddsInfo().size(), 200U);
    EXPECT_EQ(log.take("the weight 2000000000 of `a` counts as 100"), 1);
}

TEST_F(AdsTest, TheStoreOpensOnlyBehindTheGateAndWeightsRepeatEntries) {
    assets().addFile("resources/CrossPromoAdds.json", R"({"Adds": [
        {"Name": "a", "Image": "menu/logo", "Icon": "menu/splash", "Title": "A", "Url": "https://store.example/a"},
        {"Name": "b", "Image": "menu/logo", "Icon": "menu/splash", "Title": "B", "Url": "https://store.example/b"}]})");
    CrossPromoteAddDataProvider::UpdateAdsWeight(
        R"({"Weights": [{"Name": "a", "Weight": 3}, {"Name": "b", "Weight": 0}]})");
    int opened = 0;
    device().setLinkOpener([&](const std::string&) { return ++opened; });
    startWith(PROMOTION);
    // Three of `a` and one of `b`: a weight of 0 still leaves an entry in the list once.
    EXPECT_EQ(CrossPromoteAddDataProvider::Instance()->AddsInfo().size(), 4U);

    const Task<> show = InterstitialTrigger::ShowInterstitial();
    step(5);
    player.tap("OpenStore");
    stepSeconds(1);
    EXPECT_TRUE(KidLock::Instance()->isVisibleRx().value());
    // Going back leaves the gate unsolved, so the link opener must not have been called and the
    // promotion must still be there.
    player.back();
    stepSeconds(1);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(isPromotionShown());
}

} // namespace
} // namespace dv::services
