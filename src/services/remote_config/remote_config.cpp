/*
 * Joins the shipped defaults with the outcome of the fetch. The configuration and the promise of
 * that outcome are both kept by the application, and the configuration holds the promise's future,
 * so it may be created before or after the fetch ends.
 */
#include "services/remote_config/remote_config.h"

#include "engine/loop/application.h"

namespace dv::services::RemoteConfig {
namespace {

using Fetched = IRemoteConfig::Fetched;

struct FetchOutcome {
    Promise<Fetched> promise;
};

// An exception while reading becomes a log entry and None, so it does not reach those who wait for
// the value.
template <class A>
Option<A> readAfterFetch(const IRemoteValues& values, const std::string& key) {
    try {
        return values.Get<A>(key);
    } catch (const std::exception& error) {
        Log::Error("Remote config " + key + " not present or is not bool type. " + error.what());
        return None;
    }
}

template <class A>
ConfigValue<A> accessorOver(const std::shared_ptr<const IRemoteValues>& defaults, const Future<Fetched>& fetch) {
    // The outer option is empty while the fetch runs and the inner one if it failed, and both
    // cases lead to the defaults. After a success only the fetched values are asked.
    const auto getUnreliable = [defaults, fetch](const std::string& key) {
        return fetch.value().GetOrElse(None).GetOrElse(defaults)->Get<A>(key);
    };
    const auto getLocal = [defaults](const std::string& key) { return defaults->Get<A>(key); };
    const auto getRemote = [defaults, fetch](const std::string& key) {
        return fetch.Map(
            [defaults, key](const Fetched& fetched) { return readAfterFetch<A>(*fetched.GetOrElse(defaults), key); });
    };
    return {getUnreliable, getLocal, getRemote};
}

} // namespace

IRemoteConfig& instance() {
    return app().local<ImplWithRemote>();
}

Future<Fetched> ImplInit::instance() {
    return app().local<FetchOutcome>().promise.future();
}

void ImplInit::Init(std::shared_ptr<const IRemoteFetched> fetched) {
    app().local<FetchOutcome>().promise.Complete(Fetched(std::move(fetched)));
}

void ImplInit::giveUp() {
    app().local<FetchOutcome>().promise.Complete(None);
}

// The accessors copy `_defaults` and `_fetch`, so these two must stay declared before them in the
// class.
ImplWithRemote::ImplWithRemote(Future<Fetched> fetch)
    : _fetch(std::move(fetch)),
      _defaults(std::make_shared<LocalConfigValues>(LocalConfigValues::LoadDefaultConfig())),
      _string(accessorOver<std::string>(_defaults, _fetch)),
      _bool(accessorOver<bool>(_defaults, _fetch)),
      _long(accessorOver<std::int64_t>(_defaults, _fetch)) {}

} // namespace dv::services::RemoteConfig
