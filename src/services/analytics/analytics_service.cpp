#include "services/analytics/analytics_service.h"

#include "engine/loop/application.h"

namespace dv::services {

IAnalyticsService& analyticsService() {
    return app().local<LocalAnalyticsService>();
}

// Holds at most 256 events: the 257th pushes out the first.
void LocalAnalyticsService::logEvent(const std::string& name, const Analytics::Parameters& parameters) {
    constexpr std::size_t EVENTS_KEPT = 256;
    if (_events.size() == EVENTS_KEPT) {
        _events.pop_front();
    }
    _events.push_back({name, parameters});
}

// Returns copies, still oldest first, so later events do not disturb the result.
std::vector<LocalAnalyticsService::Event> LocalAnalyticsService::eventsNamed(std::string_view name) const {
    std::vector<Event> found;
    std::ranges::copy_if(_events, std::back_inserter(found), [&](const Event& event) { return event.name == name; });
    return found;
}

} // namespace dv::services
