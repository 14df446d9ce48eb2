#pragma once

#include "kit/components/instance_component.h"
#include "services/analytics/analytics_service.h"

namespace dv::services {

/// Starts the platform's analytics service and passes the game's events on to it. Once that is up, the log also goes to
/// the crash reporter.
class AnalyticsManager final : public InstanceComponent<AnalyticsManager> {
public:
    static constexpr const char* MESSAGE_PREFIX = "ZJ:";

    /// An event name as the service accepts it: at most 99 characters, without spaces or Lithuanian accents.
    static std::string FixText(const std::string& name);
    static bool NeedsReplace(char16_t character);
    static std::string CrashReportMessage(const std::string& message);

    void LogEvent(const std::string& name, const Analytics::Parameters& parameters = {}) const;
    void LogAdImpressionEvent(const Analytics::AdImpression& adImpression) const;

    DependencyStatus dependencyStatus() const { return m_DependencyStatus; }
    bool ServiceInitialized() const { return m_DependencyStatus == DependencyStatus::Available; }
    /// From then on the status is final.
    bool wereDependenciesChecked() const { return _wereDependenciesChecked; }

private:
    void RegisterInstance() override;
    void onStart() override;

    Task<> checkDependencies();

    DependencyStatus m_DependencyStatus = DependencyStatus::UnavailableOther;
    bool _wereDependenciesChecked = false;
};

} // namespace dv::services
