#pragma once

#include "core/async/task.h"
#include "services/analytics/analytics.h"

#include <deque>

namespace dv::services {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableUpdateRequired, UnavailableOther };

/// The platform's analytics service. Its remote configuration and crash reporter come up with it.
class IAnalyticsService {
public:
    virtual Task<DependencyStatus> checkAndFixDependencies() = 0;
    virtual void logEvent(const std::string& name, const Analytics::Parameters& parameters) = 0;

protected:
    ~IAnalyticsService() = default;
};

/// The one that the game runs with.
IAnalyticsService& analyticsService();

/// Sends nothing anywhere, and remembers the latest events. Tests reach it through `app().local`.
class LocalAnalyticsService final : public IAnalyticsService {
public:
    struct Event {
        std::string name;
        Analytics::Parameters parameters;
    };

    Task<DependencyStatus> checkAndFixDependencies() override { return dependencyCheck; }
    void logEvent(const std::string& name, const Analytics::Parameters& parameters) override;

    /// Oldest first.
    const std::deque<Event>& events() const { return _events; }
    std::vector<Event> eventsNamed(std::string_view name) const;

    /// Replace it before the first frame for a check that is slow, says no or fails.
    Task<DependencyStatus> dependencyCheck = Task<DependencyStatus>::completed(DependencyStatus::Available);

private:
    std::deque<Event> _events;
};

} // namespace dv::services
