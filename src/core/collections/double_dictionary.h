#pragma once

#include "core/collections/ordered_map.h"
#include "core/values/option.h"

namespace dv {

/// Pairs two keys of different types, with a value, so that either finds the
/// rest: a dragged toy and its finger, say.
///
///     for (const auto& [toy, entry] : drags)
///         follow(toy, entry.key, entry.value);
template <class K1, class K2, class V, class Hash1 = std::hash<K1>, class Equal1 = std::equal_to<K1>,
          class Hash2 = std::hash<K2>, class Equal2 = std::equal_to<K2>>
class DoubleDictionaryWithValue {
public:
    /// What one key leads to: the value and the other key.
    template <class OtherKey>
    struct Entry {
        V value;
        OtherKey key;
    };

    auto begin() const { return _forward.begin(); }
    auto end() const { return _forward.end(); }
    int count() const { return static_cast<int>(_forward.size()); }

    /// Look both keys up first: adding one that is held leaves its old partner
    /// behind. Each direction keeps a copy of the value, so one that changes
    /// later should be a handle or a shared pointer.
    void Add(K1 key1, K2 key2, V value = {}) {
        _forward.set(key1, {value, key2});
        _backward.set(std::move(key2), {std::move(value), std::move(key1)});
    }

    bool Contains(const K1& key1) const { return _forward.contains(key1); }
    bool Contains(const K2& key2) const { return _backward.contains(key2); }

    Option<Entry<K2>> Get(const K1& key1) const { return copyOf(_forward.find(key1)); }
    Option<Entry<K1>> Get(const K2& key2) const { return copyOf(_backward.find(key2)); }

    /// Throws for a missing key.
    const Entry<K2>& at(const K1& key1) const { return _forward.at(key1); }

    void Remove(const K1& key1) { removeBoth(_forward, _backward, key1); }
    void Remove(const K2& key2) { removeBoth(_backward, _forward, key2); }

    void Clear() {
        _forward.clear();
        _backward.clear();
    }

private:
    template <class T>
    static Option<T> copyOf(const T* entry) {
        return entry ? Some(*entry) : None;
    }

    static void removeBoth(auto& near, auto& far, const auto& key) {
        if (const auto entry = copyOf(near.find(key))) {
            near.erase(key);
            far.erase(entry->key);
        }
    }

    OrderedMap<K1, Entry<K2>, Hash1, Equal1> _forward;
    OrderedMap<K2, Entry<K1>, Hash2, Equal2> _backward;
};

/// The pairing alone.
template <class K1, class K2>
using DoubleDictionary = DoubleDictionaryWithValue<K1, K2, Unit>;

} // namespace dv
