/*
 * Carries the game's analytics events from AnalyticsBinding to the analytics service, and the log
 * to the crash reporter. Registering the instance subscribes to the binding, and starting it
 * launches an asynchronous dependency check whose result decides what follows. LogEvent tests that
 * result: once it is Available events go on to the service, and until then they are dropped with
 * an error in the log rather than queued. A successful check also creates the log forwarding,
 * which belongs to the application and not to the manager.
 */
#include "services/analytics/analytics_manager.h"

#include "core/text/utf16.h"
#include "core/types/enum_names.h"
#include "services/analytics/analytics_binding.h"
#include "services/analytics/crash_reporter.h"

namespace dv::services {
namespace {

constexpr std::size_t LONGEST_NAME = 99;
// The two strings are paired by position: Ž at index 16 here becomes the Z at index 16 of PLAIN.
// Extend both together, since the assertion compares only their lengths and not their order.
constexpr std::u16string_view ACCENTED = u"ĄąČčĖĘėęĮįŠšŪŲūųŽž";
constexpr std::u16string_view PLAIN = u"AaCcEEeeIiSsUUuuZz";
static_assert(ACCENTED.size() == PLAIN.size());

/// Copies the log to the crash reporter for as long as the application runs.
class LogForwarding {
public:
    // The listeners capture the shared pointer, so the reporter lives at least as long as they do.
    LogForwarding() {
        const std::shared_ptr<ICrashReporter> reporter = crashReporter();
        const auto note = [reporter](const std::string& message) {
            reporter->log(AnalyticsManager::CrashReportMessage(message));
        };
        listen(Log::infoEvent(), note);
        listen(Log::warningEvent(), note);
        // An error becomes a non-fatal report without a cause, while infos and warnings are only
        // log lines.
        listen(Log::errorEvent(), [reporter](const std::string& message) {
            reporter->reportNonFatal(AnalyticsManager::CrashReportMessage(message), nullptr);
        });
        listen(Log::exceptionEvent(), [reporter](const std::exception_ptr& exception) {
            reporter->reportNonFatal(AnalyticsManager::MESSAGE_PREFIX, exception);
        });
        listen(Log::setCustomKeyEvent(),
               [reporter](const Log::CustomKey& custom) { reporter->setCustomKey(custom.key, custom.value); });
    }

    // A copy would hold the same tokens and remove each listener a second time.
    LogForwarding(const LogForwarding&) = delete;

    ~LogForwarding() {
        for (const auto& remove : _removals) {
            remove();
        }
    }

private:
    template <class A>
    void listen(LogEvent<A>& event, typename LogEvent<A>::Listener listener) {
        // The capture calls event.add at once; the stored function later removes just that token.
        // The event is held by reference, so it must outlive this object.
        _removals.emplace_back([&event, token = event.add(std::move(listener))] { event.remove(token); });
    }

    std::vector<std::function<void()>> _removals;
};

} // namespace

// A name of at most 99 bytes, all ASCII and without spaces, returns unchanged. Others are cut to
// 99 UTF-16 units before spaces are dropped and accents replaced, so a long name with spaces ends
// up shorter than 99. "Žalia zona" becomes "Zaliazona"; non-ASCII letters outside the table stay
// as they are.
std::string AnalyticsManager::FixText(const std::string& name) {
    const auto isPlain = [](unsigned char byte) { return byte != ' ' && byte < 0x80; };
    if (name.size() <= LONGEST_NAME && std::ranges::all_of(name, isPlain)) {
        return name;
    }
    std::u16string fixed;
    for (const char16_t character : ToUtf16(name).substr(0, LONGEST_NAME)) {
        if (!NeedsReplace(character)) {
            fixed += character;
        } else if (character != u' ') {
            // The search cannot miss: NeedsReplace was true and the space is already ruled out, so
            // the character is in ACCENTED.
            fixed += PLAIN[ACCENTED.find(character)];
        }
    }
    return ToUtf8(fixed);
}

bool AnalyticsManager::NeedsReplace(char16_t character) {
    return character == u' ' || ACCENTED.find(character) != ACCENTED.npos;
}

std::string AnalyticsManager::CrashReportMessage(const std::string& message) {
    return dv::format("{} {}", MESSAGE_PREFIX, message);
}

// Only the event name goes through FixText; parameter names and values are passed on unchanged.
void AnalyticsManager::LogEvent(const std::string& name, const Analytics::Parameters& parameters) const {
    if (ServiceInitialized()) {
        analyticsService().logEvent(FixText(name), parameters);
    } else {
        Log::Error(dv::format("AnalyticsManager: event `{}` was dropped, the service is not initialized. Status: {}.",
                              name, enumName(m_DependencyStatus)));
    }
}

void AnalyticsManager::LogAdImpressionEvent(const Analytics::AdImpression& adImpression) const {
    LogEvent("ad_impression", {{"ad_platform", adImpression.adPlatform},
                               {"ad_source", adImpression.adSource},
                               {"ad_format", adImpression.adFormat},
                               {"ad_unit_name", adImpression.adUnitName},
                               {"currency", adImpression.currency},
                               {"value", adImpression.value}});
}

void AnalyticsManager::RegisterInstance() {
    InstanceComponent::RegisterInstance();

    // Scenes still report as they are torn down at the end, when the manager may be gone already.
    const Handle<AnalyticsManager> self = this;
    AnalyticsBinding& binding = AnalyticsBinding::instance();
    binding.onEvent.add([self](const std::string& name) {
        if (self) {
            self->LogEvent(name);
        }
    });
    binding.onEventWithParams.add([self](const AnalyticsBinding::EventWithParams& event) {
        if (self) {
            self->LogEvent(event.evt, event.parameters);
        }
    });
    binding.onAdImpressionEvent.add([self](const Analytics::AdImpression& adImpression) {
        if (self) {
            self->LogAdImpressionEvent(adImpression);
        }
    });
}

void AnalyticsManager::onStart() {
    Log::Info("AnalyticsManager: starting the analytics service.");
    // Nobody awaits the check, so it has to catch the service's exception itself.
    checkDependencies().forget();
}

Task<> AnalyticsManager::checkDependencies() {
    std::string failure;
    try {
        // If this throws, the assignment does not happen and the status keeps its initial
        // UnavailableOther, so ServiceInitialized() stays false.
        m_DependencyStatus = co_await analyticsService().checkAndFixDependencies();
    } catch (...) {
        failure = " Exception: " + messageOf(std::current_exception());
    }
    _wereDependenciesChecked = true;
    Log::Info(dv::format("AnalyticsManager: dependency check result: {}.", enumName(m_DependencyStatus)));

    if (ServiceInitialized()) {
        Log::Info("AnalyticsManager: the analytics service initialized successfully.");
        // The forwarding is installed here, after the success message, so earlier log lines do not
        // reach the crash reporter through it.
        app().local<LogForwarding>();
    } else {
        Log::Error(dv::format("AnalyticsManager: could not resolve all dependencies: {}.{}",
                              enumName(m_DependencyStatus), failure));
    }
}

} // namespace dv::services
