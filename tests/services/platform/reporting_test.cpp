#include "engine/storage/data_folder.h"
#include "engine/storage/preferences.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/app_session_tracker.h"
#include "services/analytics/crash_reporter.h"
#include "services/analytics/zone.h"
#include "services/analytics/zone_manager.h"
#include "services/remote_config/remote_config.h"
#include "services/remote_config/remote_config_check.h"
#include "services/remote_config/remote_config_service.h"
#include "support/engine/inline_content.h"
#include "support/services/services_test.h"

#include <thread>

namespace dv::services {
namespace {

using namespace dv::test;

class AnalyticsTest : public ServicesTest {
protected:
    /// Goes to the background for ten seconds, and gives the totals that were sent, by place.
    std::map<std::string, double> pauseAndResume() {
        // The ten seconds pass while paused, so any of them found in a total would show as an
        // error far above the tolerance of 0.1.
        app().setPaused(true);
        stepSeconds(10);
        app().setPaused(false);
        std::map<std::string, double> totals;
        // The sent numbers are running totals, not increments. A later event for the same place
        // therefore replaces the earlier number in the map instead of being added to it.
        for (const auto& event : analyticsEvents("C_TimeSpent")) {
            for (const Analytics::Parameter& place : event.parameters) {
                totals[place.parameterName] = std::get<double>(place.parameterValue);
            }
        }
        return totals;
    }
};

// The counted stretches are 1, 2 and 1 seconds, so the totals read 1, 3 and 4. The ten seconds of
// each pause and the second after the place is stopped add nothing.
TEST_F(AnalyticsTest, APlaceKeepsCountingAcrossPausesButNotDuringThem) {
    Analytics::instance().LogEventTimeSpent("Kitchen", true);
    stepSeconds(1);
    EXPECT_NEAR(pauseAndResume().at("Kitchen"), 1, 0.1);
    stepSeconds(2);
    EXPECT_NEAR(pauseAndResume().at("Kitchen"), 3, 0.1);
    stepSeconds(1);
    Analytics::instance().LogEventTimeSpent("Kitchen", false);
    stepSeconds(1);
    EXPECT_NEAR(pauseAndResume().at("Kitchen"), 4, 0.1);

    // Stopping a known place twice and stopping one that was never started are told apart by their
    // messages.
    Analytics::instance().LogEventTimeSpent("Kitchen", false);
    EXPECT_EQ(log.take("[Kitchen], because the place was not activated."), 1);
    Analytics::instance().LogEventTimeSpent("Attic", false);
    EXPECT_EQ(log.take("[Attic], because there was no place registered."), 1);
}

// Kitchen keeps the 1 second from before the pause although it is stopped during it. Attic starts
// during the pause, so its 5 seconds there are dropped and only the 2 after the return count.
TEST_F(AnalyticsTest, NoPlaceCountsWhileTheGameIsInTheBackground) {
    Analytics::instance().LogEventTimeSpent("Kitchen", true);
    stepSeconds(1);
    app().setPaused(true);
    stepSeconds(10);
    // A screen can be unloaded, or another shown, before the game comes back.
    Analytics::instance().LogEventTimeSpent("Kitchen", false);
    Analytics::instance().LogEventTimeSpent("Attic", true);
    stepSeconds(5);
    app().setPaused(false);
    stepSeconds(2);
    const auto totals = pauseAndResume();
    EXPECT_NEAR(totals.at("Kitchen"), 1, 0.1);
    EXPECT_NEAR(totals.at("Attic"), 2, 0.1);
}

// An event carries at most 25 places, so 26 of them need two events. Place "1" is visited last and
// ends up alone in the second event, while sorting by name or number would have put it first. No
// time is stepped between the visits and the pause, so places with next to no time are sent too.
TEST_F(AnalyticsTest, TotalsGoInBatchesInTheOrderOfFirstVisits) {
    for (int place = 26; place > 0; --place) {
        Analytics::instance().LogEventTimeSpent(std::to_string(place), true);
    }
    pauseAndResume();
    const auto events = analyticsEvents("C_TimeSpent");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].parameters.size(), 25U);
    ASSERT_EQ(events[1].parameters.size(), 1U);
    EXPECT_EQ(events[1].parameters[0].parameterName, "1");
}

TEST_F(AnalyticsTest, NamesAreCutByCharactersAndCleanedButValuesAreNot) {
    // The name is 40 characters long but 41 bytes in UTF-8, and it passes uncut. Cleaning then
    // turns Ž into Z and drops the space, while the space in the value "red apple" stays.
    Analytics::instance().LogEvent("Ž " + std::string(38, 'a'), {{"item", std::string("red apple")}});
    const auto sent = analyticsEvents("Z" + std::string(38, 'a'));
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].parameters.at(0).ToString(), "[item -> red apple]");

    // This name has 41 characters, one too many: it is logged and cut to 40, the a and 39 of the
    // b's.
    Analytics::instance().LogEvent("ą" + std::string(40, 'b'));
    EXPECT_EQ(log.take("Analytics event name length over 40"), 1);
    EXPECT_EQ(analyticsEvents("a" + std::string(39, 'b')).size(), 1U);
    EXPECT_EQ(AnalyticsManager::FixText("č " + std::string(120, 'x')), "c" + std::string(97, 'x'));
}

TEST_F(AnalyticsTest, AnErrorOnAnyThreadReachesTheCrashReporter) {
    // The join makes sure the error has been logged before the checks read it. No frame is stepped
    // afterwards, so the report may not wait for the main thread's next update.
    std::thread([] { Log::Error("The disk is full"); }).join();
    EXPECT_EQ(log.take("The disk is full"), 1);
    EXPECT_EQ(LocalCrashReporter::instance()->record().reports.at(0).message, "ZJ: The disk is full");
}

TEST_F(AnalyticsTest, StartsAreCountedInTotalAndByVersion) {
    // The stored number starts at the smallest int, -2147483648, so the first start leaves it one
    // higher. The tracker gives the total as a plain unsigned count, 4 at the end.
    EXPECT_EQ(preferences().getInt("servicesSessionCountTotal"), -2147483647);
    restart();
    restart();
    EXPECT_EQ(AppSessionTracker::instance().sessionCountForCurrentVersion(), 3);
    // A stored version that differs from the running one makes the next start look like an update:
    // the count for the version begins again at 1 while the total goes on.
    preferences().setString("servicesAppVersion", "older");
    restart();
    EXPECT_EQ(AppSessionTracker::instance().sessionCountForCurrentVersion(), 1);
    EXPECT_EQ(AppSessionTracker::instance().sessionCountTotal(), 4U);
}

TEST_F(AnalyticsTest, OverlappingZonesBothCountAndADestroyedOneIsLeft) {
    SceneObject& house = makeObject(R"({
        "ZoneManager": {"target": "Eye", "zones": ["Floor", "Nook"]}, "AnalyticsZoneReporter": {"zoneManager": "."},
        "children": {"Eye": {}, "Floor": {"Zone": {"size": [10, 10], "zoneName": "floor"}},
                     "Nook": {"Zone": {"size": [2, 2], "zoneName": "nook"}}}})");
    const ZoneManager& zones = house.requireComponent<ZoneManager>();
    // Both zones hold this point, and FindZone gives the nook. A zone's low edges belong to it and
    // its high edges do not: x = 1 is already outside the nook, which spans -1 to 1, and x = 5 is
    // outside the floor.
    EXPECT_EQ(zones.FindZone({-1, -1})->zoneName(), "nook");
    EXPECT_EQ(zones.FindZone({1, 0})->zoneName(), "floor");
    EXPECT_FALSE(zones.FindZone({5, 0}));

    // The nook is destroyed after 1.5 seconds but is expected to total 2, because its loss is
    // noticed only about half a second later. The floor counts throughout, 1.5 + 2 = 3.5.
    stepSeconds(1.5f);
    house.find("Nook")->destroy();
    stepSeconds(2);
    const auto totals = pauseAndResume();
    EXPECT_NEAR(totals.at("nook"), 2, 0.1);
    EXPECT_NEAR(totals.at("floor"), 3.5, 0.1);
}

class RemoteConfigTest : public ServicesTest {
protected:
    // The fetched value "A" differs from the shipped "B", so a test can tell from the value alone
    // which of the two it got.
    void onStarted() override { dataFolder().write("remote_config.json", R"({"HouseMapVisuals": "A"})"); }

    // Builds a new map on each call, so the answer reflects the config at that moment. The result
    // joins the names of the active visuals, so "AB" or an empty string would reveal that both or
    // neither are shown.
    static std::string shownVisual() {
        SceneObject& map = makeObject(
            R"({"HouseMapVisualsABTest": {"visualA": "A", "visualB": "B"}, "children": {"A": {}, "B": {}}})");
        return std::string(map.find("A")->isActiveSelf() ? "A" : "") + (map.find("B")->isActiveSelf() ? "B" : "");
    }
};

TEST_F(RemoteConfigTest, FetchedValuesReplaceTheShippedOnes) {
    loadServicesWithoutGame();
    const IRemoteConfig& config = RemoteConfig::instance();
    std::string seen;
    const DisposableTracker watching;
    // The subscriber is called at once with the current value and again on a change, which is why
    // seen ends as "BA".
    config.string_().GetReactive(RemoteConfigKey{"HouseMapVisuals"}).Subscribe(watching, [&](const std::string& value) {
        seen += value;
    });
    EXPECT_EQ(shownVisual(), "B");

    ASSERT_TRUE(stepUntil([&] { return config.isFetched(); }));
    EXPECT_EQ(seen, "BA");
    EXPECT_EQ(shownVisual(), "A");
    // GetLocal keeps giving the shipped value after a fetch. CanWatchAds is not in the fetched
    // file and still reads true, whereas a key found nowhere gives 0 and a log message.
    EXPECT_EQ(config.string_().GetLocal({"HouseMapVisuals"}), "B");
    EXPECT_TRUE(config.bool_().GetUnreliable({"CanWatchAds"}));
    EXPECT_EQ(config.long_().GetUnreliable({"Nothing"}), 0);
    EXPECT_EQ(log.take("Fetching GetUnreliable for key=Nothing, but was not found."), 1);
    // Ends the subscription while seen, which the callback writes to, still exists.
    watching.Dispose();
}

TEST_F(RemoteConfigTest, HoweverTheFetchFailsThoseWhoWaitGetTheShippedValue) {
    using enum LocalRemoteConfigService::Outcome;
    // The defaults describe a run in which everything works, so each case below names only the
    // stage that goes wrong.
    struct Case {
        const char* logged;
        LocalRemoteConfigService::Script script = {};
        DependencyStatus status = DependencyStatus::Available;
    };
    for (const Case& failure :
         {Case{"could not resolve all dependencies", {}, DependencyStatus::UnavailableDisabled},
          Case{"faulted while SetDefaultAsync", {.setDefaults = Fails}},
          Case{"faulted while FetchAsync", {.fetch = Fails}}, Case{"faulted while FetchAsync", {.fetch = TimesOut}},
          Case{"faulted while ActivateAsync", {.activate = IsCancelled}}}) {
        SCOPED_TRACE(failure.logged);
        // The outcomes are scripted after the restart and before the services load, so that the
        // load runs into them. The timeout of 200 ms lets the fetch that times out finish within
        // the limit of 30 given to stepUntil.
        restart();
        app().local<LocalAnalyticsService>().dependencyCheck = Task<DependencyStatus>::completed(failure.status);
        app().local<LocalRemoteConfigService>().script = failure.script;
        remoteConfigService().setFetchSettings({.fetchTimeoutMs = 200}).forget();
        loadServicesWithoutGame();
        const Future<std::string> visuals = RemoteConfig::instance().string_().GetRemote({"HouseMapVisuals"});

        ASSERT_TRUE(stepUntil([&] { return visuals.isCompleted(); }, 30));
        EXPECT_EQ(*visuals.value(), "B");
        // Initialized means that the attempt is over, not that it succeeded: it completes here
        // while isFetched stays false.
        EXPECT_TRUE(RemoteConfig::instance().initialized().isCompleted());
        EXPECT_FALSE(RemoteConfig::instance().isFetched());
        EXPECT_EQ(log.take(failure.logged), 1);
    }
    checkRemoteConfig();
    EXPECT_EQ(log.take("Remote config not yet fetched. Check internet connection."), 1);
}

TEST_F(RemoteConfigTest, AFaultyDefaultSaysWhatIsWrongWithIt) {
    // Doubled braces are literal ones in a format string, so `"Type": 0` becomes `{"Key": "K",
    // "Type": 0}`. An empty result means that nothing was thrown, which is why the checks against
    // "" below only ask for some failure.
    const auto failureOf = [](std::string_view members) -> std::string {
        try {
            RemoteConfigKeyAndValue::fromJson(Json::parse(format(R"({{"Key": "K", {}}})", members)));
            return {};
        } catch (const std::exception& error) {
            return error.what();
        }
    };
    EXPECT_EQ(failureOf(R"("Type": 1, "LongValue": "3")"), "Tried parsing K, but LongValue was not of correct type.");
    EXPECT_EQ(failureOf(R"("Type": 0)"), "Tried parsing K, but could not find key BoolValue.");
    EXPECT_NE(failureOf(R"("Type": 3)"), "");
    EXPECT_NE(failureOf(R"("Type": 2, "StringValue": "Nothing.json")"), "");
    EXPECT_EQ(log.take("Error trying to get file `Nothing.json`"), 1);
}

} // namespace
} // namespace dv::services
