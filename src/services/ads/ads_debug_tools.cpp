/*
 * Puts manual checks of the ads set-up into the developer console. Two buttons validate the
 * advertising id and the remote configuration, and further ones act directly on the ad units of a
 * waterfall. Outcomes appear as console messages, except that a shown ad's result goes to the log.
 * Button handlers cannot wait, so they start coroutines and let them run on.
 */
#include "services/ads/ads_debug_tools.h"

#include "core/types/enum_names.h"
#include "engine/loop/waits.h"
#include "services/ads/ads_manager.h"
#include "services/console/dev_console.h"
#include "services/remote_config/remote_config.h"

namespace dv::services {
namespace {

using Style = PopupMessage::MessageStyle;

void fail(std::string description) {
    DevConsole::Instance().ShowMessage("Fail", std::move(description), Style::Error);
}

void succeed(std::string description) {
    DevConsole::Instance().ShowMessage("Success!", std::move(description), Style::Success);
}

// The limit setting is tested first, so the id is judged only while tracking is not limited. A
// service that throws gives a failure message as well as a log entry.
void checkAdvertisingId() {
    try {
        const auto info = app().local<LocalAdvertisingIdService>().getAdvertisingIdInfo();
        if (info.isLimitAdTrackingEnabled) {
            fail("Disable limit tracking in Android settings!");
        } else if (info.id != IAdvertisingIdService::BLOCKED_ID) {
            fail("AD ID is not blocked, contact developers to fix it!");
        } else {
            succeed("AD ID is blocked correctly.");
        }
    } catch (const std::exception& error) {
        fail(format("Exception: {}", error.what()));
        Log::Exception(std::current_exception());
    }
}

Task<> checkRemoteAdsConfig() {
    if (!RemoteConfig::instance().isFetched()) {
        fail("Remote config not yet fetched. Check internet connection.");
        co_return;
    }
    // The fetch is checked before this wait, so an early press gets an answer at once.
    const std::string text = co_await RemoteConfig::instance().string_().GetRemote({AdsManager::ADS_PRIORITY});
    // The parsed config is dropped: this only tests the text and leaves the running ads manager
    // alone.
    if (AdsConfig::Parse(text)) {
        succeed("Remote ads config could be parsed.");
    } else {
        fail("Remote config could not be parsed. Fix remote configuration! Config: " + AdsConfig::withoutAppKey(text));
    }
}

// The unit is taken by value so that the coroutine's frame keeps it alive until the show has
// ended.
Task<> showAndLog(std::shared_ptr<IInterstitialAd> unit) {
    const InterstitialAd::IResult result = co_await unit->TryShow({});
    Log::toConsole(LogT::Warning,
                   format("Interstitial ad [{}] was shown with a result {}.", unit->adUnitId, result.ToString()));
}

// Requires an instance whose `debugAdUnit` is not null. The handlers hold shared pointers, so a
// unit stays alive as long as the console keeps its buttons, even if the waterfall has dropped it.
void addUnitButtons(const std::shared_ptr<AdInstance>& instance) {
    DevConsole& console = DevConsole::Instance();
    const std::shared_ptr<IInterstitialAd> unit = instance->debugAdUnit();
    const std::string category = format("[{} Interstitial:{}]", nameOf(instance->adNetwork), instance->adUnitName);
    console.CreateButton("Load", category, [unit] { unit->Load({}).forget(); });
    console.CreateButton("Show", category, [unit] { showAndLog(unit).forget(); });
    console.CreateButton("Is ready?", category, [unit] {
        const bool isReady = unit->IsAdLoaded();
        DevConsole::Instance().ShowMessage("READY?", unit->adUnitId + " is " + (isReady ? "Ready" : "Not ready"),
                                           isReady ? Style::Success : Style::Error);
    });
    // This one captures the instance, because the state belongs to it and not to the network's
    // unit.
    console.CreateButton("Get current state.", category, [instance] {
        DevConsole::Instance().ShowMessage(
            "State", format("{} state is {}.", instance->adUnitName, enumName(instance->state())), Style::Default);
    });
}

} // namespace

Task<> AddValidationButtons() {
    // The console is first touched a frame after the call, not during it.
    co_await nextFrame();
    DevConsole& console = DevConsole::Instance();
    console.CreateButton("AD_ID implementation", DevConsole::QUALITY_CONTROL, checkAdvertisingId);
    console.CreateButton("Validate ads RemoteConfig", DevConsole::QUALITY_CONTROL,
                         [] { checkRemoteAdsConfig().forget(); });
}

Subscription DebugTester(std::shared_ptr<Waterfall> interstitialAdWaterfall) {
    // The handler keeps the waterfall alive for as long as it is subscribed. The units are listed
    // when the console opens, not when this is called.
    return DevConsole::Instance().onFirstOpen().Subscribe([interstitialAdWaterfall] {
        for (const auto& instance : interstitialAdWaterfall->debugAllAds()) {
            // An instance may have no unit yet; it gets no buttons.
            if (instance->debugAdUnit()) {
                addUnitButtons(instance);
            }
        }
    });
}

} // namespace dv::services
