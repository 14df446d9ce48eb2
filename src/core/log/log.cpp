/*
 * Sends log messages to standard error and to the listeners of the log events. The functions for
 * the single levels go through toConsole() first and then, above Debug, raise the event of their
 * level. LogTimeScope measures a phase and reports through Log::Info() unless it was given its own
 * action. The printed level and the events are shared by all threads.
 */
#include "core/log/log.h"

#include "core/values/unmatched_case.h"

#include <atomic>
#include <cstdio>

namespace dv {
namespace {

constexpr float SILENT_MILLISECONDS = 5;

// Atomic because one thread may change it while others log.
std::atomic<LogT> printedLevel = LogT::Info;

void print(const Log::Entry& entry) {
    // Indexed by the value of LogT, so the order must follow the enum: Warning is 2 and gives
    // "warning".
    constexpr std::array LABELS{"debug", "info", "warning", "error", "exception"};
    const std::string about = entry.context.empty() ? "" : " (" + entry.context + ")";
    // One write for the whole line, so that lines from different threads do not mix.
    std::fputs(format("[{}] {}{}\n", LABELS.at(static_cast<std::size_t>(entry.level)), entry.text, about).c_str(),
               stderr);
}

std::string contextText(const std::string& key, const std::string& value) {
    return "Context=[" + key + ", " + value + "]";
}

} // namespace

std::string messageOf(const std::exception_ptr& exception) {
    if (!exception) {
        return "";
    }
    // An exception_ptr can only be inspected by rethrowing it. The text is copied into the result
    // before the exception goes away.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "An exception of an unknown kind.";
    }
}

void Log::toConsole(dv::LogT level, const std::string& text, const AnyHandle& context) {
    // The entry is built in full even when it is not printed, because the listeners of
    // consoleEvent() receive every level. Printing comes first, so a listener that throws cannot
    // suppress the line.
    const Entry entry{level, text, context ? context.ToString() : ""};
    if (level >= printedLevel) {
        print(entry);
    }
    consoleEvent().raise(entry);
}

void Log::setPrintedLevel(dv::LogT level) {
    printedLevel = level;
}

void Log::Debug(const std::string& message, const AnyHandle& context) {
    toConsole(LogT::Debug, message, context);
}

void Log::Info(const std::string& message) {
    toConsole(LogT::Info, message);
    infoEvent().raise(message);
}

void Log::Warning(const std::string& message, const AnyHandle& context) {
    toConsole(LogT::Warning, message, context);
    warningEvent().raise(message);
}

void Log::Warning(const std::string& message, const Object* context) {
    Warning(message, AnyHandle(context));
}

void Log::Error(const std::string& message, const AnyHandle& context) {
    toConsole(LogT::Error, message, context);
    errorEvent().raise(message);
}

void Log::Error(const std::string& message, const Object* context) {
    Error(message, AnyHandle(context));
}

void Log::Error(const std::string& message, const std::string& customKey, const std::string& customValue) {
    // The key goes first so that a listener to the error event already has it when the message
    // arrives.
    SetCustomKey(customKey, customValue);
    toConsole(LogT::Error, message + ". " + contextText(customKey, customValue));
    errorEvent().raise(message);
}

void Log::Exception(const std::exception_ptr& exception) {
    toConsole(LogT::Exception, messageOf(exception));
    exceptionEvent().raise(exception);
}

void Log::Exception(const std::exception_ptr& exception, const std::string& customKey, const std::string& customValue) {
    SetCustomKey(customKey, customValue);
    // Here the key and value stand before the message, while the event carries the exception
    // itself.
    toConsole(LogT::Exception, contextText(customKey, customValue) + ": " + messageOf(exception));
    exceptionEvent().raise(exception);
}

void Log::SetCustomKey(const std::string& key, const std::string& value) {
    setCustomKeyEvent().raise({key, value});
}

// This function hides the enum of the same name, hence dv::LogT in the parameter. Before a :: the
// lookup ignores functions, so the cases below still name the enum.
void Log::LogT(const std::string& message, dv::LogT logT) {
    switch (logT) {
    case LogT::Debug:
        return Debug(message);
    case LogT::Info:
        return Info(message);
    case LogT::Warning:
        return Warning(message);
    case LogT::Error:
        return Error(message);
    case LogT::Exception:
        // Wrapped because listeners expect an exception_ptr; messageOf() gets the same text back
        // out.
        return Exception(std::make_exception_ptr(std::runtime_error(message)));
    }
    // Reached only by a value that is none of the enumerators.
    throw UnmatchedCase(logT);
}

// Like the other events, created on first use, which C++ makes thread-safe, so code that logs
// during static initialization finds it ready.
LogEvent<std::string>& Log::infoEvent() {
    static LogEvent<std::string> event;
    return event;
}

LogEvent<std::string>& Log::warningEvent() {
    static LogEvent<std::string> event;
    return event;
}

LogEvent<std::string>& Log::errorEvent() {
    static LogEvent<std::string> event;
    return event;
}

LogEvent<std::exception_ptr>& Log::exceptionEvent() {
    static LogEvent<std::exception_ptr> event;
    return event;
}

LogEvent<Log::CustomKey>& Log::setCustomKeyEvent() {
    static LogEvent<CustomKey> event;
    return event;
}

LogEvent<Log::Entry>& Log::consoleEvent() {
    static LogEvent<Entry> event;
    return event;
}

LogTimeScope::LogTimeScope(std::string title, bool logStart, LogAction customLogAction)
    : _title(std::move(title)), _logStart(logStart), _customLogAction(std::move(customLogAction)) {
    // The clock is already running, as _timestamp is set before the body, so the time includes
    // writing this line.
    if (_logStart) {
        emit("--- STARTING `" + _title + "` ---");
    }
}

LogTimeScope::~LogTimeScope() {
    try {
        Dispose();
    } catch (...) {
        // An exception that left a destructor would end the program, and a custom action or a
        // listener may throw. It goes to the console without raising exceptionEvent().
        Log::toConsole(LogT::Exception, messageOf(std::current_exception()));
    }
}

void LogTimeScope::Dispose() {
    // The flag is set before anything is logged, so the destructor stays silent after an early
    // Dispose(), even one that threw.
    if (std::exchange(_ended, true)) {
        return;
    }
    const float milliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - _timestamp).count();
    if (_logStart) {
        emit(format("--- FINISHING `{}` took {}ms ---", _title, milliseconds));
    } else if (milliseconds > SILENT_MILLISECONDS) {
        emit(format("`{}` took {}ms", _title, milliseconds));
    }
}

void LogTimeScope::emit(const std::string& line) const {
    if (_customLogAction) {
        _customLogAction(line);
    } else {
        Log::Info(line);
    }
}

} // namespace dv
