/*
 * Fits the app's own promotions into the same two interfaces as any ad network: the manager makes
 * ad units, and each unit loads and shows through the promotion screen. There is nothing to start
 * up, so the manager can create units at once. Events go out through the reporter handed down at
 * construction.
 */
#pragma once

#include "core/reactive/subject.h"
#include "services/ads/ad_network.h"

namespace dv::services {

/// A full-screen promotion of one of our own apps.
class CrossPromoInterstitial final : public IInterstitialAd {
public:
    /// Just before a promotion appears.
    static const Subject2<Unit>& onAdOpened();

    CrossPromoInterstitial(std::string adUnitId, AdEventsReporter reporter)
        : IInterstitialAd(std::move(adUnitId)), _reporter(std::move(reporter)) {}

    Task<bool> Load(CancellationToken token) override;
    bool IsAdLoaded() const override;
    Task<InterstitialAd::IResult> TryShow(CancellationToken token) override;
    std::string DebugStr() const override { return "CrossPromoInterstitial"; }
    AdSettings settings() const override { return {.canLoadOutOfPlace = true}; }

private:
    AdEventsReporter _reporter;
};

/// The network of those, which is always ready.
class CrossPromoManager final : public IAdNetwork {
public:
    explicit CrossPromoManager(AdEventsReporter reporter) : _reporter(std::move(reporter)) {}

    AdNetworkType GetAdNetworkType() const override { return AdNetworkType::CrossPromo; }
    bool IsInitialized() const override { return true; }
    // Each unit gets its own copy of the reporter and no reference to the manager, so a unit may
    // outlive the manager that made it.
    std::shared_ptr<IInterstitialAd> CreateInterstitialAdUnit(const std::string& adUnitId) override {
        return std::make_shared<CrossPromoInterstitial>(adUnitId, _reporter);
    }

private:
    AdEventsReporter _reporter;
};

} // namespace dv::services
