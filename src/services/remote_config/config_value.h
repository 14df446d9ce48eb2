#pragma once

#include "core/async/future_rx.h"

namespace dv::services {

/// A key that must have a value; a missing one is logged.
struct RemoteConfigKey {
    std::string key;

    std::string ToString() const { return key; }
};

/// A key that may have no value.
struct RemoteConfigKeyOptional {
    std::string key;

    std::string ToString() const { return key; }
};

/// Reads the configuration's values of one type. The caller chooses how sure it has to be:
///
/// - `GetLocal`: the shipped default.
/// - `GetUnreliable`: what is known now, which is the shipped default until the fetch has succeeded.
/// - `GetRemote`: waits until the fetch has succeeded or failed.
/// - `GetReactive`: the unreliable value, and then the remote one.
///
/// A value of another type counts as missing, and a missing one reads as false, 0 or the empty text.
template <class A>
class ConfigValue {
public:
    using Getter = std::function<Option<A>(const std::string& key)>;
    using RemoteGetter = std::function<Future<Option<A>>(const std::string& key)>;

    ConfigValue(Getter getUnreliable, Getter getLocal, RemoteGetter getRemote)
        : _getUnreliable(std::move(getUnreliable)), _getLocal(std::move(getLocal)), _getRemote(std::move(getRemote)) {}

    A GetLocal(const RemoteConfigKey& key) const { return required(_getLocal(key.key), "GetLocal", key); }

    A GetUnreliable(const RemoteConfigKey& key) const {
        return required(_getUnreliable(key.key), "GetUnreliable", key);
    }
    Option<A> GetUnreliableOpt(const RemoteConfigKeyOptional& key) const { return _getUnreliable(key.key); }

    /// Both can be awaited.
    Future<A> GetRemote(const RemoteConfigKey& key) const {
        return _getRemote(key.key).Map([key](const Option<A>& value) { return required(value, "GetRemote", key); });
    }
    Future<Option<A>> GetRemoteOpt(const RemoteConfigKeyOptional& key) const { return _getRemote(key.key); }

    RxVal<A> GetReactive(const RemoteConfigKey& key) const {
        const A initial = GetUnreliable(key);
        return ToRxVal(GetRemote(key), initial);
    }
    RxVal<Option<A>> GetReactive(const RemoteConfigKeyOptional& key) const {
        return ToRxVal(GetRemoteOpt(key), GetUnreliableOpt(key));
    }

    RxVal<A> ToReactiveConfig(const RemoteConfigKey& key) const { return GetReactive(key); }
    RxVal<A> ToReactiveConfig(const RemoteConfigKeyOptional& key, const A& defaultValue) const {
        return GetReactive(key).Map([defaultValue](const Option<A>& value) { return value.GetOrElse(defaultValue); });
    }

private:
    static A required(const Option<A>& value, std::string_view operation, const RemoteConfigKey& key) {
        if (!value) {
            Log::Error(dv::format("Fetching {} for key={}, but was not found.", operation, key.key));
        }
        return value.GetOrElse(A());
    }

    Getter _getUnreliable;
    Getter _getLocal;
    RemoteGetter _getRemote;
};

} // namespace dv::services
