/*
 * Turns the defaults resource into a table of typed values. RemoteConfigData::LoadDefaultConfig
 * parses the list and has fromJson convert each entry, and LocalConfigValues::Create then puts the
 * entries into a map for lookup by key. One faulty entry fails the whole load, so there is never a
 * partial set of defaults.
 */
#include "services/remote_config/local_config_values.h"

#include "core/json/json.h"
#include "kit/resources/json_resources.h"

namespace dv::services {
namespace {

// The resource stores these as numbers, Bool 0, Long 1 and String 2, so the order must not change.
enum class EntryType { Bool, Long, String };

// The result refers into `entry` and is valid only as long as that is.
const Json& memberOf(const Json& entry, const std::string& key, std::string_view member, Json::Kind kind) {
    const Json* value = entry.find(member);
    if (!value) {
        throw JsonError(dv::format("Tried parsing {}, but could not find key {}.", key, member));
    }
    if (value->kind() != kind) {
        throw JsonError(dv::format("Tried parsing {}, but {} was not of correct type.", key, member));
    }
    return *value;
}

// For example, "Offers.json" gives the text of the resource "Offers", while "Offers" is returned
// as it is.
std::string withFileRead(const std::string& value) {
    constexpr std::string_view SUFFIX = ".json";
    if (!value.ends_with(SUFFIX)) {
        return value;
    }
    try {
        return resourceText(value.substr(0, value.size() - SUFFIX.size()));
    } catch (const std::exception& error) {
        Log::Error(dv::format("Error trying to get file `{}`: {}", value, error.what()));
        throw;
    }
}

} // namespace

RemoteConfigKeyAndValue RemoteConfigKeyAndValue::fromJson(const Json& json) {
    const std::string& key = json.at("Key").asString();
    const int type = json.at("Type").asInt();
    // Only the member that belongs to the type is read. A number outside the enum, such as 7,
    // matches no case and reaches the throw below.
    switch (static_cast<EntryType>(type)) {
    case EntryType::Bool:
        return {key, memberOf(json, key, "BoolValue", Json::Kind::Bool).asBool()};
    case EntryType::Long:
        return {key, memberOf(json, key, "LongValue", Json::Kind::Integer).asInt64()};
    case EntryType::String:
        return {key, withFileRead(memberOf(json, key, "StringValue", Json::Kind::String).asString())};
    }
    throw std::out_of_range(dv::format("Tried parsing {}, but there is no Type {}.", key, type));
}

std::string RemoteConfigKeyAndValue::ToString() const {
    const auto* text = std::get_if<std::string>(&value);
    const auto* number = std::get_if<std::int64_t>(&value);
    // Members of the types not held print as empty, 0 or false. Type is the position in the
    // variant.
    return dv::format("[Key={}, Type={}, StringValue={}, LongValue={}, BoolValue={}]", Key, value.index(),
                      text ? *text : "", number ? *number : 0, dv::ToString(value == RemoteValue(true)));
}

RemoteConfigData RemoteConfigData::LoadDefaultConfig() {
    try {
        const Json json = Json::parse(resourceText(RESOURCE), JsonSyntax::Authored);
        RemoteConfigData data;
        for (const Json& entry : json.at("m_Data").elements()) {
            data.m_Data.push_back(RemoteConfigKeyAndValue::fromJson(entry));
        }
        return data;
    } catch (...) {
        Log::Exception(std::current_exception());
        throw;
    }
}

LocalConfigValues LocalConfigValues::Create(const RemoteConfigData& data) {
    LocalConfigValues created;
    for (const RemoteConfigKeyAndValue& entry : data.m_Data) {
        // The insert refuses a key that is already there. This runs after the load's own try
        // block, so a duplicate is thrown without being logged there.
        if (!created._values.insert(entry.Key, entry.value)) {
            throw std::invalid_argument("The remote configuration has two defaults for `" + entry.Key + "`.");
        }
    }
    return created;
}

Option<RemoteValue> LocalConfigValues::find(const std::string& key) const {
    const RemoteValue* value = _values.find(key);
    return value ? Some(*value) : Option<RemoteValue>();
}

} // namespace dv::services
