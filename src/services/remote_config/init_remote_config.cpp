#include "services/remote_config/init_remote_config.h"

#include "services/analytics/analytics_manager.h"
#include "services/console/dev_console.h"
#include "services/remote_config/remote_config.h"
#include "services/remote_config/remote_config_check.h"
#include "services/remote_config/remote_config_service.h"

namespace dv::services {
namespace {

class Fetched final : public IRemoteFetched {
public:
    Option<RemoteValue> find(const std::string& key) const override {
        try {
            const auto [source, value] = remoteConfigService().entry(key);
            return source == IRemoteConfigService::ValueSource::None ? Option<RemoteValue>() : Some(value);
        } catch (const std::exception&) {
            return None;
        }
    }
};

/// Runs one step of the service to its end. A failure or cancellation is logged as `failure` and gives false.
Task<bool> succeeds(Task<> step, LogT level, std::string failure) {
    try {
        co_await step;
        co_return true;
    } catch (...) {
        Log::LogT(failure, level);
        co_return false;
    }
}

Task<bool> fetchAndActivate() {
    IRemoteConfigService& service = remoteConfigService();
    IRemoteConfigService::FetchSettings settings = service.fetchSettings();
    settings.minimumFetchIntervalMs = InitRemoteConfig::REFRESH_CACHE_AFTER_MINUTES * 60'000;
    service.setFetchSettings(settings).forget();

    const LocalConfigValues::Values& defaults = RemoteConfig::instance().defaultValues().values();
    Log::Debug("Irc set defaults");
    if (!co_await succeeds(service.setDefaults(defaults), LogT::Debug,
                           "Remote config default faulted while SetDefaultAsync")) {
        co_return false;
    }
    Log::Debug("Irc fetch");
    if (!co_await succeeds(service.fetch(), LogT::Error, "Remote config fetch faulted while FetchAsync")) {
        co_return false;
    }
    Log::Debug("Irc activate");
    co_return co_await succeeds(service.activate(), LogT::Error, "Remote config activate faulted while ActivateAsync");
}

} // namespace

void InitRemoteConfig::StartFetch() {
    FetchInstanceComponent::StartFetch();
    DevConsole::Instance().CreateButton("Validate RemoteConfig has all values.", DevConsole::QUALITY_CONTROL,
                                        checkRemoteConfig);
}

Routine InitRemoteConfig::Fetch() {
    const Handle<AnalyticsManager> analytics = AnalyticsManager::Instance();
    while (analytics && !analytics->wereDependenciesChecked()) {
        co_yield StepWait::nextFrame();
    }
    const Task<bool> fetch =
        analytics && analytics->ServiceInitialized() ? fetchAndActivate() : Task<bool>::completed(false);
    do {
        co_yield StepWait::nextFrame();
    } while (!fetch.isDone());

    // A fetch that cannot succeed in this run, also one that the analytics service is not there for, ends it with the
    // shipped defaults: left open, everything that waits for the remote values would wait for as long as the game runs.
    if (fetch.status() != TaskStatus::Succeeded || !fetch.result()) {
        RemoteConfig::ImplInit::giveUp();
        co_return;
    }
    Log::Debug("Irc activation done");
    RemoteConfig::ImplInit::Init(std::make_shared<Fetched>());
    m_Status = FetchType::Fetched;
}

void InitRemoteConfig::OnFetched() {
    Log::Debug("Irc run inits");
    FetchInstanceComponent::OnFetched();
}

} // namespace dv::services
