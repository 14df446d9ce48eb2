/*
 * Checks what reaches the log, what reaches listeners, and in which order. A LogWatcher collects
 * the logged lines so that expected errors can be taken and compared. Listeners capture local
 * variables, so the first test removes its own by token before those go out of scope.
 */
#include "core/values/unmatched_case.h"
#include "support/core/log_watcher.h"

#include <thread>

namespace dv {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

TEST(Log, TheCustomKeyComesFirstAndStaysOutOfTheEvent) {
    test::LogWatcher log;
    std::vector<std::string> heard;
    const auto onKey = Log::setCustomKeyEvent().add([&](const auto& key) { heard.push_back(key.key + key.value); });
    const auto onError = Log::errorEvent().add([&](const auto& message) { heard.push_back(message); });
    Log::Debug("unheard");
    // The key event fires before the error event, and the error event carries the bare message.
    // The context is added only to the logged line.
    Log::Error("Lost", "toy", "7");
    Log::errorEvent().remove(onError);
    Log::setCustomKeyEvent().remove(onKey);
    // Both listeners are gone by now, so this reaches the log but not heard.
    Log::LogT("Later", LogT::Error);
    EXPECT_THROW(Log::LogT("Never", static_cast<LogT>(5)), UnmatchedCase);

    EXPECT_THAT(heard, ElementsAre("toy7", "Lost"));
    EXPECT_THAT(log.takeErrors(), ElementsAre("Lost. Context=[toy, 7]", "Later"));
}

TEST(Log, AListenerRemovedDuringAnEventStillHearsIt) {
    LogEvent<int> event;
    int calls = 0;
    // Declared ahead because the first listener needs the token before the second has been added.
    LogEvent<int>::Token second = 0;
    event.add([&](int) { event.remove(second); });
    second = event.add([&](int) { ++calls; });
    // The first listener removes the second, which still gets this round but not the next, hence
    // one call.
    event.raise(1);
    event.raise(2);
    EXPECT_EQ(calls, 1);
}

TEST(LogTimeScope, ReportsAnnouncedAndSlowPhases) {
    test::LogWatcher log;
    std::vector<std::string> lines;
    const auto record = [&](const std::string& line) { lines.push_back(line); };
    // Disposing writes the finishing line, and the destructor that follows must not write it
    // again.
    LogTimeScope("announced", true, record).Dispose();
    {
        // Without an announcement there is no starting line, and the duration is reported because
        // the phase was slow.
        const LogTimeScope slow("slow", false, record);
        std::this_thread::sleep_for(std::chrono::milliseconds(6));
    }
    EXPECT_THAT(lines, ElementsAre("--- STARTING `announced` ---",
                                   MatchesRegex("--- FINISHING `announced` took [0-9.e-]+ms ---"),
                                   MatchesRegex("`slow` took [0-9.]+ms")));
    // The lines go to the callback given, not to the log as well.
    EXPECT_THAT(log.lines(LogT::Info), testing::IsEmpty());
}

} // namespace
} // namespace dv
