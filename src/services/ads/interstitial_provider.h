#pragma once

#include "core/async/task.h"

#include <variant>

namespace dv::services {

enum class InterstitialAdShowResult { Shown = 0, Error = 1, NoAd = 2, NotInitialized = 3 };

/// Whether an interstitial may be shown now, and if not, why.
class IInterstitialResult {
public:
    /// It reserves nothing. Its task gives false when there was no ad after all.
    struct CanShow {
        std::function<Task<bool>()> Show;
    };
    enum class Reason {
        NotEnoughLevelsChanged,
        AdShownInPastSeconds,
        TooManyAdsShownInPeriod,
        TooManyAdsShownThisSession
    };
    enum class Unavailable { HasNoInterstitial, NotYetInitialized, AdsNonOperational };

    IInterstitialResult(CanShow canShow) : _answer(std::move(canShow)) {}
    IInterstitialResult(Reason shouldNotBeShown) : _answer(shouldNotBeShown) {}
    IInterstitialResult(Unavailable unavailable) : _answer(unavailable) {}

    Option<CanShow> AsCanShow() const;
    std::string ToString() const;

private:
    std::variant<CanShow, Reason, Unavailable> _answer;
};

/// Paces the interstitials by the remote configuration. A session is as long as one provider lasts.
class InterstitialAdsProvider : public std::enable_shared_from_this<InterstitialAdsProvider> {
public:
    InterstitialAdsProvider(std::function<bool()> isAvailable, std::function<Task<InterstitialAdShowResult>()> tryShow);

    void RegisterLevelChange() { ++_levelsChangedCurrentSession; }
    IInterstitialResult TryGetInterstitial();

private:
    Option<IInterstitialResult::Reason> capped();
    /// Starts a new period when the last is over.
    bool isCappedInPeriod();
    Task<bool> show();

    std::function<bool()> _isAvailable;
    std::function<Task<InterstitialAdShowResult>()> _tryShow;
    std::uint32_t _levelsChangedCurrentSession = 0;
    std::uint32_t _totalInterstitialAdShowsThisSession = 0;
    std::uint32_t _capAdShows = 0;
    // Both in game time.
    float _lastAdShownTime;
    float _capDurationStartTime = 0;
};

} // namespace dv::services
