/*
 * Answers ad requests from scripted outcomes, without asking a real ad service. A request reads
 * its outcome at once but is answered a frame later, through the subjects, so a caller gets the
 * same asynchronous order as with a real service. The interstitials look their outcomes up in the
 * shared service at each load and show, so a changed outcome also reaches units that were made
 * earlier.
 */
#include "services/ads/mediation_service.h"

#include "engine/loop/application.h"
#include "kit/scheduling/async.h"

namespace dv::services {
namespace {

using Outcome = LocalMediationService::Outcome;

// Silence drops both callbacks, so the request is never answered and the caller's own time limit
// has to end the wait.
void answerNextFrame(Outcome outcome, std::function<void()> success, std::function<void()> failure) {
    if (outcome != Outcome::Silence) {
        ASync::NextFrame(outcome == Outcome::Success ? std::move(success) : std::move(failure));
    }
}

class LocalInterstitial final : public IMediationInterstitial, public std::enable_shared_from_this<LocalInterstitial> {
public:
    explicit LocalInterstitial(const std::string& adUnitId) : _info{.adUnitName = adUnitId, .adNetwork = "local"} {}

    void load() override {
        // The queued callbacks own the unit, so it lives until its answer is pushed even if the
        // caller lets go of it.
        const auto self = shared_from_this();
        answerNextFrame(
            mediationService().loadOutcome,
            [self] {
                self->_isReady = true;
                self->onLoaded.Push(self->_info);
            },
            [self] { self->onLoadFailed.Push({1, "No fill"}); });
    }

    bool isReady() const override { return _isReady; }

    void show() override {
        // Spent at the request, whatever the outcome: after a failed or silent show, another load
        // must succeed before isReady() is true again.
        _isReady = false;
        const auto self = shared_from_this();
        answerNextFrame(
            mediationService().showOutcome,
            [self] {
                const MediationAdInfo& info = self->_info;
                self->onDisplayed.Push(info);
                mediationService().onImpressionData.Push(
                    {info.adNetwork, "interstitial", info.adUnitName, info.revenue});
                self->onClosed.Push(info);
            },
            [self] { self->onDisplayFailed.Push({self->_info, {2, "Display failed"}}); });
    }

private:
    MediationAdInfo _info;
    bool _isReady = false;
};

} // namespace

void LocalMediationService::initialize(const std::string& appKey) {
    answerNextFrame(
        initOutcome, [event = onInitSuccess] { event.Push(); },
        [event = onInitFailed] { event.Push({3, "Initialisation failed"}); });
}

std::shared_ptr<IMediationInterstitial> LocalMediationService::createInterstitial(const std::string& adUnitId,
                                                                                  Option<float> floor) {
    bidFloor = floor;
    return std::make_shared<LocalInterstitial>(adUnitId);
}

LocalMediationService& mediationService() {
    return app().local<LocalMediationService>();
}

} // namespace dv::services
