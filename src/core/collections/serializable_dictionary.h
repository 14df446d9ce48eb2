#pragma once

#include "core/collections/ordered_map.h"
#include "core/collections/ordered_set.h"
#include "core/log/log.h"
#include "core/objects/owned.h"
#include "core/values/hash.h"

#include <ranges>
#include <vector>

namespace dv {

template <class T>
struct FieldKind;

namespace detail {

/// An owned key is looked up by its handle.
template <class K>
struct LookupKey {
    using Type = K;
};
template <class T>
struct LookupKey<Owned<T>> {
    using Type = Handle<T>;
};

/// Keys that have no hash all fall into one bucket, where they are found by `==`.
struct HashIfAny {
    template <class K>
    std::size_t operator()(const K& key) const {
        if constexpr (std::is_default_constructible_v<std::hash<K>>) {
            return std::hash<K>()(key);
        } else {
            return 0;
        }
    }
};

/// False for an empty reference and for a destroyed object.
template <class K>
bool isPresent(const K& key) {
    if constexpr (std::is_base_of_v<AnyHandle, K>) {
        return static_cast<bool>(key);
    } else {
        return true;
    }
}

} // namespace detail

/// An authored dictionary: a list of pairs, and a lookup table that is built from it on the first read.
///
/// The table leaves out pairs whose key is an empty or dead handle. Of equal keys the first wins, and each later one is
/// logged as an error. Keys and values may be of any field kind, `Owned<Base>` included.
template <class K, class V>
class SerializableDictionary {
    using Key = typename detail::LookupKey<K>::Type;
    using Table = OrderedMap<Key, std::size_t, detail::HashIfAny>;

public:
    using Pair = std::pair<K, V>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Pair;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const std::vector<Pair>& pairs, typename Table::const_iterator entry)
            : _pairs(&pairs), _entry(entry) {}

        const Pair& operator*() const { return _pairs->at(_entry->second); }
        const Pair* operator->() const { return &**this; }
        Iterator& operator++() { return *this = {*_pairs, std::next(_entry)}; }
        Iterator operator++(int) { return std::exchange(*this, std::next(*this)); }
        bool operator==(const Iterator& other) const { return _entry == other._entry; }

    private:
        const std::vector<Pair>* _pairs = nullptr;
        typename Table::const_iterator _entry;
    };

    using value_type = Pair;
    using const_iterator = Iterator;

    SerializableDictionary() = default;
    SerializableDictionary(std::initializer_list<Pair> pairs) : _pairs(pairs) {}
    explicit SerializableDictionary(std::vector<Pair> pairs) : _pairs(std::move(pairs)) {}

    // The table, in authored order.

    bool contains(const Key& key) const { return table().contains(key); }
    /// Null for a missing key.
    const V* find(const Key& key) const {
        const std::size_t* index = table().find(key);
        return index ? &_pairs[*index].second : nullptr;
    }
    V* find(const Key& key) { return const_cast<V*>(std::as_const(*this).find(key)); }
    std::size_t size() const { return table().size(); }
    bool empty() const { return size() == 0; }
    Iterator begin() const { return {_pairs, table().begin()}; }
    Iterator end() const { return {_pairs, table().end()}; }
    auto keys() const { return std::views::keys(*this); }
    auto values() const { return std::views::values(*this); }

    // The list, with its duplicates and absent keys. A change reaches the table too.

    std::size_t count() const { return _pairs.size(); }
    const std::vector<Pair>& pairsInSerializedOrder() const { return _pairs; }
    auto keysInSerializedOrder() const { return std::views::keys(_pairs); }
    auto valuesInSerializedOrder() const { return std::views::values(_pairs); }

    /// Throws `std::out_of_range`, with the key's text, for a missing key.
    const V& at(const Key& key) const {
        const std::size_t index = indexOf(key);
        if (index == count()) {
            throw std::out_of_range(dv::ToString(key));
        }
        return _pairs[index].second;
    }

    /// Replaces the value of the first pair with that key, or else appends a pair.
    void set(K key, V value) {
        if (const std::size_t index = indexOf(key); index < count()) {
            _pairs[index].second = std::move(value);
        } else {
            _table.reset();
            _pairs.emplace_back(std::move(key), std::move(value));
        }
    }

    /// Removes the first pair with that key, and says whether there was one.
    bool erase(const Key& key) {
        const std::size_t index = indexOf(key);
        if (index == count()) {
            return false;
        }
        _table.reset();
        _pairs.erase(_pairs.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }

    void clear() { *this = {}; }

private:
    friend struct FieldKind<SerializableDictionary>;

    std::size_t indexOf(const Key& key) const {
        const auto pair = std::ranges::find_if(_pairs, [&](const Pair& each) { return Key(each.first) == key; });
        return static_cast<std::size_t>(pair - _pairs.begin());
    }

    const Table& table() const {
        if (_table) {
            return *_table;
        }
        Table& table = _table.emplace();
        for (std::size_t i = 0; i < _pairs.size(); ++i) {
            const Key key = _pairs[i].first;
            if (detail::isPresent(key) && !table.insert(key, i)) {
                Log::Error(format("Duplicate key `{}` in ToDictionarySafe, already: `{}` new: `{}`. Ignoring.",
                                  dv::ToString(key), dv::ToString(_pairs[table.at(key)].second),
                                  dv::ToString(_pairs[i].second)));
            }
        }
        return table;
    }

    std::vector<Pair> _pairs;
    mutable std::optional<Table> _table;
};

/// An authored set: a list, and the set of its elements without duplicates and without empty or dead handles, which is
/// built on the first read. Walking it walks the set.
template <class A>
class SerializableHashSet {
public:
    using Set = OrderedSet<A, detail::HashIfAny>;

    SerializableHashSet() = default;
    SerializableHashSet(std::initializer_list<A> elements) : _list(elements) {}

    const Set& hashSet() const {
        if (!_set) {
            _set = Set::from(_list | std::views::filter(detail::isPresent<A>));
        }
        return *_set;
    }
    bool contains(const A& element) const { return hashSet().contains(element); }
    auto begin() const { return hashSet().begin(); }
    auto end() const { return hashSet().end(); }
    /// Makes the next read build the set again.
    void ResetCache() { _set.reset(); }

    // The list.
    const std::vector<A>& valuesInSerializedOrder() const { return _list; }
    std::size_t Count() const { return _list.size(); }
    const A& at(std::size_t index) const { return _list.at(index); }

private:
    friend struct FieldKind<SerializableHashSet>;

    std::vector<A> _list;
    mutable std::optional<Set> _set;
};

} // namespace dv
