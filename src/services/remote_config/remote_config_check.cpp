/*
 * Compares the shipped defaults with the remote service, key by key, and shows the outcome in the
 * developer console. A key whose value came from the remote is logged with its type; any other key
 * becomes a line in a list of problems. An empty list ends in the success message, and a filled
 * one is joined into a single report that is both logged and shown. If nothing has been fetched,
 * no key is looked up, and that fact is itself the one problem.
 */
#include "services/remote_config/remote_config_check.h"

#include "core/text/strings.h"
#include "core/types/enum_names.h"
#include "kit/resources/json_resources.h"
#include "services/ads/ads_config.h"
#include "services/console/dev_console.h"
#include "services/remote_config/remote_config.h"
#include "services/remote_config/remote_config_service.h"

namespace dv::services {
namespace {

// Reports a key without a remote value by throwing; the caller turns the exception into a problem
// line. A value that came from the defaults counts as missing too.
void logRemoteValue(const std::string& key) {
    const auto [source, value] = remoteConfigService().entry(key);
    if (source != IRemoteConfigService::ValueSource::Remote) {
        throw std::runtime_error(format("Config for {} was not found in the remote, source={}, config={}", key,
                                        enumName(source),
                                        AdsConfig::withoutAppKey(resourceText(RemoteConfigData::RESOURCE))));
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        Log::Debug(format("Remote [{}]: long({}).", key, *number));
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        Log::Debug(format("Remote [{}]: bool({}).", key, ToString(*flag)));
    } else {
        // The variant has three alternatives, so only the string is left here. With a fourth,
        // std::get would throw and the key would be listed as a problem.
        Log::Debug(format("Remote [{}]: string({}).", key, AdsConfig::withoutAppKey(std::get<std::string>(value))));
    }
}

} // namespace

void checkRemoteConfig() {
    using Style = PopupMessage::MessageStyle;
    DevConsole& console = DevConsole::Instance();
    const LocalConfigValues defaults = LocalConfigValues::LoadDefaultConfig();
    std::vector<std::string> problems;
    if (RemoteConfig::instance().isFetched()) {
        for (const auto& [key, value] : defaults.values()) {
            // Caught inside the loop, so that one missing key does not keep the later ones from
            // being checked.
            try {
                logRemoteValue(key);
            } catch (const std::exception& error) {
                problems.push_back(format("Exception while getting key {}: {}.", key, error.what()));
            }
        }
    } else {
        problems.emplace_back("Remote config not yet fetched. Check internet connection.");
        console.ShowMessage("Try again!", "Remote config is not fetched yet, please check internet and try again!",
                            Style::Error);
    }

    if (problems.empty()) {
        console.ShowMessage("Correct", "Remote config parsed successfully.", Style::Success);
        return;
    }
    const std::string report = "Errors while parsing remote config.: " + MkStr(problems, ", ");
    Log::Error(report);
    console.ShowMessage("Contact developer!", report, Style::Error);
}

} // namespace dv::services
