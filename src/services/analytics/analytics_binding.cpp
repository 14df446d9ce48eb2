/*
 * Passes analytics events on to whoever has subscribed, and adds up the time spent in places.
 * Names are shortened first, and an event without subscribers is dropped with an error. A place
 * runs from its activation to its deactivation; a pause of the application closes the running
 * places, remembers them and sends the totals, and on return they count on from that moment.
 * Nothing here resets the totals, so each report holds the sums so far and not the time since the
 * last one.
 */
#include "services/analytics/analytics_binding.h"

#include "core/text/strings.h"
#include "core/text/utf16.h"
#include "engine/loop/application.h"
#include "kit/scheduling/async.h"
#include "services/console/dev_console.h"

namespace dv::services {
namespace {

constexpr int LONGEST_EVENT_NAME = 40;
constexpr std::size_t MOST_PARAMETERS = 25;

template <class A>
bool isHeard(const AnalyticsEvent<A>& event) {
    if (!event.hasSubscribers()) {
        Log::Error(AnalyticsBinding::NOT_INITIALIZED_ERROR);
        return false;
    }
    return true;
}

} // namespace

AnalyticsBinding& AnalyticsBinding::instance() {
    return app().local<AnalyticsBinding>();
}

// The limit counts UTF-16 units and not bytes: 30 Cyrillic letters take 60 bytes but pass
// unchanged.
std::string AnalyticsBinding::ValidateEventName(const std::string& eventName) {
    // No character is shorter than a byte, so most names need no decoding.
    if (eventName.size() <= LONGEST_EVENT_NAME || ToUtf16(eventName).size() <= LONGEST_EVENT_NAME) {
        return eventName;
    }
    Log::Error(
        dv::format("Analytics event name length over {}, truncating. eventName=[{}].", LONGEST_EVENT_NAME, eventName));
    return Truncate(eventName, LONGEST_EVENT_NAME);
}

AnalyticsBinding::AnalyticsBinding() {
    ASync::onAppPause().Subscribe(_tracker, [this](bool paused) {
        if (paused) {
            // The order matters. deactivate() adds no time once _paused is set, so the places are
            // closed first, and the totals are sent last to include what closing added.
            closeRunningPlaces();
            _paused = true;
            sendTimeSpent();
        } else {
            _paused = false;
            timeAppWasUnpaused = clocks().realTime();
            // A place that was entered in the background counts from now, like those that were open before it.
            for (auto& [place, data] : _timeSpentPlaces) {
                if (data.activatedAt) {
                    data.activatedAt = timeAppWasUnpaused;
                }
            }
        }
    });
    DevConsole::onSwipeSequenceComplete().Subscribe(_tracker, [this] { LogEvent("DevConsole_SwipeComplete"); });
    DevConsole::onPinComplete().Subscribe(_tracker, [this] { LogEvent("DevConsole_PinComplete"); });
}

AnalyticsBinding::~AnalyticsBinding() {
    // The subscriptions hold a bare pointer to this object, so they must end before its fields do.
    _tracker.Dispose();
}

void AnalyticsBinding::LogEvent(const std::string& evt) {
    const std::string name = ValidateEventName(evt);
    if (isHeard(onEvent)) {
        Log::Debug("Logging analytics event [" + name + "].");
        onEvent.raise(name);
    }
}

void AnalyticsBinding::LogEvent(const std::string& evt, const Analytics::Parameters& parameters) {
    const std::string name = ValidateEventName(evt);
    if (isHeard(onEventWithParams)) {
        Log::Debug("Logging analytics event [" + name + "], with params " + MkStr(parameters, ", ") + ".");
        onEventWithParams.raise({name, parameters});
    }
}

void AnalyticsBinding::LogAdImpressionEvent(const Analytics::AdImpression& adImpression) {
    if (isHeard(onAdImpressionEvent)) {
        Log::Debug("Logging analytics event [ad_impression], with params " + adImpression.ToString() + ".");
        onAdImpressionEvent.raise(adImpression);
    }
}

void AnalyticsBinding::LogEventTimeSpent(const std::string& place, bool isActive) {
    // Shortened before it serves as a key, so that a long name finds the same entry when the place
    // is left.
    const std::string name = ValidateEventName(place);
    if (!isHeard(onEvent)) {
        return;
    }
    if (!isActive) {
        deactivate(name);
    } else if (TimeSpentData& data = _timeSpentPlaces[name]; !data.activatedAt) {
        // Reached only if the place has no start time, so a repeated activation does not restart
        // its clock.
        data.activatedAt = clocks().realTime();
    }
}

void AnalyticsBinding::deactivate(const std::string& place) {
    // Looked up before the erase, since the checks below need the answer.
    const bool wasActiveBeforePause = _previouslyRegisteredPlacesBeforePause.contains(place);
    _previouslyRegisteredPlacesBeforePause.erase(place);

    TimeSpentData* data = _timeSpentPlaces.find(place);
    if (!data) {
        Log::Error("Error stopping times spent event at [" + place + "], because there was no place registered.");
    } else if (!data->activatedAt && !wasActiveBeforePause) {
        Log::Error("Error stopping times spent event at [" + place + "], because the place was not activated.");
    } else {
        // Everything was closed when the game went to the background, and nothing counts until it is back.
        if (!_paused) {
            // A place closed by a pause has no start time and counts from the return. Opened at 10
            // and paused at 30, it gains 20; with the game back at 100 and the place left at 115,
            // it gains 15 more, 35 in all.
            data->totalTimeSpent += clocks().realTime() - data->activatedAt.GetOrElse(timeAppWasUnpaused);
        }
        data->activatedAt = None;
    }
}

void AnalyticsBinding::closeRunningPlaces() {
    for (const auto& [place, data] : _timeSpentPlaces) {
        // A place that was open before an earlier pause has no start time but is still remembered,
        // and its time since the return must be added too.
        if (data.activatedAt || _previouslyRegisteredPlacesBeforePause.contains(place)) {
            deactivate(place);
            // Must follow deactivate(), which erases the place from this set.
            _previouslyRegisteredPlacesBeforePause.insert(place);
        }
    }
}

void AnalyticsBinding::sendTimeSpent() {
    std::vector<Analytics::Parameters> batches;
    for (const auto& [place, data] : _timeSpentPlaces) {
        // Starts another event when the last is full: 60 places go out as 25, 25 and 10. Without
        // places nothing is sent.
        if (batches.empty() || batches.back().size() == MOST_PARAMETERS) {
            batches.emplace_back();
        }
        batches.back().push_back({place, static_cast<double>(data.totalTimeSpent)});
    }
    for (const Analytics::Parameters& batch : batches) {
        LogEvent("C_TimeSpent", batch);
    }
}

} // namespace dv::services
