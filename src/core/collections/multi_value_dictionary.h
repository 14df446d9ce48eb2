#pragma once

#include "core/collections/ordered_map.h"
#include "core/collections/ordered_set.h"
#include "core/collections/pooled.h"

namespace dv {

/// A set of keys with an index from their values back to them: all the triggers
/// that touch one object, say. Walking it gives the keys, in the order of an
/// `OrderedSet`.
template <class K, class V, class KeyHash = std::hash<K>, class KeyEqual = std::equal_to<K>,
          class ValueHash = std::hash<V>, class ValueEqual = std::equal_to<V>>
class MultiValueDictionary {
public:
    using Keys = OrderedSet<K, KeyHash, KeyEqual>;
    /// Appends a key's values to the list. It is asked when the key is added, and
    /// again when it is removed.
    using Extractor = std::function<void(const K&, std::vector<V>&)>;

    explicit MultiValueDictionary(Extractor extractor) : _extractor(std::move(extractor)) {}

    auto begin() const { return _keys.begin(); }
    auto end() const { return _keys.end(); }
    int count() const { return static_cast<int>(_keys.size()); }

    bool Contains(const K& key) const { return _keys.contains(key); }
    bool ContainsValue(const V& value) const { return _values.contains(value); }

    /// The stored key that equals this one, or null.
    const K* find(const K& key) const { return _keys.find(key); }

    /// The index's own set: copy it before changing the dictionary in a loop over
    /// it.
    const Keys& AllFor(const V& value) const {
        static const Keys NO_KEYS;
        const Keys* keys = _values.find(value);
        return keys ? *keys : NO_KEYS;
    }

    void Add(K key) {
        _keys.insert(key);
        Pooled<std::vector<V>> values;
        _extractor(key, *values);
        for (const V& value : *values) {
            _values[value].insert(key);
        }
    }

    void Remove(K key) {
        if (!_keys.erase(key)) {
            return;
        }
        Pooled<std::vector<V>> values;
        _extractor(key, *values);
        for (const V& value : *values) {
            Keys* keys = _values.find(value);
            if (keys && keys->erase(key) && keys->empty()) {
                _values.erase(value);
            }
        }
    }

    /// Removes every key of the value. They stay listed under their other values.
    void RemoveValue(V value) {
        for (const K& key : AllFor(value)) {
            _keys.erase(key);
        }
        _values.erase(value);
    }

    void Clear() {
        _keys.clear();
        _values.clear();
    }

private:
    Keys _keys;
    OrderedMap<V, Keys, ValueHash, ValueEqual> _values;
    Extractor _extractor;
};

} // namespace dv
