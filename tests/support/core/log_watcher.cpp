/*
 * Copies console entries into a list as they arrive and lets a test take out those it expects.
 * Errors still in the list when the watcher is destroyed become test failures.
 */
#include "support/core/log_watcher.h"

namespace dv::test {

LogWatcher::LogWatcher() {
    _token = Log::consoleEvent().add([this](const Log::Entry& entry) {
        const std::scoped_lock lock(_mutex);
        _entries.push_back(entry);
    });
}

LogWatcher::~LogWatcher() {
    // Unsubscribing comes first because the callback holds `this`. The mutex is not held here,
    // since takeErrors() locks it itself and it is not recursive.
    Log::consoleEvent().remove(_token);
    for (const std::string& error : takeErrors()) {
        ADD_FAILURE() << "Unexpected error in the log: " << error;
    }
}

int LogWatcher::take(std::string_view text) {
    const std::scoped_lock lock(_mutex);
    return static_cast<int>(std::erase_if(
        _entries, [text](const Log::Entry& entry) { return entry.text.find(text) != std::string::npos; }));
}

std::vector<std::string> LogWatcher::takeErrors() {
    const std::scoped_lock lock(_mutex);
    const auto isError = [](const Log::Entry& entry) { return entry.level >= LogT::Error; };
    std::vector<std::string> errors;
    for (const Log::Entry& entry : _entries | std::views::filter(isError)) {
        errors.push_back(entry.text);
    }
    // Copying and erasing happen under one lock, so an error logged in between cannot be erased
    // without being returned.
    std::erase_if(_entries, isError);
    return errors;
}

std::vector<std::string> LogWatcher::lines(LogT level) const {
    const std::scoped_lock lock(_mutex);
    std::vector<std::string> result;
    for (const Log::Entry& entry : _entries) {
        if (entry.level == level) {
            result.push_back(entry.text);
        }
    }
    return result;
}

} // namespace dv::test
