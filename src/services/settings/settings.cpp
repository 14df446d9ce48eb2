/*
 * Fills one table of texts from two JSON sources at construction and looks them up by key.
 */
#include "services/settings/settings.h"

#include "engine/loop/application.h"
#include "engine/storage/data_folder.h"
#include "kit/resources/json_resources.h"

namespace dv::services {

Settings::Settings() {
    overlay("Settings", [] { return resourceText("Settings"); });
    // Comes second so that its values win: a key in both takes the file's text, and a key in the
    // resource alone keeps its own.
    overlay(FILE_NAME, [] { return dataFolder().read(FILE_NAME); });
}

std::string Settings::text(std::string_view key) const {
    const Json* value = _values.find(key);
    return value ? value->asString() : "";
}

void Settings::overlay(std::string_view source, const std::function<Option<std::string>()>& read) {
    try {
        // A source that is absent counts as an empty object and changes nothing.
        const Json values = Json::parse(read().GetOrElse("{}"), JsonSyntax::Authored);
        // If a value throws, those set before it stay.
        for (const auto& [key, value] : values.members()) {
            set(key, value.asString());
        }
    } catch (const std::exception&) {
        // The exception's own message may quote a secret.
        Log::Error(dv::format("Settings: `{}` cannot be read as a JSON object of texts.", source));
    }
}

Settings& settings() {
    return app().local<Settings>();
}

} // namespace dv::services
