/*
 * Decides whether an interstitial may be shown now, and counts those that were. A request first
 * passes the limits on levels, gap, session and period, and only then asks whether an ad is
 * available. The answer carries a callback that shows the ad and, once that has ended, updates the
 * time and counters which the next request is checked against. The limits are read from the remote
 * configuration on every request, so a change applies without a restart.
 */
#include "services/ads/interstitial_provider.h"

#include "core/collections/sequences.h"
#include "core/json/json.h"
#include "core/types/enum_names.h"
#include "engine/loop/clocks.h"
#include "kit/preferences/pref_val.h"
#include "services/remote_config/remote_config.h"

namespace dv::services {
namespace {

constexpr auto LEVELS_CHANGED_BEFORE_SHOW = "IAds_LevelsChangedBeforeShow";
constexpr auto SECONDS_BETWEEN_ADS_LEGACY = "IAds_SecondsBetweenAds";
constexpr auto CAP_PER_PERIOD_COUNT_LEGACY = "IAds_PeriodInterstitialCount";
constexpr auto CAP_PER_PERIOD_DURATION_MINUTES_LEGACY = "IAds_PeriodInterstitialDurationMinutes";
constexpr auto INTERSTITIAL_GAPS = "IAds_GapsBetweenAds";
constexpr auto INTERSTITIAL_MAX_PER_SESSION = "IAds_MaxPerSession";
constexpr auto INTERSTITIALS_SHOWN_KEY = "InterstitialsShownTotal";

std::int64_t remoteLong(const char* key) {
    return RemoteConfig::instance().long_().GetUnreliable({key});
}

StoredValue<std::uint32_t> interstitialsShownTotal() {
    return PrefVal::UInt(INTERSTITIALS_SHOWN_KEY, 0);
}

// A JsonError gives an empty list, which the caller treats like an empty array: it logs the text
// and uses the single legacy gap.
std::vector<int> parseGaps(const std::string& text) {
    try {
        const Json json = Json::parse(text);
        return ToVector(json.elements(), [](const Json& gap) { return gap.asInt(); });
    } catch (const JsonError&) {
        return {};
    }
}

/// The seconds between the last interstitial and the next. They grow with the number ever shown.
int gapSeconds() {
    if (const auto text = RemoteConfig::instance().string_().GetUnreliableOpt({INTERSTITIAL_GAPS})) {
        if (const std::vector<int> gaps = parseGaps(*text); !gaps.empty()) {
            // The last gap serves for all later ads. With gaps of 60, 90 and 120, a total of 0
            // gives 60, and a total of 5 is held to index 2 and gives 120.
            return gaps[std::min<std::size_t>(interstitialsShownTotal().Get(), gaps.size() - 1)];
        }
        Log::Error("Could not deserialize INTERSTITIAL_GAPS with value " + *text);
    }
    return static_cast<std::int32_t>(remoteLong(SECONDS_BETWEEN_ADS_LEGACY));
}

} // namespace

Option<IInterstitialResult::CanShow> IInterstitialResult::AsCanShow() const {
    const auto* canShow = std::get_if<CanShow>(&_answer);
    return canShow ? Some(*canShow) : Option<CanShow>();
}

std::string IInterstitialResult::ToString() const {
    if (const auto* reason = std::get_if<Reason>(&_answer)) {
        return format("[InterstitialShouldNotBeShown: reason={}]", enumName(*reason));
    }
    const auto* unavailable = std::get_if<Unavailable>(&_answer);
    return unavailable ? enumName(*unavailable) : "CanShow";
}

// The clock starts at construction as if an ad had just ended, so the first interstitial has to
// wait for the gap too.
InterstitialAdsProvider::InterstitialAdsProvider(std::function<bool()> isAvailable,
                                                 std::function<Task<InterstitialAdShowResult>()> tryShow)
    : _isAvailable(std::move(isAvailable)), _tryShow(std::move(tryShow)), _lastAdShownTime(clocks().gameTime()) {}

IInterstitialResult InterstitialAdsProvider::TryGetInterstitial() {
    if (const auto reason = capped()) {
        return *reason;
    }
    if (!_isAvailable()) {
        return IInterstitialResult::Unavailable::HasNoInterstitial;
    }
    // The callback owns the provider, so an answer can still be used after the manager has let go
    // of it.
    return IInterstitialResult::CanShow{[self = shared_from_this()] { return self->show(); }};
}

Option<IInterstitialResult::Reason> InterstitialAdsProvider::capped() {
    using enum IInterstitialResult::Reason;
    if (_levelsChangedCurrentSession < remoteLong(LEVELS_CHANGED_BEFORE_SHOW)) {
        return Some(NotEnoughLevelsChanged);
    }
    if (clocks().gameTime() < _lastAdShownTime + static_cast<float>(gapSeconds())) {
        return Some(AdShownInPastSeconds);
    }
    // A missing or negative value means no limit, while 0 blocks every interstitial.
    const auto most = RemoteConfig::instance().long_().GetUnreliableOpt({INTERSTITIAL_MAX_PER_SESSION});
    if (most && *most >= 0 && _totalInterstitialAdShowsThisSession >= *most) {
        return Some(TooManyAdsShownThisSession);
    }
    if (isCappedInPeriod()) {
        return Some(TooManyAdsShownInPeriod);
    }
    return None;
}

bool InterstitialAdsProvider::isCappedInPeriod() {
    const auto minutes = static_cast<float>(remoteLong(CAP_PER_PERIOD_DURATION_MINUTES_LEGACY));
    // Periods do not follow each other at fixed times: a new one begins with the first check after
    // the old one has run out. With 10 minutes and a start at 0, a check at 600 seconds still
    // counts in the old period, and one at 700 starts the next at 700.
    if (clocks().gameTime() > _capDurationStartTime + minutes * 60) {
        _capDurationStartTime = clocks().gameTime();
        _capAdShows = 0;
    }
    return _capAdShows >= remoteLong(CAP_PER_PERIOD_COUNT_LEGACY);
}

Task<bool> InterstitialAdsProvider::show() {
    const auto self = shared_from_this();
    const InterstitialAdShowResult result = co_await _tryShow();
    // A failed show counts too, so that a broken network cannot interrupt the child at every step.
    if (result != InterstitialAdShowResult::Shown && result != InterstitialAdShowResult::Error) {
        co_return false;
    }
    // Taken after the show has ended, so the time spent watching does not use up the gap.
    _lastAdShownTime = clocks().gameTime();
    ++_totalInterstitialAdShowsThisSession;
    ++_capAdShows;
    interstitialsShownTotal().Set(interstitialsShownTotal().Get() + 1);
    co_return true;
}

} // namespace dv::services
