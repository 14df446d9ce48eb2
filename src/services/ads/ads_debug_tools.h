#pragma once

#include "core/async/task.h"
#include "core/reactive/subscription.h"

namespace dv::services {

class Waterfall;

/// The platform's advertising id, which a children's game must have blocked.
class IAdvertisingIdService {
public:
    static constexpr const char* BLOCKED_ID = "00000000-0000-0000-0000-000000000000";

    struct Info {
        std::string id = BLOCKED_ID;
        bool isLimitAdTrackingEnabled = false;
    };

    virtual Info getAdvertisingIdInfo() const = 0;

protected:
    ~IAdvertisingIdService() = default;
};

/// This device has none. Tests may give it one, or make it throw.
struct LocalAdvertisingIdService final : IAdvertisingIdService {
    Info getAdvertisingIdInfo() const override { return answer(); }

    std::function<Info()> answer = [] { return Info(); };
};

/// Adds the console's checks of the advertising id and of the remote ads configuration.
Task<> AddValidationButtons();

/// Once the console has been opened, adds buttons that load, show and inspect each unit that exists by then. They
/// bypass the waterfall and the pacing. Disposing the result before that adds none.
Subscription DebugTester(std::shared_ptr<Waterfall> interstitialAdWaterfall);

} // namespace dv::services
