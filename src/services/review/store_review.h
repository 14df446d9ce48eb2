#pragma once

#include "core/async/task.h"
#include "engine/loop/application.h"

namespace dv::services {

/// The store's in-app review flow. The store alone decides whether the player sees anything.
class IStoreReview {
public:
    /// The store's error code, or what `launchReviewFlow` needs.
    using Answer = Either<std::string, std::string>;

    /// None if the store could not even be asked.
    virtual Option<Task<Answer>> requestReviewFlow() = 0;
    virtual void launchReviewFlow(const std::string& reviewInfo) = 0;

protected:
    ~IStoreReview() = default;
};

/// There is no store here: it agrees, shows nothing and counts. Reach it through `app().local<LocalStoreReview>()`.
class LocalStoreReview final : public IStoreReview {
public:
    Option<Task<Answer>> requestReviewFlow() override;
    void launchReviewFlow(const std::string&) override { ++launchCount; }

    bool isReachable = true;
    Option<std::string> errorCode;
    int launchCount = 0;
};

class IPlatformRate {
public:
    virtual ~IPlatformRate() = default;
    virtual Task<> TryReview() = 0;
};

/// Runs the store's flow once. A failure is logged, and not retried.
class AndroidRate final : public Object, public IPlatformRate {
public:
    Task<> TryReview() override;

private:
    IStoreReview& _reviewManager = app().local<LocalStoreReview>();
};

} // namespace dv::services
