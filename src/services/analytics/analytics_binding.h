#pragma once

#include "core/collections/ordered_map.h"
#include "core/collections/ordered_set.h"
#include "core/reactive/tracker.h"
#include "services/analytics/analytics.h"

#include <atomic>

namespace dv::services {

/// One of the binding's events. Any thread may subscribe, and stays subscribed for the rest of the run.
template <class A>
class AnalyticsEvent {
public:
    void add(std::function<void(const A&)> subscriber) {
        _subscribers.add(std::move(subscriber));
        _hasSubscribers = true;
    }
    bool hasSubscribers() const { return _hasSubscribers; }
    void raise(const A& event) const { _subscribers.raise(event); }

private:
    LogEvent<A> _subscribers;
    std::atomic<bool> _hasSubscribers = false;
};

/// The `IAnalytics` behind `Analytics::instance()`. It talks to no service: it checks names, keeps the time spent in
/// each place and hands every event to its subscribers.
class AnalyticsBinding final : public IAnalytics {
public:
    static constexpr const char* NOT_INITIALIZED_ERROR =
        "AnalyticsManager is not initialized yet. Failed to send event!";

    struct EventWithParams {
        std::string evt;
        Analytics::Parameters parameters;
    };

    struct TimeSpentData {
        float totalTimeSpent = 0;
        /// In real time. None while the place is inactive, and after a pause.
        Option<float> activatedAt;
    };

    static AnalyticsBinding& instance();
    static std::string ValidateEventName(const std::string& eventName);

    AnalyticsBinding();
    ~AnalyticsBinding();

    void LogEvent(const std::string& evt) override;
    void LogEvent(const std::string& evt, const Analytics::Parameters& parameters) override;
    void LogEventTimeSpent(const std::string& place, bool isActive) override;
    void LogAdImpressionEvent(const Analytics::AdImpression& adImpression) override;

    const OrderedMap<std::string, TimeSpentData>& timeSpentPlaces() const { return _timeSpentPlaces; }
    const OrderedSet<std::string>& previouslyRegisteredPlacesBeforePause() const {
        return _previouslyRegisteredPlacesBeforePause;
    }

    AnalyticsEvent<std::string> onEvent;
    AnalyticsEvent<EventWithParams> onEventWithParams;
    AnalyticsEvent<Analytics::AdImpression> onAdImpressionEvent;

private:
    void deactivate(const std::string& place);
    void closeRunningPlaces();
    void sendTimeSpent();

    DisposableTracker _tracker;
    OrderedMap<std::string, TimeSpentData> _timeSpentPlaces;
    /// These places count from the last resume.
    OrderedSet<std::string> _previouslyRegisteredPlacesBeforePause;
    float timeAppWasUnpaused = 0;
    /// From a pause to the next resume, when no place counts.
    bool _paused = false;
};

} // namespace dv::services
