/*
 * Loads ad units in order of priority and shows the first that is ready. Waterfall::UpdateState()
 * has to be called repeatedly, as it creates the units, notices their changes and starts their
 * loads. Loads and shows are coroutines raced against a time limit, and they hold a shared pointer
 * to their object because it could otherwise be destroyed while they wait. The state of an
 * AdInstance links the two halves: loading moves it to Loaded, and showing spends it.
 */
#include "services/ads/waterfall.h"

#include "core/types/enum_names.h"
#include "engine/loop/clocks.h"
#include "engine/loop/waits.h"

namespace dv::services {
namespace {

constexpr float SHOW_TIMEOUT = 30;

/// The result of `start(token)`, or None, with the token cancelled, once that much game time has passed.
template <class T, class Start>
Task<Option<T>> within(float seconds, Start start) {
    const CancellationSource timeOut;
    const double deadline = clocks().now(Clock::Game) + seconds;
    Task<T> task = start(timeOut.token());
    co_await waitUntil([task, deadline] { return task.isDone() || clocks().hasReached(Clock::Game, deadline); });
    // The task is asked before the clock is blamed, so a result that arrives together with the
    // deadline still counts.
    if (task.isDone()) {
        co_return Some(task.result());
    }
    // Nobody awaits the task from here on, so it is told to stop and then left to end by itself.
    timeOut.cancel();
    std::move(task).forget();
    co_return None;
}

void logWaterfall(const std::string& message, LogT level) {
    Log::LogT("Waterfall: " + message, level);
}

} // namespace

// adNetwork is declared before _network in the class, so it is read from the pointer before that
// is moved away. Swapping the two fields would break this.
AdInstance::AdInstance(std::shared_ptr<IAdNetwork> network, std::string adUnitName,
                       const AdsConfig::WaterfallSettings& waterfallSettings)
    : adNetwork(network->GetAdNetworkType()),
      adUnitName(std::move(adUnitName)),
      _network(std::move(network)),
      _waterfallSettings(waterfallSettings) {}

std::string AdInstance::DebugName() const {
    return format("[{}:Interstitial, adUnitName={}]", nameOf(adNetwork), adUnitName);
}

void AdInstance::LogMessage(const std::string& message, LogT level) const {
    Log::LogT(format("AdInstance: {}: {}", DebugName(), message), level);
}

// Makes at most one change of state, and answers Yes only when it has started a load. Loading and
// Penalized normally end in load(), but a unit that reports an ad is moved to Loaded from
// whichever state it is in.
AdInstance::StartedLoadingAd AdInstance::UpdateState(bool canLoad) {
    // The unit can be created only once its network is up, so until then each call returns here
    // and the next one tries again.
    if (!_adUnit) {
        if (!_network->IsInitialized()) {
            return StartedLoadingAd::No;
        }
        _adUnit = _network->CreateInterstitialAdUnit(adUnitName);
    }
    const bool isLoaded = _adUnit->IsAdLoaded();
    if (isLoaded && _state != State::Loaded) {
        if (!_adUnit->settings().canLoadOutOfPlace) {
            LogMessage(format("Ad state changed to loaded out of place. Current state {}.", enumName(_state)),
                       LogT::Error);
        }
        _state = State::Loaded;
    } else if (_state == State::Initial && canLoad) {
        // Set before load() starts, because load() itself moves the state on.
        _state = State::Loading;
        load().forget();
        return StartedLoadingAd::Yes;
    } else if (_state == State::Loaded && !isLoaded) {
        // The unit no longer has the ad it had. A new load can start at the next call, not in this
        // one.
        _state = State::Initial;
    }
    return StartedLoadingAd::No;
}

Task<> AdInstance::load() {
    const auto self = shared_from_this();
    Option<bool> loaded;
    try {
        loaded = co_await within<bool>(static_cast<float>(_waterfallSettings.loadRequestTimeout),
                                       [unit = _adUnit](CancellationToken token) { return unit->Load(token); });
    } catch (const TaskCancelled&) {
        // A cancellation is passed on, and is neither logged nor punished as a failed load.
        throw;
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    // A time-out leaves None and a caught exception leaves the initial None, so both are penalised
    // like a plain false.
    if (loaded.GetOrElse(false)) {
        _state = State::Loaded;
        co_return;
    }
    _state = State::Penalized;
    co_await delay(static_cast<float>(_waterfallSettings.penaltyDuration), Clock::Real);
    // UpdateState() may have found an ad during the wait. The state is then no longer Penalized
    // and must not be reset.
    if (_state == State::Penalized) {
        _state = State::Initial;
    } else {
        LogMessage(format("Ad was penalized, but state was {} after penalty.", enumName(_state)), LogT::Error);
    }
}

Task<InterstitialAd::IResult> AdInstance::Show() {
    const auto self = shared_from_this();
    LogMessage(format("Showing ad. Current state {}.", enumName(_state)), LogT::Info);
    // Reset before the wait and not after it: UpdateState() may start the next load while this ad
    // is on the screen, and a late reset would wipe that out.
    _state = State::Initial;
    const auto result = co_await within<InterstitialAd::IResult>(
        SHOW_TIMEOUT, [unit = _adUnit](CancellationToken token) { return unit->TryShow(token); });
    LogMessage(result ? format("Ad showed successfully, result - {}.", result->ToString())
                      : "Time out while waiting for a result. Returning success result.",
               LogT::Info);
    // An ad that has not answered may still be on the screen. Counting it as shown stops the
    // waterfall from opening another one over it.
    co_return result.GetOrElse(InterstitialAd::Shown());
}

void Waterfall::UpdateState() {
    const auto loading = std::ranges::count_if(_ads, &AdInstance::IsLoading);
    for (const auto& ad : _ads) {
        const float now = clocks().unscaledTime();
        // With nothing loading, the delay is ignored. Say the limit is 2, the delay 10 and a load
        // began at 100: while it runs, later passes allow another only after 110, but if it ends
        // at 103 the next pass need not wait.
        const bool canLoad =
            loading == 0 || (loading < _waterfallSettings.maxConcurrentLoadRequests && _canLoadNextAdAt < now);
        if (ad->UpdateState(canLoad) == AdInstance::StartedLoadingAd::Yes) {
            _canLoadNextAdAt = now + static_cast<float>(_waterfallSettings.delayBetweenLoads);
        }
    }
}

std::vector<AdNetworkType> Waterfall::GetAllAvailableAds() const {
    std::vector<AdNetworkType> networks;
    for (const auto& ad : _ads) {
        if (ad->IsReady()) {
            networks.push_back(ad->adNetwork);
        }
    }
    return networks;
}

Task<Waterfall::Shown> Waterfall::ShowAdForResult() {
    const auto self = shared_from_this();
    // The time counts from the request, not from the failure. With a maximum of 5 and a request at
    // 100, a show that fails at 104 leads on to the next ad, while one that fails at 106 ends the
    // search with its error.
    const float lastFallback =
        clocks().unscaledTime() + static_cast<float>(_waterfallSettings.maxFallbackDurationAfterFailedShow);
    for (const auto& ad : _ads) {
        // Asked when its turn comes, so an ad that became ready during an earlier failed show can
        // still be taken.
        if (!ad->IsReady()) {
            logWaterfall("ad not ready for instance " + ad->DebugName() + ".", LogT::Debug);
            continue;
        }
        const InterstitialAd::IResult result = co_await ad->Show();
        if (!HandleInterstitialResult(*ad, result, clocks().unscaledTime() <= lastFallback)) {
            logWaterfall("Ad show resulted in Return. Returning with a show result. Ad=" + ad->DebugName(),
                         LogT::Debug);
            co_return Shown{Some(result), ad->adUnitName};
        }
        logWaterfall("Ad show resulted in Continue. Trying to show another ad. Ad=" + ad->DebugName(), LogT::Debug);
    }
    // Also reached when the ready ads failed early enough to fall back and none was left. Their
    // errors are only in the log, and the result is None.
    logWaterfall("Could not find any ad to show.", LogT::Info);
    co_return Shown{};
}

bool Waterfall::HandleInterstitialResult(const AdInstance& instance, const InterstitialAd::IResult& result,
                                         bool canFallback) {
    if (!result.error) {
        logWaterfall("Ad=" + instance.DebugName() + " shown.", LogT::Info);
        return false;
    }
    logWaterfall(
        format("Error when trying to show interstitial ad. Ad={}, error={}.", instance.DebugName(), result.ToString()),
        LogT::Error);
    if (!canFallback) {
        logWaterfall("Could not fall back after error, because the wait time was too long.", LogT::Error);
    }
    return canFallback;
}

} // namespace dv::services
