#pragma once

#include "services/remote_config/config_value.h"
#include "services/remote_config/local_config_values.h"

namespace dv::services {

/// Switches, limits and durations by key: shipped defaults, which a fetch at start-up may override.
///
///     RemoteConfig::instance().bool_().GetUnreliable({"CanWatchAds"});
class IRemoteConfig {
public:
    using Fetched = Option<std::shared_ptr<const IRemoteValues>>;

    virtual const ConfigValue<std::string>& string_() const = 0;
    virtual const ConfigValue<bool>& bool_() const = 0;
    virtual const ConfigValue<std::int64_t>& long_() const = 0;

    /// Completes when the fetch has ended: with None if it failed.
    virtual Future<Fetched> remoteFetched() const = 0;
    virtual const LocalConfigValues& defaultValues() const = 0;

    /// Completes when the fetch has ended, in whichever way.
    Future<Unit> initialized() const { return remoteFetched().DiscardValue(); }
    /// Whether the fetch has ended and succeeded.
    bool isFetched() const { return remoteFetched().value().GetOrElse(None).isSome(); }

protected:
    ~IRemoteConfig() = default;
};

namespace RemoteConfig {

/// Usable at any time. The first use throws if the defaults are broken.
IRemoteConfig& instance();

/// The outcome of this run's one fetch, which `InitRemoteConfig` reports.
namespace ImplInit {
Future<IRemoteConfig::Fetched> instance();
void Init(std::shared_ptr<const IRemoteFetched> fetched);
/// The shipped defaults stay in force.
void giveUp();
} // namespace ImplInit

/// Answers from the shipped defaults until `fetch` brings other values.
class ImplWithRemote : public IRemoteConfig {
public:
    explicit ImplWithRemote(Future<Fetched> fetch = ImplInit::instance());

    const ConfigValue<std::string>& string_() const final { return _string; }
    const ConfigValue<bool>& bool_() const final { return _bool; }
    const ConfigValue<std::int64_t>& long_() const final { return _long; }
    Future<Fetched> remoteFetched() const final { return _fetch; }
    const LocalConfigValues& defaultValues() const final { return *_defaults; }

    virtual ~ImplWithRemote() = default;

private:
    Future<Fetched> _fetch;
    std::shared_ptr<const LocalConfigValues> _defaults;
    ConfigValue<std::string> _string;
    ConfigValue<bool> _bool;
    ConfigValue<std::int64_t> _long;
};

/// Answers everything from the shipped defaults, at once.
class ImplWithoutRemote final : public ImplWithRemote {
public:
    ImplWithoutRemote() : ImplWithRemote(Future<Fetched>::Successful(None)) {}
};

} // namespace RemoteConfig

} // namespace dv::services
