#pragma once

#include <variant>

namespace dv::services {

/// The order is that of "Type" in the defaults resource.
using RemoteValue = std::variant<bool, std::int64_t, std::string>;

/// Values by key. One that is missing or of another type is None.
class IRemoteValues {
public:
    virtual ~IRemoteValues() = default;

    virtual Option<RemoteValue> find(const std::string& key) const = 0;

    template <class A>
    Option<A> Get(const std::string& key) const {
        const Option<RemoteValue> value = find(key);
        return value && std::holds_alternative<A>(*value) ? Some(std::get<A>(*value)) : Option<A>();
    }

    Option<std::string> GetString(const std::string& key) const { return Get<std::string>(key); }
    Option<bool> GetBool(const std::string& key) const { return Get<bool>(key); }
    Option<std::int64_t> GetLong(const std::string& key) const { return Get<std::int64_t>(key); }
};

/// The values after a successful fetch.
class IRemoteFetched : public IRemoteValues {};

} // namespace dv::services
