#pragma once

#include "core/collections/ordered_map.h"
#include "core/reactive/rx_ref.h"
#include "core/reactive/subject.h"

namespace dv {

template <class K, class V>
class ReactiveDict;

/// The read-only view of a `ReactiveDict`. Copies are the same dictionary.
template <class K, class V>
class IReactiveDictVal {
public:
    using Pair = std::pair<K, V>;

    /// A value was given to a key.
    Observable<Pair> onAdded() const { return _state->onAdded; }
    /// A value was taken away, or is about to be replaced.
    Observable<Pair> onRemoved() const { return _state->onRemoved; }

    /// The key's value, which can be watched before it has one. Asking makes the key's entry, for good.
    RxVal<Option<V>> Get(const K& key) const { return entry(key); }

    /// Has the key an entry? It may hold no value.
    bool ContainsKey(const K& key) const { return _state->dict.contains(key); }

    /// The keys that have a value, with it.
    std::vector<Pair> values() const {
        std::vector<Pair> pairs;
        for (const auto& [key, value] : allValues()) {
            if (value) {
                pairs.emplace_back(key, *value);
            }
        }
        return pairs;
    }

    std::vector<std::pair<K, Option<V>>> allValues() const {
        std::vector<std::pair<K, Option<V>>> pairs;
        for (const auto& [key, rx] : _state->dict) {
            pairs.emplace_back(key, rx.value());
        }
        return pairs;
    }

    /// Snapshots of the whole: one for each event, and so two for a replaced value.
    RxVal<OrderedMap<K, V>> GetRx() const {
        using Snapshot = OrderedMap<K, V>;
        const auto connect = [self = *this](const Sink<Snapshot>& push, const ITracker& connection) {
            const auto pushSnapshot = [self, push] { push(self.snapshot()); };
            self.onAdded().Subscribe(connection, pushSnapshot);
            self.onRemoved().Subscribe(connection, pushSnapshot);
        };
        return RxVal<Snapshot>::FromSource(
            snapshot(), [self = *this] { return Some(self.snapshot()); }, connect,
            [](const Snapshot&, const Snapshot&) { return false; });
    }

    /// A dictionary that follows this one until `tracker` is disposed. `onAdd(key, value)` lists the pairs that it
    /// gains for a pair of this one, and `onRemove(key, value)` the keys that it loses.
    template <class OnAdd, class OnRemove>
    auto Map(const ITracker& tracker, OnAdd onAdd, OnRemove onRemove) const {
        using Mapped = std::ranges::range_value_t<std::invoke_result_t<OnAdd&, const K&, const V&>>;
        using K2 = std::remove_const_t<typename Mapped::first_type>;
        using V2 = typename Mapped::second_type;
        const ReactiveDict<K2, V2> result;
        auto add = [result, onAdd = std::move(onAdd)](const Pair& pair) mutable {
            for (const auto& [key, value] : onAdd(pair.first, pair.second)) {
                result.Set(key, value);
            }
        };
        onAdded().Subscribe(tracker, add);
        onRemoved().Subscribe(tracker, [result, onRemove = std::move(onRemove)](const Pair& pair) mutable {
            for (const auto& key : onRemove(pair.first, pair.second)) {
                result.Remove(key);
            }
        });
        for (const Pair& pair : values()) {
            add(pair);
        }
        return IReactiveDictVal<K2, V2>(result);
    }

protected:
    struct State {
        OrderedMap<K, RxRef<Option<V>>> dict;
        Subject2<Pair> onAdded;
        Subject2<Pair> onRemoved;
    };

    RxRef<Option<V>> entry(const K& key) const { return _state->dict[key]; }

    std::shared_ptr<State> _state = std::make_shared<State>();

private:
    OrderedMap<K, V> snapshot() const {
        OrderedMap<K, V> map;
        for (const auto& [key, value] : values()) {
            map.set(key, value);
        }
        return map;
    }
};

/// A map that can be watched key by key, through its additions and removals, or as a whole.
template <class K, class V>
class ReactiveDict : public IReactiveDictVal<K, V> {
public:
    /// Replacing a value raises `onRemoved`, then changes the entry, then raises `onAdded`.
    void Set(K key, V value) const {
        const auto state = this->_state;
        const RxRef<Option<V>> rx = this->entry(key);
        if (const Option<V> old = rx.value()) {
            if (DefaultEquality()(*old, value)) {
                return;
            }
            state->onRemoved.Push({key, *old});
        }
        rx.setValue(Some(value));
        state->onAdded.Push({std::move(key), std::move(value)});
    }

    /// Empties the key's entry, then raises `onRemoved`.
    void Remove(K key) const {
        if (!this->ContainsKey(key)) {
            return;
        }
        const auto state = this->_state;
        const RxRef<Option<V>> rx = this->entry(key);
        if (const Option<V> old = rx.value()) {
            rx.setValue(None);
            state->onRemoved.Push({std::move(key), *old});
        }
    }
};

template <class K, class V>
using IReactiveDictRef = ReactiveDict<K, V>;

} // namespace dv
