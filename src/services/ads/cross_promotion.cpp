/*
 * Plays a promotion video as an interstitial, on one screen object that loading, the readiness
 * check and showing each fetch anew. A show loads the video first, then reports and announces it.
 * After that it waits for one of the screen's two finish actions, which settles both the last
 * report and the result.
 */
#include "services/ads/cross_promotion.h"

#include "engine/loop/waits.h"
#include "services/ads/promotion_screen.h"

namespace dv::services {

const Subject2<Unit>& CrossPromoInterstitial::onAdOpened() {
    struct Event {
        Subject2<Unit> opened;
    };
    return app().local<Event>().opened;
}

Task<bool> CrossPromoInterstitial::Load(CancellationToken) {
    co_return CrossPromoteBundleVideo::Instance()->LoadAd();
}

bool CrossPromoInterstitial::IsAdLoaded() const {
    const auto screen = CrossPromoteBundleVideo::Instance();
    return screen && screen->IsAllLoaded();
}

// It stays on the screen when its caller stops waiting, so it takes no notice of the token.
Task<InterstitialAd::IResult> CrossPromoInterstitial::TryShow(CancellationToken) {
    const auto self = shared_from_this();
    const auto report = [this](AdEvent event) { _reporter.Report(event, AdNetworkType::CrossPromo, *this); };
    Log::Info("CrossPromoInterstitial: Watching ad.");
    const auto screen = CrossPromoteBundleVideo::Instance();
    if (!screen->LoadAd()) {
        report(AdEvent::ShowFailed);
        co_return InterstitialAd::Error("Unexpected error when trying to show.");
    }
    report(AdEvent::Show);
    onAdOpened().Push();

    // The finish actions hold this result as well, so it stays valid even if the screen calls them
    // after this task is gone. Both are set before InitAd, so that an early end is not missed.
    const auto watched = std::make_shared<Option<bool>>();
    screen->SetFinishAction([watched] { *watched = true; }, [watched] { *watched = false; });
    screen->InitAd();
    co_await waitUntil([watched] { return watched->isSome(); });
    report(**watched ? AdEvent::WatchSuccess : AdEvent::ShowFailed);
    co_return **watched ? InterstitialAd::Shown() : InterstitialAd::Error("The video could not be played.");
}

} // namespace dv::services
