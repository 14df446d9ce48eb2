#pragma once

#include "core/log/log.h"

namespace dv::test {

/// Records the console while it exists. An error or exception that the test has not taken by then fails the test.
///
///     LogWatcher log;
///     load("broken");
///     EXPECT_TRUE(log.take("invalid JSON"));
class LogWatcher {
public:
    LogWatcher();
    ~LogWatcher();

    /// Removes the lines that contain `text`, whatever their level, and says how many there were.
    int take(std::string_view text);
    /// Removes and returns every error and exception.
    std::vector<std::string> takeErrors();
    /// The lines of one level that have not been taken.
    std::vector<std::string> lines(LogT level) const;

private:
    mutable std::mutex _mutex;
    std::vector<Log::Entry> _entries;
    LogEvent<Log::Entry>::Token _token;
};

} // namespace dv::test
