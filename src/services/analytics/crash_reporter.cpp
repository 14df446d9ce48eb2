/*
 * Keeps a bounded record of log lines and non-fatal reports in memory, behind one mutex so that
 * threads can write and read it together. The application holds one share of the reporter and
 * callers receive others.
 */
#include "services/analytics/crash_reporter.h"

#include "engine/loop/application.h"

namespace dv::services {
namespace {

struct SharedReporter {
    std::shared_ptr<LocalCrashReporter> reporter = std::make_shared<LocalCrashReporter>();
};

// Drops the oldest entry once 128 are held. It takes no lock, so callers must already hold the
// mutex.
template <class T>
void keepLatest(std::deque<T>& entries, T entry) {
    constexpr std::size_t ENTRIES_KEPT = 128;
    if (entries.size() == ENTRIES_KEPT) {
        entries.pop_front();
    }
    entries.push_back(std::move(entry));
}

} // namespace

std::shared_ptr<ICrashReporter> crashReporter() {
    return LocalCrashReporter::instance();
}

std::shared_ptr<LocalCrashReporter> LocalCrashReporter::instance() {
    return app().local<SharedReporter>().reporter;
}

void LocalCrashReporter::log(const std::string& line) {
    const std::scoped_lock lock(_mutex);
    keepLatest(_record.lines, line);
}

void LocalCrashReporter::reportNonFatal(const std::string& message, const std::exception_ptr& cause) {
    const std::scoped_lock lock(_mutex);
    // An empty cause stands for a null exception pointer.
    keepLatest(_record.reports, {message, cause ? messageOf(cause) : ""});
}

void LocalCrashReporter::setCustomKey(const std::string& key, const std::string& value) {
    const std::scoped_lock lock(_mutex);
    _record.customKeys[key] = value;
}

// Returns a copy made under the lock, so the caller can read it while others keep writing.
LocalCrashReporter::Record LocalCrashReporter::record() const {
    const std::scoped_lock lock(_mutex);
    return _record;
}

} // namespace dv::services
