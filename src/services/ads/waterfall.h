#pragma once

#include "services/ads/ad_network.h"

namespace dv::services {

/// Keeps one ad unit loaded: it loads when allowed to, and sits out a penalty after a failure.
class AdInstance : public std::enable_shared_from_this<AdInstance> {
public:
    enum class State { Initial = 0, Loading = 1, Loaded = 2, Penalized = 3 };
    enum class StartedLoadingAd { Yes = 0, No = 1 };

    AdInstance(std::shared_ptr<IAdNetwork> network, std::string adUnitName,
               const AdsConfig::WaterfallSettings& waterfallSettings);

    StartedLoadingAd UpdateState(bool canLoad);
    /// Spends the ad. One that has not answered in half a minute counts as shown.
    Task<InterstitialAd::IResult> Show();

    State state() const { return _state; }
    bool IsReady() const { return _state == State::Loaded; }
    bool IsLoading() const { return _state == State::Loading; }
    /// Null until the network is ready.
    const std::shared_ptr<IInterstitialAd>& debugAdUnit() const { return _adUnit; }
    std::string DebugName() const;

    const AdNetworkType adNetwork;
    const std::string adUnitName;

private:
    Task<> load();
    void LogMessage(const std::string& message, LogT level) const;

    std::shared_ptr<IAdNetwork> _network;
    AdsConfig::WaterfallSettings _waterfallSettings;
    std::shared_ptr<IInterstitialAd> _adUnit;
    State _state = State::Initial;
};

/// Ad instances in order of priority. A show takes the first that is ready, and falls back if that fails soon enough.
class Waterfall : public std::enable_shared_from_this<Waterfall> {
public:
    using Instances = std::vector<std::shared_ptr<AdInstance>>;
    struct Shown {
        /// None when no ad was ready.
        Option<InterstitialAd::IResult> result;
        std::string adUnit;
    };

    /// `canLoadNextAdAt` is unscaled time.
    Waterfall(Instances ads, const AdsConfig::WaterfallSettings& waterfallSettings, float canLoadNextAdAt)
        : _ads(std::move(ads)), _waterfallSettings(waterfallSettings), _canLoadNextAdAt(canLoadNextAdAt) {}

    void UpdateState();
    bool adAvailable() const { return !GetAllAvailableAds().empty(); }
    std::vector<AdNetworkType> GetAllAvailableAds() const;
    Task<Shown> ShowAdForResult();
    const Instances& debugAllAds() const { return _ads; }

private:
    /// True to go on with the next instance.
    static bool HandleInterstitialResult(const AdInstance& instance, const InterstitialAd::IResult& result,
                                         bool canFallback);

    Instances _ads;
    AdsConfig::WaterfallSettings _waterfallSettings;
    float _canLoadNextAdAt;
};

} // namespace dv::services
