/*
 * Connects the moments when the player moves on to the current ads manager, and holds the
 * application-wide flags for ad state. Showing takes the manager once and keeps it through all the
 * waits, so a replacement in the meantime does not disturb it.
 */
#include "services/ads/interstitial_trigger.h"

#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "services/ads/ads_manager.h"

namespace dv::services {
namespace {

struct Binding {
    RxRef<bool> isInitializedAndEnabled;
    RxRef<bool> adLoadingSuspended;
};

} // namespace

Task<> InterstitialTrigger::ShowInterstitial() {
    const std::shared_ptr<IAdsManager> manager = AdsManager::Instance().value();
    // Counted before asking, so this change already helps to meet the required number of levels.
    manager->RegisterLevelChange();
    const IInterstitialResult answer = manager->GetInterstitial();
    const auto canShow = answer.AsCanShow();
    if (!canShow) {
        Log::Debug(
            format("InterstitialTrigger: Not showing interstitial ad because the result was {}.", answer.ToString()));
        co_return;
    }
    // These two frames keep the ad apart from the change of screen.
    co_await nextFrame();
    co_await canShow->Show();
    co_await nextFrame();
    Log::Info("InterstitialTrigger: Interstitial shown.");
}

// Nested suspensions work because each puts back the value it found: the inner one restores true,
// the outer one false. They must therefore end in reverse order.
AdsBinding::LoadingSuspension::LoadingSuspension() : _suspended(adLoadingSuspendedRx()), _before(_suspended.value()) {
    _suspended.setValue(true);
}

const RxRef<bool>& AdsBinding::isInitializedAndEnabledRx() {
    return app().local<Binding>().isInitializedAndEnabled;
}

const RxRef<bool>& AdsBinding::adLoadingSuspendedRx() {
    return app().local<Binding>().adLoadingSuspended;
}

} // namespace dv::services
