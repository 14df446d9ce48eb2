#pragma once

#include "core/reactive/rx_ref.h"
#include "kit/preferences/serializers.h"

namespace dv::kit {

/// One slot type of the application's preferences: int, float or text.
template <class StoreT>
struct PrefStorage {
    /// None for a missing key, and for one that holds another kind of value, such as a text where an int belongs.
    static Option<StoreT> Get(const std::string& key);
    /// What the key holds, of whatever kind, as JSON text; None for a missing key.
    static Option<std::string> storedText(const std::string& key);
    /// Saves the whole store at once, so this is no place for what changes every frame.
    static void Set(const std::string& key, const StoreT& value);
};

/// A typed value that survives a restart, and that can be observed. `PrefVal` makes these. Copies are the same value;
/// two that were made for one key share only the store.
template <class A>
class StoredValue {
public:
    template <class StoreT>
    StoredValue(const std::string& key, const A& defaultValue, const ISerializer<A, StoreT>& rw)
        : _slot{[=] { return read(key, defaultValue, rw); },
                [=](const A& value) { PrefStorage<StoreT>::Set(key, rw.Write(value)); }} {}

    /// Reads the store. A missing key gives the default; so does a stored value that makes no sense, which is logged.
    A Get() const { return _slot.read(); }

    /// Does nothing when the store has that value already. A collection always counts as new.
    void Set(const A& value) const {
        if (*_maybeRxRef) {
            (*_maybeRxRef)->setValue(value);
        } else {
            _slot.writeIfChanged(value);
        }
    }

    /// As a reactive value, which reads the store once, on first use. Setting it stores too.
    const RxRef<A>& rx() const {
        if (!*_maybeRxRef) {
            // The comparer sees every assignment before the subscribers do, which makes it the place to store it.
            _maybeRxRef->emplace(Get(), [slot = _slot](const A& held, const A& next) {
                return !slot.writeIfChanged(next) || DefaultEquality()(held, next);
            });
        }
        return **_maybeRxRef;
    }

    operator const RxRef<A>&() const { return rx(); }

    /// Cheaper than `Get`, but blind to what others write under the key.
    A value() const { return rx().value(); }
    void setValue(const A& value) const { Set(value); }

    template <class F>
    Subscription Subscribe(const ITracker& tracker, F onEvent) const {
        return rx().Subscribe(tracker, std::move(onEvent));
    }

    template <class F>
    Subscription SubscribeWithoutEmit(const ITracker& tracker, F onEvent) const {
        return rx().SubscribeWithoutEmit(tracker, std::move(onEvent));
    }

private:
    struct Slot {
        std::function<A()> read;
        std::function<void(const A&)> write;

        bool writeIfChanged(const A& value) const {
            if (DefaultEquality()(read(), value)) {
                return false;
            }
            write(value);
            return true;
        }
    };

    template <class StoreT>
    static A read(const std::string& key, const A& defaultValue, const ISerializer<A, StoreT>& rw) {
        const auto unreadable = [&](const std::string& storedText) {
            Log::Error(dv::format(
                "Error parsing: key={}, result={}. Falling back to default value={}. SourceT={}, StoreT={}", key,
                storedText, dv::ToString(defaultValue), shortTypeName(typeid(A)), shortTypeName(typeid(StoreT))));
            return defaultValue;
        };
        const Option<StoreT> stored = PrefStorage<StoreT>::Get(key);
        if (!stored) {
            // A value of another kind would read as the store's fallback, a 0 or an empty text, which would pass
            // for what was kept: a flag would come back unset and a counter from nothing. It is as unreadable as
            // a text that does not parse.
            const Option<std::string> otherKind = PrefStorage<StoreT>::storedText(key);
            return otherKind ? unreadable(*otherKind) : defaultValue;
        }
        return rw.Read(*stored).GetOrInvoke([&] { return unreadable(dv::ToString(*stored)); });
    }

    Slot _slot;
    std::shared_ptr<Option<RxRef<A>>> _maybeRxRef = std::make_shared<Option<RxRef<A>>>();
};

template <class A>
using IStoredValue = StoredValue<A>;

} // namespace dv::kit
