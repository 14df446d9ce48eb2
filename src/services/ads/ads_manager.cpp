/*
 * Chooses, builds and replaces the app's current ads manager. Start-up runs on the local
 * configuration until the remote one is fetched, then builds a new manager that takes over the
 * networks and matching ad instances of the old one. Each manager drives its waterfall from a
 * one-second loop, which pause, focus and a global suspension can hold back. Shows go through the
 * provider into the same waterfall. `Dispose` on the old manager must come before its successor
 * starts, since each has its own loop and handlers.
 */
#include "services/ads/ads_manager.h"

#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "engine/input/device.h"
#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "kit/components/application_forwarders.h"
#include "services/ads/ads_debug_tools.h"
#include "services/ads/cross_promotion.h"
#include "services/ads/interstitial_trigger.h"
#include "services/ads/mediation_network.h"
#include "services/remote_config/remote_config.h"

namespace dv::services {
namespace {

// Added to the present unscaled time whenever a manager is created: one made at second 12 hands
// its waterfall the time 17.
constexpr float FIRST_LOAD_DELAY = 5;

// One per application. It starts with a placeholder, so the reference holds an object even before
// `Initialize`.
struct CurrentManager {
    RxRef<std::shared_ptr<IAdsManager>> instance{std::make_shared<AdsManagerNotInitialized>()};
    int debugInstanceIndex = 0;
};

void logAds(const std::string& message, LogT level) {
    Log::LogT("AdsManager: " + message, level);
}

// Adds what `config` needs and `networks` lacks, one object per type: three units of one network
// create it once.
void addNetworks(AdsManager::Networks& networks, const AdsConfig& config, const AdEventsReporter& reporter) {
    std::vector<AdNetworkType> wanted;
    for (const AdsConfig::AdUnit& unit : config.pushAds) {
        if (!networks.contains(unit.adNetwork) && !Contains(wanted, unit.adNetwork)) {
            wanted.push_back(unit.adNetwork);
        }
    }
    logAds("Initializing ad networks: " + MkStr(ToVector(wanted, nameOf), ", "), LogT::Info);
    for (const AdNetworkType network : wanted) {
        switch (network) {
        case AdNetworkType::CrossPromo:
            networks[network] = std::make_shared<CrossPromoManager>(reporter);
            break;
        case AdNetworkType::Mediation:
            networks[network] = std::make_shared<MediationAdNetwork>(config, reporter);
            break;
        // These have no adapter and get no entry in the map, so `instancesFor` reports their units
        // and leaves them out.
        case AdNetworkType::VendorMediation:
        case AdNetworkType::SuperAwesome:
        case AdNetworkType::Kidoz:
        case AdNetworkType::HuaweiPetal:
        case AdNetworkType::CrazyGames:
        case AdNetworkType::GameDistribution:
        case AdNetworkType::GamePix:
            break;
        // Reached by a number from the JSON that matches no enumerator.
        default:
            logAds(format("Client does not support AdNetworkType [{}].", nameOf(network)), LogT::Error);
        }
    }
}

// Keeps the order of the config, which is the order of the waterfall. With A and B before and B
// and C now, B is carried over, C is made new and A is dropped.
Waterfall::Instances instancesFor(const AdsConfig& config, const AdsManager::Networks& networks,
                                  const Waterfall::Instances& previous) {
    Waterfall::Instances instances;
    for (const AdsConfig::AdUnit& unit : config.pushAds) {
        const auto network = networks.find(unit.adNetwork);
        const auto same = std::ranges::find_if(previous, [&](const auto& old) {
            return old->adNetwork == unit.adNetwork && old->adUnitName == unit.adUnitId;
        });
        if (network == networks.end()) {
            logAds("Could not find ad network: " + nameOf(unit.adNetwork), LogT::Error);
        } else if (same != previous.end()) {
            // The old object itself is used again, so the state it has reached survives the change
            // of manager.
            instances.push_back(*same);
        } else if (unit.adType == AdType::Interstitial) {
            instances.push_back(std::make_shared<AdInstance>(network->second, unit.adUnitId, config.waterfallSettings));
        } else {
            logAds(format("The unit {} of {} is not an interstitial.", unit.adUnitId, nameOf(unit.adNetwork)),
                   LogT::Error);
        }
    }
    return instances;
}

/// `config` is null only where ads may not be watched.
void setManager(const AdsConfig* config, const AdEventsReporter& reporter) {
    const auto& instance = app().local<CurrentManager>().instance;
    // Null for the placeholder and the non-operational manager, which have nothing to dispose or
    // hand on.
    const auto previous = std::dynamic_pointer_cast<AdsManager>(instance.value());
    if (previous) {
        // This comes before `create`, so that two update loops never run side by side. `previous`
        // still owns the object, and its networks and instances can be read below.
        previous->Dispose();
    }
    if (config && AdsManager::CanWatchAds()) {
        instance.setValue(AdsManager::create(*config, reporter, previous.get()));
    } else {
        instance.setValue(std::make_shared<AdsManagerNonOperational>());
    }
    // Set after the manager itself, so whoever reacts to the flag already finds the new instance.
    AdsBinding::isInitializedAndEnabledRx().setValue(instance.value()->IsInitializedAndEnabled());
}

void setManagerFromLocalConfig(const AdEventsReporter& reporter) {
    logAds("Initializing ads manager with local config.", LogT::Info);
    const auto config = AdsConfig::Parse(RemoteConfig::instance().string_().GetLocal({AdsManager::ADS_PRIORITY}));
    // The local config is the last resort, so a failure here has no fallback and leaves `startUp`
    // as an exception.
    if (!config) {
        throw std::runtime_error("Local ads config could not be parsed. Should not happen.");
    }
    setManager(&*config, reporter);
}

// The reporter is taken by value because it must outlast the waits.
Task<> startUp(AdEventsReporter reporter) {
    AddValidationButtons().forget();
    bool initializedLocally = false;
    while (!RemoteConfig::instance().isFetched()) {
        // `exchange` gives the old value, so the local manager is set up in the first round only;
        // later rounds just wait. If the fetch is already done, the loop is skipped and no local
        // manager is made.
        if (!std::exchange(initializedLocally, true)) {
            setManagerFromLocalConfig(reporter);
        }
        co_await delay(1, Clock::Unscaled);
    }

    if (const auto config =
            AdsConfig::Parse(RemoteConfig::instance().string_().GetUnreliable({AdsManager::ADS_PRIORITY}))) {
        if (initializedLocally) {
            Analytics::instance().LogEvent("ADS_Remote_Fetched_After_Timeout");
        }
        setManager(&*config, reporter);
        co_return;
    }
    // Three outcomes are left: ads that may not be watched switch to the non-operational manager,
    // a missing manager is built from the local config, and a local one already running stays.
    logAds("Remote ads config could not be parsed.", LogT::Error);
    if (!AdsManager::CanWatchAds()) {
        setManager(nullptr, reporter);
    } else if (!initializedLocally) {
        setManagerFromLocalConfig(reporter);
    }
}

// Creates a scene object that outlives scene changes and ties it to `tracker`, which destroys it
// on disposal. The handle is tested because the object may be gone by then.
template <class Forwarder>
Forwarder& addHandler(std::string name, const ITracker& tracker) {
    SceneObject& handler = SceneObject::create(std::move(name));
    handler.keepAcrossScenes();
    tracker.Track([handler = Handle(handler)] {
        if (handler) {
            handler->destroy();
        }
    });
    return handler.addComponent<Forwarder>();
}

} // namespace

void AdsManager::Initialize(std::shared_ptr<IAttributionReporter> attributionReporter) {
    app().tasks().run([&] { return startUp({std::move(attributionReporter)}); }).forget();
}

// Callers get the reactive value, not one manager, and so can follow a replacement.
RxVal<std::shared_ptr<IAdsManager>> AdsManager::Instance() {
    return app().local<CurrentManager>().instance;
}

// Until the fetch, the device language decides; afterwards the remote flag does. The answer can
// therefore change between the local and the remote set-up, and `setManager` asks anew each time.
bool AdsManager::CanWatchAds() {
    const IRemoteConfig& remote = RemoteConfig::instance();
    return remote.isFetched() ? remote.bool_().GetUnreliable({CAN_WATCH_ADS}) : device().language() != "pt";
}

std::shared_ptr<AdsManager> AdsManager::create(const AdsConfig& config, const AdEventsReporter& reporter,
                                               const AdsManager* previous) {
    // Copies the map but shares the networks in it, so a carried-over ad instance still belongs to
    // a network that the new manager knows.
    Networks networks = previous ? previous->_adNetworks : Networks();
    addNetworks(networks, config, reporter);
    auto waterfall = std::make_shared<Waterfall>(
        instancesFor(config, networks,
                     previous ? previous->interstitialAdWaterfall().debugAllAds() : Waterfall::Instances()),
        config.waterfallSettings, clocks().unscaledTime() + FIRST_LOAD_DELAY);
    auto manager = std::make_shared<AdsManager>(std::move(networks), std::move(waterfall));
    // Not part of the constructor: `updateLoop` calls `shared_from_this`, which needs a shared
    // pointer to own the manager already.
    manager->start();
    return manager;
}

// The provider's functions capture the waterfall and the shared flag instead of `this`, so the
// provider does not keep its manager alive. The flag is read at each show, not here.
AdsManager::AdsManager(Networks networks, std::shared_ptr<Waterfall> waterfall)
    : _adNetworks(std::move(networks)),
      _interstitialAdWaterfall(waterfall),
      _interstitialAdsProvider(std::make_shared<InterstitialAdsProvider>(
          [waterfall] { return waterfall->adAvailable(); },
          [waterfall, shouldUpdate = _shouldUpdateManager] { return TryShowInterstitial(waterfall, *shouldUpdate); })) {
}

void AdsManager::start() {
    logAds(format("Initializing ads manager instance, debugInstanceIndex={}.",
                  ++app().local<CurrentManager>().debugInstanceIndex),
           LogT::Debug);
    _tracker.Track(DebugTester(_interstitialAdWaterfall));

    // Disposal cancels this source through the tracker, which is how the loop is told to stop.
    const CancellationSource disposed;
    _tracker.Track([disposed] { disposed.cancel(); });
    updateLoop(disposed.token()).forget();

    auto& pause = addHandler<ApplicationPauseForwarder>("AdsManager pause handler", _tracker);
    auto& focus = addHandler<ApplicationFocusForwarder>("AdsManager focus handler", _tracker);
    // This handler and the focus handler write the same flag, so the latest event decides. They
    // share the flag and do not refer to the manager.
    _tracker.Track(pause.onPauseChanged().Subscribe([shouldUpdate = _shouldUpdateManager](bool paused) {
        *shouldUpdate = !paused;
        logAds(format("game pause state =[{}].", ToString(paused)), LogT::Info);
    }));
    _tracker.Track(focus.onFocusChanged().Subscribe([shouldUpdate = _shouldUpdateManager](bool focused) {
        *shouldUpdate = focused;
        logAds(format("game focus state =[{}].", ToString(focused)), LogT::Info);
    }));
}

Task<> AdsManager::updateLoop(CancellationToken disposed) {
    // Keeps the manager alive while the loop runs. The loop has no exit of its own, so cancelling
    // the wait is what ends it and releases this hold.
    const auto self = shared_from_this();
    for (;;) {
        // Real time keeps the pace independent of the game's time scale.
        co_await delay(1, Clock::Real, disposed);
        // Both conditions are read anew every second, so a skipped round is not made up later.
        if (*_shouldUpdateManager && !AdsBinding::adLoadingSuspendedRx().value()) {
            _interstitialAdWaterfall->UpdateState();
        }
    }
}

Task<InterstitialAdShowResult> AdsManager::TryShowInterstitial(std::shared_ptr<Waterfall> waterfall,
                                                               bool shouldUpdateManager) {
    // This only logs; the show is attempted all the same.
    if (!shouldUpdateManager) {
        logAds("Trying to show interstitial ad but shouldUpdateManager is false.", LogT::Error);
    }
    const auto [result, adUnit] = co_await waterfall->ShowAdForResult();
    logAds(format("Interstitial ad [{}] was shown, with result {}", adUnit, ToString(result)), LogT::Info);
    // An empty result means that no ad was tried, which is kept apart from an ad that was tried
    // and failed.
    if (!result) {
        co_return InterstitialAdShowResult::NoAd;
    }
    co_return result->error ? InterstitialAdShowResult::Error : InterstitialAdShowResult::Shown;
}

std::vector<AdNetworkType> AdsManager::GetAllAvailableAdsFor(AdType adType) const {
    if (adType != AdType::Interstitial) {
        throw std::out_of_range("adType");
    }
    return _interstitialAdWaterfall->GetAllAvailableAds();
}

// Reaches every network in the map, including those taken over from an earlier manager. Networks
// that do not override the call ignore it.
void AdsManager::GameplayStart() {
    for (const auto& [type, network] : _adNetworks) {
        network->GameplayStart();
    }
}

void AdsManager::GamePlayStop() {
    for (const auto& [type, network] : _adNetworks) {
        network->GamePlayStop();
    }
}

} // namespace dv::services
