/*
 * Counts a start in the constructor, once per application object, and keeps both counters in the
 * preferences. The total only grows, while the other restarts when the version changes.
 */
#include "services/analytics/app_session_tracker.h"

#include "engine/storage/preferences.h"
#include "kit/preferences/pref_val.h"
#include "services/settings/defines.h"

namespace dv::services {

AppSessionTracker& AppSessionTracker::instance() {
    return app().local<AppSessionTracker>();
}

AppSessionTracker::AppSessionTracker() : _appTotalSessionCount(PrefVal::UInt(SESSION_COUNT_TOTAL, 0)) {
    // Compare before the new version is stored below, or it would always match. After 4 earlier
    // starts, the same version stores 5 and a changed one stores 1.
    const bool isSameVersion = preferences().getString(APP_VERSION) == applicationVersion();
    const auto earlierStarts = isSameVersion ? static_cast<unsigned>(sessionCountForCurrentVersion()) : 0;
    preferences().setString(APP_VERSION, applicationVersion());
    preferences().setInt(SESSION_COUNT_CURRENT_VERSION, static_cast<int>(earlierStarts + 1));
    _appTotalSessionCount.Set(sessionCountTotal() + 1);
}

int AppSessionTracker::sessionCountForCurrentVersion() const {
    return preferences().getInt(SESSION_COUNT_CURRENT_VERSION);
}

} // namespace dv::services
