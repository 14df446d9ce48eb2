#pragma once

#include "core/objects/handle.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dv {

enum class LogT { Debug, Info, Warning, Error, Exception };

/// The message of a caught exception.
std::string messageOf(const std::exception_ptr& exception);

/// The listeners to one kind of log event. Any thread may use it.
///
/// Listeners run in the order they were added, on the thread that logs and outside the lock. A change takes effect
/// from the next event. A listener that throws stops the rest, and the exception reaches whoever logged.
template <class A>
class LogEvent {
public:
    using Listener = std::function<void(const A&)>;
    using Token = std::uint64_t;

    Token add(Listener listener) {
        const std::scoped_lock lock(_mutex);
        auto next = _listeners ? std::make_shared<List>(*_listeners) : std::make_shared<List>();
        next->emplace_back(++_lastToken, std::move(listener));
        _listeners = std::move(next);
        return _lastToken;
    }

    void remove(Token token) {
        const std::scoped_lock lock(_mutex);
        if (!_listeners) {
            return;
        }
        auto next = std::make_shared<List>(*_listeners);
        std::erase_if(*next, [token](const auto& entry) { return entry.first == token; });
        _listeners = next->empty() ? nullptr : std::move(next);
    }

    void raise(const A& argument) const {
        std::unique_lock lock(_mutex);
        const std::shared_ptr<const List> listeners = _listeners;
        lock.unlock();
        if (!listeners) {
            return;
        }
        for (const auto& entry : *listeners) {
            entry.second(argument);
        }
    }

private:
    using List = std::vector<std::pair<Token, Listener>>;

    mutable std::mutex _mutex;
    std::shared_ptr<const List> _listeners;
    Token _lastToken = 0;
};

/// The one log. Each message goes to the console and, above Debug, is then raised as an event, which is how the
/// crash reporter hears of it. Any thread may log, but only the main thread may pass a `context`.
namespace Log {

/// A name and a value for the crash reporter to attach to its reports.
struct CustomKey {
    std::string key;
    std::string value;
};

/// One line of the console.
struct Entry {
    dv::LogT level;
    std::string text;
    /// The name of the object that the line is about, if any.
    std::string context;
};

void Debug(const std::string& message, const AnyHandle& context = {});
void Info(const std::string& message);
void Warning(const std::string& message, const AnyHandle& context = {});
void Error(const std::string& message, const AnyHandle& context = {});
void Warning(const std::string& message, const Object* context);
void Error(const std::string& message, const Object* context);
/// Sets the custom key first. The console shows it after the message; the event carries the message alone.
void Error(const std::string& message, const std::string& customKey, const std::string& customValue);
/// From a handler: `catch (...) { Log::Exception(std::current_exception()); }`
void Exception(const std::exception_ptr& exception);
void Exception(const std::exception_ptr& exception, const std::string& customKey, const std::string& customValue);
void SetCustomKey(const std::string& key, const std::string& value);
/// For callers that choose the level at run time.
void LogT(const std::string& message, dv::LogT logT);

LogEvent<std::string>& infoEvent();
LogEvent<std::string>& warningEvent();
LogEvent<std::string>& errorEvent();
LogEvent<std::exception_ptr>& exceptionEvent();
LogEvent<CustomKey>& setCustomKeyEvent();

/// Every line of the console, also those below the printed level, for tests and tools to watch.
LogEvent<Entry>& consoleEvent();
/// Writes a line to the console only, and raises none of the events above it.
void toConsole(dv::LogT level, const std::string& text, const AnyHandle& context = {});
/// The least level that is printed to standard error; Info at first.
void setPrintedLevel(dv::LogT level);

} // namespace Log

/// Times a phase of work, until it is destroyed. An announced phase always logs its start and end; any other logs
/// only when it took more than 5 ms.
class LogTimeScope {
public:
    using LogAction = std::function<void(const std::string&)>;

    explicit LogTimeScope(std::string title, bool logStart = false, LogAction customLogAction = {});
    LogTimeScope(const LogTimeScope&) = delete;
    LogTimeScope& operator=(const LogTimeScope&) = delete;
    ~LogTimeScope();

    /// Ends the phase early.
    void Dispose();

private:
    void emit(const std::string& line) const;

    std::string _title;
    bool _logStart;
    LogAction _customLogAction;
    std::chrono::steady_clock::time_point _timestamp = std::chrono::steady_clock::now();
    bool _ended = false;
};

} // namespace dv
