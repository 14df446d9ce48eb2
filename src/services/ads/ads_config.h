#pragma once

namespace dv::services {

enum class AdType { Interstitial = 0 };

/// Only `CrossPromo` and `Mediation` have adapters.
enum class AdNetworkType {
    CrossPromo = 0,
    VendorMediation = 1,
    SuperAwesome = 2,
    Kidoz = 3,
    Mediation = 4,
    HuaweiPetal = 100,
    CrazyGames = 150,
    GameDistribution = 151,
    GamePix = 152,
};

/// The name of a network, or its number if it has none.
std::string nameOf(AdNetworkType network);

/// Which units make up the waterfall, and its timing: the JSON of the remote value "AdsPriority".
struct AdsConfig {
    struct MediationSettings {
        std::string appKey;
    };
    struct AdUnit {
        AdNetworkType adNetwork = AdNetworkType::CrossPromo;
        AdType adType = AdType::Interstitial;
        std::string adUnitId;
    };
    /// Durations are in seconds.
    struct WaterfallSettings {
        int maxConcurrentLoadRequests = 1;
        int loadRequestTimeout = 60;
        int penaltyDuration = 10;
        int delayBetweenLoads = 8;
        int maxFallbackDurationAfterFailedShow = 3;
    };

    /// None, after a log, for a text that is malformed, has an unknown member or lacks a needed one.
    static Option<AdsConfig> Parse(const std::string& jsonText);
    /// The text with the mediation service's key blanked, fit for a log or a screen. It need not be sound JSON.
    static std::string withoutAppKey(std::string text);

    MediationSettings mediation;
    WaterfallSettings waterfallSettings;
    /// The first is tried first.
    std::vector<AdUnit> pushAds;
    std::string DebugJsonText;
};

} // namespace dv::services
