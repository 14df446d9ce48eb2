/*
 * Runs the mediation service as an ad network for an app directed at children. Constructing the
 * network subscribes to the service, sets the privacy flags and starts it, with another attempt
 * after each failure. Each ad unit turns the service's events into tasks: it subscribes, makes the
 * call, and waits until a handler has filled in the result. The handlers also report to analytics,
 * and the info kept from the last load goes with the report made before a show.
 */
#include "services/ads/mediation_network.h"

#include "core/types/enum_names.h"
#include "engine/loop/waits.h"
#include "kit/scheduling/async.h"
#include "services/remote_config/remote_config.h"
#include "services/settings/settings.h"

namespace dv::services {
namespace {

constexpr float RETRY_INITIALIZATION_SECONDS = 60;
constexpr auto ADS_ECPM_FLOOR_CENTS = "AdsECPMFloorCents";

void logMediation(const std::string& message, LogT level) {
    Log::LogT("MediationAdNetwork: [" + message + "]", level);
}

std::string textOf(const MediationError& error) {
    return format("[errorCode={}, ErrorMessage={}]", error.errorCode, error.message);
}

/// Subscriptions that end with a wait, however that ends.
struct Handlers : DisposableTracker {
    ~Handlers() { Dispose(); }
};

class Interstitial final : public IInterstitialAd {
public:
    Interstitial(const std::string& adUnitId, AdEventsReporter reporter)
        : IInterstitialAd(adUnitId),
          _reporter(std::move(reporter)),
          _interstitialAd(mediationService().createInterstitial(
              adUnitId,
              RemoteConfig::instance().long_().GetUnreliableOpt({ADS_ECPM_FLOOR_CENTS}).Map([](std::int64_t cents) {
                  // Turns cents into whole units, so 150 becomes 1.5. The floor is read when the
                  // unit is created, so a later configuration value reaches only units created
                  // after it. Without a value no floor is passed.
                  return static_cast<float>(cents) / 100;
              }))) {}

    bool IsAdLoaded() const override { return _interstitialAd->isReady(); }
    std::string DebugStr() const override { return "Interstitial"; }
    AdSettings settings() const override { return {.canLoadOutOfPlace = true}; }

    Task<bool> Load(CancellationToken token) override {
        const auto self = shared_from_this();
        Option<bool> result;
        // Declared after the result and the self reference, so it is destroyed before them. The
        // handlers capture both the result and this object by reference, and must be unsubscribed
        // while those still exist.
        const Handlers handlers;
        _interstitialAd->onLoaded.Subscribe(handlers, [&](const MediationAdInfo& info) {
            report(AdEvent::CanShow, ToParams(info));
            result = true;
            _lastLoadedAdInfo = info;
        });
        _interstitialAd->onLoadFailed.Subscribe(handlers, [&](const MediationError& error) {
            report(AdEvent::RequestFail);
            logMediation("OnAdLoadFailedEvent:" + textOf(error), LogT::Warning);
            result = false;
        });
        // Called only once both handlers are in place, since an answer given from within the call
        // would otherwise be lost.
        _interstitialAd->load();
        co_await waitUntil([&] { return result.isSome(); }, token);
        co_return *result;
    }

    Task<InterstitialAd::IResult> TryShow(CancellationToken token) override {
        if (!IsAdLoaded()) {
            co_return InterstitialAd::Error("Interstitial is not loaded.");
        }
        const auto self = shared_from_this();
        Option<InterstitialAd::IResult> result;
        const Handlers handlers;
        // Being displayed is only reported. It does not end the wait, which needs a failure or the
        // closing of the ad.
        _interstitialAd->onDisplayed.Subscribe(
            handlers, [&](const MediationAdInfo& info) { report(AdEvent::Show, ToParams(info)); });
        _interstitialAd->onDisplayFailed.Subscribe(
            handlers, [&](const std::pair<MediationAdInfo, MediationError>& failure) {
                report(AdEvent::ShowFailed, ToParams(failure.first));
                logMediation("OnAdDisplayFailedEvent:" + textOf(failure.second), LogT::Error);
                result = InterstitialAd::Error(failure.second.message);
            });
        _interstitialAd->onClosed.Subscribe(handlers, [&](const MediationAdInfo& info) {
            // Keeps a failure that came first. If the display failed and the ad then closes, the
            // result is still that error; a close with no failure before it gives Shown.
            result = result.GetOrElse(InterstitialAd::Shown());
            report(AdEvent::WatchSuccess, ToParams(info));
        });
        report(AdEvent::PreShow, _lastLoadedAdInfo ? ToParams(*_lastLoadedAdInfo) : Analytics::Parameters());
        co_await delay(0.1f, token);
        // Drops whatever an event may have left during the delay, so that only events from this
        // show on can decide the result.
        result = None;
        _interstitialAd->show();
        co_await waitUntil([&] { return result.isSome(); }, token);
        co_return *result;
    }

private:
    void report(AdEvent event, const Analytics::Parameters& parameters = {}) const {
        _reporter.Report(event, AdNetworkType::Mediation, *this, parameters);
    }

    AdEventsReporter _reporter;
    std::shared_ptr<IMediationInterstitial> _interstitialAd;
    Option<MediationAdInfo> _lastLoadedAdInfo;
};

// Must run before the service is initialized, so that the networks behind it start with the flags
// for children already set.
void directAtChildren(IMediationService& service) {
    for (const char* key : {"is_deviceid_optout", "do_not_sell", "is_child_directed", "AdMob_TFCD", "AdMob_TFUA"}) {
        service.setMetaData(key, "true");
    }
    service.setMetaData("AdMob_MaxContentRating", "MAX_AD_CONTENT_RATING_G");
    for (const char* key : {"Google_Family_Self_Certified_SDKS", "DT_IsChild", "DT_COPPA", "Mintegral_COPPA"}) {
        service.setMetaData(key, "true");
    }
    // Allows one more key to be flagged through the settings, without a change here. An empty
    // setting adds nothing.
    if (const std::string key = settings().text(MediationAdNetwork::EXTRA_COPPA_KEY_SETTING); !key.empty()) {
        service.setMetaData(key, "true");
    }
    service.setMetaData("Vungle_coppa", "true");
    service.setPrivacy({.ccpa = true, .coppa = true, .consent = false});
}

} // namespace

Analytics::Parameters ToParams(const MediationAdInfo& adInfo) {
    Analytics::Parameters parameters{
        {"auctionId", adInfo.auctionId},     {"adUnit", adInfo.adUnitName},   {"ab", adInfo.ab},
        {"segmentName", adInfo.segmentName}, {"adNetwork", adInfo.adNetwork}, {"instanceName", adInfo.instanceName},
        {"instanceId", adInfo.instanceId}};
    // Left out when unknown, so that analytics can tell missing revenue from a revenue of 0.
    // ToAdImpression cannot make that difference, and gives 0 for both.
    if (adInfo.revenue) {
        parameters.push_back({"revenue", *adInfo.revenue});
    }
    parameters.push_back({"precision", adInfo.precision});
    parameters.push_back({"encryptedCPM", adInfo.encryptedCPM});
    return parameters;
}

Analytics::AdImpression ToAdImpression(const MediationAdInfo& adInfo, AdType adType) {
    return {mediationService().platformName(), adInfo.adNetwork, enumName(adType), adInfo.adUnitName, "usd",
            adInfo.revenue.GetOrElse(0)};
}

MediationAdNetwork::MediationAdNetwork(const AdsConfig& config, AdEventsReporter reporter)
    : _adEventsReporter(std::move(reporter)) {
    logMediation("Initializing the mediation service", LogT::Info);
    IMediationService& service = mediationService();
    // The subscriptions belong to the application's run and not to this object. Their handlers
    // therefore capture copies and the shared initialized flag, never this, and remain valid after
    // the network is gone.
    const ITracker wholeRun = ASync::applicationTracker();
    service.onImpressionData.Subscribe(wholeRun, [reporter = _adEventsReporter](const MediationImpression& data) {
        const Analytics::AdImpression impression{
            mediationService().platformName(), data.adNetwork, data.adFormat,
            data.mediationAdUnitName,          "USD",          data.revenue.GetOrElse(0)};
        Log::Debug(format("MediationAdNetwork: ImpressionDataReadyEvent {}.", impression.ToString()));
        reporter.ReportAdImpression(impression);
    });
    directAtChildren(service);

    service.onInitSuccess.Subscribe(wholeRun, [isInitialized = _isInitialized] {
        logMediation("OnInitSuccess", LogT::Info);
        *isInitialized = true;
    });
    // Checks the flag when it runs, not when it is scheduled, so a start that has succeeded in the
    // meantime is not repeated.
    const auto retry = [isInitialized = _isInitialized, appKey = config.mediation.appKey] {
        if (!*isInitialized) {
            logMediation("Retrying the initialization", LogT::Info);
            mediationService().initialize(appKey);
        }
    };
    service.onInitFailed.Subscribe(wholeRun, [retry](const MediationError& error) {
        logMediation("OnInitFailed: " + textOf(error), LogT::Error);
        // Each failure schedules one further attempt, and a failure of that attempt comes back
        // here. If the start fails at 0 seconds and the retry at 60 fails at 65, the next attempt
        // is at 125. There is no limit on the number of attempts.
        ASync::WithDelay(RETRY_INITIALIZATION_SECONDS, retry);
    });
    // Comes last, so that the flags are set and no early success or failure goes unheard.
    service.initialize(config.mediation.appKey);
}

std::shared_ptr<IInterstitialAd> MediationAdNetwork::CreateInterstitialAdUnit(const std::string& adUnitId) {
    return std::make_shared<Interstitial>(adUnitId, _adEventsReporter);
}

} // namespace dv::services
