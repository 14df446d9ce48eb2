#pragma once

#include "core/reactive/rx_val.h"
#include "services/ads/interstitial_provider.h"
#include "services/ads/waterfall.h"

namespace dv::services {

class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    virtual IInterstitialResult GetInterstitial() = 0;
    virtual bool IsInitializedAndEnabled() const { return false; }
    virtual std::vector<AdNetworkType> GetAllAvailableAdsFor(AdType adType) const { return {}; }
    virtual void GameplayStart() {}
    virtual void GamePlayStop() {}
    virtual void RegisterLevelChange() {}
};

/// Stands by until the ads have started.
class AdsManagerNotInitialized final : public IAdsManager {
public:
    IInterstitialResult GetInterstitial() override { return IInterstitialResult::Unavailable::NotYetInitialized; }
};

/// Stands by where ads are not allowed.
class AdsManagerNonOperational final : public IAdsManager {
public:
    IInterstitialResult GetInterstitial() override { return IInterstitialResult::Unavailable::AdsNonOperational; }
};

/// Owns the ad networks and the waterfall, and keeps that loading once a second.
class AdsManager final : public IAdsManager, public std::enable_shared_from_this<AdsManager> {
public:
    using Networks = std::map<AdNetworkType, std::shared_ptr<IAdNetwork>>;

    static constexpr const char* ADS_PRIORITY = "AdsPriority";
    static constexpr const char* CAN_WATCH_ADS = "CanWatchAds";

    /// Starts with the shipped configuration, and changes to the remote one whenever that arrives.
    static void Initialize(std::shared_ptr<IAttributionReporter> attributionReporter);
    static RxVal<std::shared_ptr<IAdsManager>> Instance();
    static bool CanWatchAds();

    /// Takes over the networks of `previous`, which may be null, and those of its instances that `config` lists.
    static std::shared_ptr<AdsManager> create(const AdsConfig& config, const AdEventsReporter& reporter,
                                              const AdsManager* previous);
    AdsManager(Networks networks, std::shared_ptr<Waterfall> waterfall);
    ~AdsManager() override { Dispose(); }

    IInterstitialResult GetInterstitial() override { return _interstitialAdsProvider->TryGetInterstitial(); }
    bool IsInitializedAndEnabled() const override { return true; }
    std::vector<AdNetworkType> GetAllAvailableAdsFor(AdType adType) const override;
    void GameplayStart() override;
    void GamePlayStop() override;
    void RegisterLevelChange() override { _interstitialAdsProvider->RegisterLevelChange(); }

    const Waterfall& interstitialAdWaterfall() const { return *_interstitialAdWaterfall; }
    /// Its networks go on, for the next manager.
    void Dispose() { _tracker.Dispose(); }

private:
    void start();
    Task<> updateLoop(CancellationToken disposed);
    static Task<InterstitialAdShowResult> TryShowInterstitial(std::shared_ptr<Waterfall> waterfall,
                                                              bool shouldUpdateManager);

    Networks _adNetworks;
    std::shared_ptr<Waterfall> _interstitialAdWaterfall;
    /// False while the application is paused or out of focus. The provider shares it, and may outlive the manager.
    std::shared_ptr<bool> _shouldUpdateManager = std::make_shared<bool>(true);
    std::shared_ptr<InterstitialAdsProvider> _interstitialAdsProvider;
    DisposableTracker _tracker;
};

} // namespace dv::services
