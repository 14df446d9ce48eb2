#pragma once

#include "core/collections/ordered_map.h"
#include "services/remote_config/remote_values.h"

namespace dv {
class Json;
}

namespace dv::services {

/// One entry of the defaults resource.
struct RemoteConfigKeyAndValue {
    /// A text that ends in ".json" stands for the resource text of that name. Throws for a faulty entry.
    static RemoteConfigKeyAndValue fromJson(const Json& json);

    std::string ToString() const;

    std::string Key;
    RemoteValue value;
};

/// The defaults resource, as it is written.
struct RemoteConfigData {
    static constexpr const char* RESOURCE = "Builder-Generated/RemoteConfigData";

    /// Logs a failure, and throws it.
    static RemoteConfigData LoadDefaultConfig();

    std::vector<RemoteConfigKeyAndValue> m_Data;
};

/// The defaults that ship with the game.
class LocalConfigValues final : public IRemoteValues {
public:
    using Values = OrderedMap<std::string, RemoteValue>;

    /// Throws for a key that occurs twice.
    static LocalConfigValues Create(const RemoteConfigData& data);
    static LocalConfigValues LoadDefaultConfig() { return Create(RemoteConfigData::LoadDefaultConfig()); }

    const Values& values() const { return _values; }
    Option<RemoteValue> find(const std::string& key) const override;

    /// Throws for a value that is missing or of another type.
    template <class A>
    A GetUnsafe(const std::string& key) const {
        return std::get<A>(_values.at(key));
    }

private:
    Values _values;
};

} // namespace dv::services
