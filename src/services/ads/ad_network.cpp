/*
 * Names analytics events from two code tables, and passes ad revenue on to attribution before
 * logging the impression.
 */
#include "services/ads/ad_network.h"

#include "services/analytics/attribution.h"

namespace dv::services {

void AdEventsReporter::Report(AdEvent adEvent, AdNetworkType adNetworkType, const IInterstitialAd& ad,
                              const Analytics::Parameters& parameters) const {
    using enum AdNetworkType;
    // Indexed by the value of `AdEvent`, so the order must follow the enum: `RequestTimeOut` is 2
    // and gives "RTO", hence "ADS_RTO_LP_" for a mediation unit.
    constexpr std::array EVENTS{"R", "RS", "RTO", "RF", "CS", "CSE", "PS", "S", "SF", "WS", "WC", "WF"};
    static const std::map<AdNetworkType, const char*> NETWORKS{
        {CrossPromo, "CP"},  {VendorMediation, "UM"}, {SuperAwesome, "SA"},     {Kidoz, "KI"},  {Mediation, "LP"},
        {HuaweiPetal, "HP"}, {CrazyGames, "CG"},      {GameDistribution, "GD"}, {GamePix, "GP"}};
    // `at` throws for an event or network without a code.
    Analytics::instance().LogEvent(
        format("ADS_{}_{}_{}", EVENTS.at(static_cast<std::size_t>(adEvent)), NETWORKS.at(adNetworkType), ad.adUnitId),
        parameters);
}

void AdEventsReporter::ReportAdImpression(const Analytics::AdImpression& adImpression) const {
    // `attributionReporter` must be set for this call; `Report` does without it.
    attributionReporter->ReportAdRevenue(adImpression.adPlatform, adImpression.adSource, adImpression.currency,
                                         adImpression.value);
    Analytics::instance().LogAdImpressionEvent(adImpression);
}

} // namespace dv::services
