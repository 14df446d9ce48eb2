#pragma once

#include "core/json/json.h"

namespace dv::services {

/// What whoever ships the game has to fill in: link addresses, keys and access codes. Reach it through `settings()`.
///
/// The resource text "Settings" lists them all, and an optional file in the data folder overrides any of them. Values
/// may be secret, so they never appear in the log.
class Settings {
public:
    static constexpr const char* FILE_NAME = "settings.json";

    Settings();

    /// Empty for one that is not set.
    std::string text(std::string_view key) const;
    /// For this run only.
    void set(std::string_view key, std::string value) { _values[key] = std::move(value); }

private:
    void overlay(std::string_view source, const std::function<Option<std::string>()>& read);

    Json _values = Json::object();
};

Settings& settings();

} // namespace dv::services
