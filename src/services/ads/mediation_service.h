/*
 * Sets out how the game talks to an ads mediation service, with a local version that needs no
 * network. Requests return no result: answers arrive through the subjects of the service or of the
 * interstitial, so a caller subscribes to those and then asks. Initialisation and impression data
 * are reported by the service, loading and showing by the unit itself.
 */
#pragma once

#include "core/reactive/subject.h"

namespace dv::services {

// The local service fills in only adUnitName and adNetwork. An absent revenue means that it is not
// known, which differs from an ad that earned 0.
struct MediationAdInfo {
    std::string auctionId;
    std::string adUnitName;
    std::string ab;
    std::string segmentName;
    std::string adNetwork;
    std::string instanceName;
    std::string instanceId;
    Option<double> revenue;
    std::string precision;
    std::string encryptedCPM;
};

struct MediationError {
    int errorCode = 0;
    std::string message;
};

struct MediationImpression {
    std::string adNetwork;
    std::string adFormat;
    std::string mediationAdUnitName;
    Option<double> revenue;
};

/// The mediation service's object for one interstitial unit.
class IMediationInterstitial {
public:
    virtual ~IMediationInterstitial() = default;

    // The answer is onLoaded or onLoadFailed. It may never come, as Outcome::Silence imitates, so
    // a caller needs a time limit.
    virtual void load() = 0;
    virtual bool isReady() const = 0;
    virtual void show() = 0;

    Subject2<MediationAdInfo> onLoaded;
    Subject2<MediationError> onLoadFailed;
    Subject2<MediationAdInfo> onDisplayed;
    Subject2<std::pair<MediationAdInfo, MediationError>> onDisplayFailed;
    Subject2<MediationAdInfo> onClosed;
};

/// The platform's ads mediation service.
class IMediationService {
public:
    // The defaults claim consent and no child protection, so a caller that needs coppa must set
    // it.
    struct Privacy {
        bool ccpa = false;
        bool coppa = false;
        std::map<std::string, bool> gdprConsents;
        bool consent = true;
    };

    virtual std::string platformName() const = 0;
    virtual void setMetaData(std::string key, std::string value) = 0;
    virtual void setPrivacy(Privacy privacy) = 0;
    virtual void initialize(const std::string& appKey) = 0;
    /// The floor is in US dollars.
    virtual std::shared_ptr<IMediationInterstitial> createInterstitial(const std::string& adUnitId,
                                                                       Option<float> bidFloor) = 0;

    Subject2<Unit> onInitSuccess;
    Subject2<MediationError> onInitFailed;
    Subject2<MediationImpression> onImpressionData;

protected:
    // Protected and not virtual, so nobody can delete a service through this interface.
    ~IMediationService() = default;
};

/// Asks nobody, and so never has an ad. Tests script other outcomes; each answer comes a frame after its request.
class LocalMediationService final : public IMediationService {
public:
    enum class Outcome { Success, Failure, Silence };

    std::string platformName() const override { return "local"; }
    // Appends, so repeated keys stay visible to a test in the order in which they were set.
    void setMetaData(std::string key, std::string value) override { metaData.emplace_back(key, value); }
    void setPrivacy(Privacy wanted) override { privacy = std::move(wanted); }
    void initialize(const std::string& appKey) override;
    std::shared_ptr<IMediationInterstitial> createInterstitial(const std::string& adUnitId,
                                                               Option<float> floor) override;

    // With these defaults initialisation succeeds but loads fail, so a test that wants a loaded ad
    // sets loadOutcome to Success before it calls load().
    Outcome initOutcome = Outcome::Success;
    Outcome loadOutcome = Outcome::Failure;
    Outcome showOutcome = Outcome::Success;

    // What it was told.
    std::vector<std::pair<std::string, std::string>> metaData;
    Privacy privacy;
    Option<float> bidFloor;
};

/// The one that the game runs with.
LocalMediationService& mediationService();

} // namespace dv::services
