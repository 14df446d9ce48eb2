#pragma once

#include "services/ads/ad_network.h"
#include "services/ads/mediation_service.h"

namespace dv::services {

Analytics::Parameters ToParams(const MediationAdInfo& adInfo);
Analytics::AdImpression ToAdImpression(const MediationAdInfo& adInfo, AdType adType);

/// The mediation service as an ad network, set up for children. It tries to start every minute until it succeeds.
class MediationAdNetwork final : public IAdNetwork {
public:
    /// Names the metadata key of one more mediated network's children's flag.
    static constexpr const char* EXTRA_COPPA_KEY_SETTING = "MediationExtraCoppaKey";

    MediationAdNetwork(const AdsConfig& config, AdEventsReporter reporter);

    AdNetworkType GetAdNetworkType() const override { return AdNetworkType::Mediation; }
    bool IsInitialized() const override { return *_isInitialized; }
    std::shared_ptr<IInterstitialAd> CreateInterstitialAdUnit(const std::string& adUnitId) override;

private:
    AdEventsReporter _adEventsReporter;
    /// Shared with its subscriptions, which last for the whole run.
    std::shared_ptr<bool> _isInitialized = std::make_shared<bool>(false);
};

} // namespace dv::services
