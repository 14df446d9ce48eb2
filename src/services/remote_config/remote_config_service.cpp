/*
 * Plays the remote configuration service from a local file. Values pass through two stages: fetch
 * reads them into _fetched, and activate copies them to _active, the only remote values that entry
 * looks at. The defaults answer for keys that _active lacks. Setting defaults, fetching and
 * activating first await endAs, which ends the step as the script says, so a scripted failure
 * leaves the stored values untouched.
 */
#include "services/remote_config/remote_config_service.h"

#include "core/json/json.h"
#include "engine/loop/application.h"
#include "engine/loop/waits.h"
#include "engine/storage/data_folder.h"

namespace dv::services {
namespace {

// What is neither bool, integer nor string is kept as its JSON text, so an array [1,2] becomes a
// string.
RemoteValue remoteValueOf(const Json& json) {
    if (json.isBool()) {
        return json.asBool();
    }
    if (json.isInteger()) {
        return json.asInt64();
    }
    return json.isString() ? json.asString() : json.write();
}

} // namespace

IRemoteConfigService& remoteConfigService() {
    return app().local<LocalRemoteConfigService>();
}

Task<> LocalRemoteConfigService::setFetchSettings(FetchSettings settings) {
    _settings = settings;
    return {};
}

Task<> LocalRemoteConfigService::setDefaults(LocalConfigValues::Values defaults) {
    co_await endAs(script.setDefaults);
    _defaults = std::move(defaults);
}

Task<> LocalRemoteConfigService::fetch() {
    co_await endAs(script.fetch);
    // A file that cannot be read counts as an empty object, so the fetch succeeds with no values.
    // Parsing comes before the clear: if it throws, the earlier values stay.
    const Json values = Json::parse(dataFolder().read(FILE_NAME).GetOrElse("{}"), JsonSyntax::Authored);
    _fetched.clear();
    for (const auto& [key, value] : values.members()) {
        _fetched.set(key, remoteValueOf(value));
    }
}

Task<> LocalRemoteConfigService::activate() {
    co_await endAs(script.activate);
    _active = _fetched;
}

IRemoteConfigService::Entry LocalRemoteConfigService::entry(const std::string& key) const {
    if (const RemoteValue* value = _active.find(key)) {
        return {ValueSource::Remote, *value};
    }
    if (const RemoteValue* value = _defaults.find(key)) {
        return {ValueSource::Default, *value};
    }
    // An unknown key gives source None and a value of false, the variant's first alternative, so
    // callers must look at the source first.
    return {};
}

Task<> LocalRemoteConfigService::endAs(Outcome outcome) const {
    switch (outcome) {
    case Outcome::Succeeds:
        co_return;
    case Outcome::Fails:
        throw std::runtime_error("The remote configuration cannot be reached.");
    case Outcome::IsCancelled:
        throw TaskCancelled();
    case Outcome::TimesOut:
        // The cast comes before the division to keep fractions: 1500 ms waits 1.5 seconds, not 1.
        co_await delay(static_cast<float>(_settings.fetchTimeoutMs) / 1000, Clock::Real);
        throw std::runtime_error("The remote configuration did not answer in time.");
    }
}

} // namespace dv::services
