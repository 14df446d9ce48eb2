#pragma once

#include <deque>
#include <map>

namespace dv::services {

/// The platform's crash reporter. Any thread may call it.
class ICrashReporter {
public:
    virtual void log(const std::string& line) = 0;
    /// `cause` may be null.
    virtual void reportNonFatal(const std::string& message, const std::exception_ptr& cause) = 0;
    virtual void setCustomKey(const std::string& key, const std::string& value) = 0;

protected:
    ~ICrashReporter() = default;
};

/// The one that the game runs with. Shared, because a worker may be logging while the application ends.
std::shared_ptr<ICrashReporter> crashReporter();

/// Sends nothing anywhere, and remembers the latest lines and reports.
class LocalCrashReporter final : public ICrashReporter {
public:
    struct Report {
        std::string message;
        /// The message of the exception behind it, if any.
        std::string cause;

        bool operator==(const Report&) const = default;
    };

    struct Record {
        std::deque<std::string> lines;
        std::deque<Report> reports;
        std::map<std::string, std::string> customKeys;
    };

    static std::shared_ptr<LocalCrashReporter> instance();

    void log(const std::string& line) override;
    void reportNonFatal(const std::string& message, const std::exception_ptr& cause) override;
    void setCustomKey(const std::string& key, const std::string& value) override;

    Record record() const;

private:
    mutable std::mutex _mutex;
    Record _record;
};

} // namespace dv::services
