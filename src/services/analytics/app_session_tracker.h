#pragma once

#include "kit/preferences/stored_value.h"

namespace dv::services {

/// Counts the application's starts. The first use in a run counts that run.
class AppSessionTracker {
public:
    static constexpr const char* SESSION_COUNT_TOTAL = "servicesSessionCountTotal";
    static constexpr const char* APP_VERSION = "servicesAppVersion";
    static constexpr const char* SESSION_COUNT_CURRENT_VERSION = "servicesSessionCount";

    static AppSessionTracker& instance();

    AppSessionTracker();

    std::uint32_t sessionCountTotal() const { return _appTotalSessionCount.Get(); }
    /// Since the application's version last changed.
    int sessionCountForCurrentVersion() const;

private:
    StoredValue<std::uint32_t> _appTotalSessionCount;
};

} // namespace dv::services
