#pragma once

#include "core/async/task.h"
#include "services/ads/ads_config.h"
#include "services/analytics/analytics.h"

namespace dv::services {

class IAttributionReporter;

namespace InterstitialAd {

/// How showing an interstitial ended.
struct IResult {
    Option<std::string> error;

    std::string ToString() const { return error ? "[Error:" + *error + "]" : "[Shown]"; }
    bool operator==(const IResult&) const = default;
};

inline IResult Shown() {
    return {};
}
inline IResult Error(std::string error) {
    return {Some(std::move(error))};
}

} // namespace InterstitialAd

struct AdSettings {
    /// It may become loaded without having been asked.
    bool canLoadOutOfPlace = false;
};

/// One ad unit of a network. A token is cancelled when its caller has stopped waiting.
class IInterstitialAd : public std::enable_shared_from_this<IInterstitialAd> {
public:
    explicit IInterstitialAd(std::string adUnitId) : adUnitId(std::move(adUnitId)) {}
    virtual ~IInterstitialAd() = default;

    virtual Task<bool> Load(CancellationToken token) = 0;
    virtual bool IsAdLoaded() const = 0;
    virtual Task<InterstitialAd::IResult> TryShow(CancellationToken token) = 0;
    virtual std::string DebugStr() const = 0;
    virtual AdSettings settings() const = 0;

    const std::string adUnitId;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    virtual AdNetworkType GetAdNetworkType() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual std::shared_ptr<IInterstitialAd> CreateInterstitialAdUnit(const std::string& adUnitId) = 0;
    virtual void GameplayStart() {}
    virtual void GamePlayStop() {}
};

enum class AdEvent {
    Request,
    RequestSuccess,
    RequestTimeOut,
    RequestFail,
    CanShow,
    CanShowExpired,
    PreShow,
    Show,
    ShowFailed,
    WatchSuccess,
    WatchCanceled,
    WatchFailed,
};

/// Turns what the networks see into analytics events and revenue reports.
struct AdEventsReporter {
    /// As "ADS_S_CP_" and the unit's id.
    void Report(AdEvent adEvent, AdNetworkType adNetworkType, const IInterstitialAd& ad,
                const Analytics::Parameters& parameters = {}) const;
    void ReportAdImpression(const Analytics::AdImpression& adImpression) const;

    std::shared_ptr<IAttributionReporter> attributionReporter;
};

} // namespace dv::services
