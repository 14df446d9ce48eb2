#pragma once

#include "core/async/task.h"
#include "services/remote_config/local_config_values.h"

namespace dv::services {

/// The platform's remote-configuration service. Each of its tasks may fail or be cancelled.
class IRemoteConfigService {
public:
    struct FetchSettings {
        int fetchTimeoutMs = 60'000;
        int minimumFetchIntervalMs = 12 * 60 * 60'000;
    };

    enum class ValueSource { None, Remote, Default };

    struct Entry {
        ValueSource source = ValueSource::None;
        RemoteValue value;
    };

    virtual FetchSettings fetchSettings() const = 0;
    virtual Task<> setFetchSettings(FetchSettings settings) = 0;
    virtual Task<> setDefaults(LocalConfigValues::Values defaults) = 0;
    virtual Task<> fetch() = 0;
    /// Puts what was fetched in force.
    virtual Task<> activate() = 0;
    virtual Entry entry(const std::string& key) const = 0;

protected:
    ~IRemoteConfigService() = default;
};

/// The one that the game runs with.
IRemoteConfigService& remoteConfigService();

/// Takes its "remote" values from an optional file in the data folder, a JSON object such as `{"CanWatchAds": false}`.
/// An array or object in it counts as its JSON text. Tests reach the service through `app().local`.
class LocalRemoteConfigService final : public IRemoteConfigService {
public:
    static constexpr const char* FILE_NAME = "remote_config.json";

    enum class Outcome { Succeeds, Fails, IsCancelled, TimesOut };

    /// How each step is going to end.
    struct Script {
        Outcome setDefaults = Outcome::Succeeds;
        Outcome fetch = Outcome::Succeeds;
        Outcome activate = Outcome::Succeeds;
    };

    FetchSettings fetchSettings() const override { return _settings; }
    Task<> setFetchSettings(FetchSettings settings) override;
    Task<> setDefaults(LocalConfigValues::Values defaults) override;
    Task<> fetch() override;
    Task<> activate() override;
    Entry entry(const std::string& key) const override;

    Script script;

private:
    Task<> endAs(Outcome outcome) const;

    FetchSettings _settings;
    LocalConfigValues::Values _defaults;
    LocalConfigValues::Values _fetched;
    LocalConfigValues::Values _active;
};

} // namespace dv::services
