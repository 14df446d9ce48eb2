#pragma once

#include "core/collections/slot_table.h"
#include "core/text/to_string.h"

#include <functional>
#include <initializer_list>
#include <stdexcept>

namespace dv {

/// A hash map that is walked in the order of an `OrderedSet`: `for (auto& [key,
/// value] : map)`. It has `size`, `empty`, `contains`, `erase`, `clear` and `reserve`. As
/// in a vector, adding a key may move the other entries.
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class OrderedMap : public detail::SlotTable<K, std::pair<K, V>, Hash, Equal> {
    using Table = detail::SlotTable<K, std::pair<K, V>, Hash, Equal>;

public:
    using key_type = K;
    using mapped_type = V;
    using iterator = typename Table::template Iterator<Table, std::pair<K, V>>;
    using Table::begin;
    using Table::end;
    using Table::Table;

    OrderedMap(std::initializer_list<std::pair<K, V>> entries) {
        for (const auto& [key, value] : entries) {
            set(key, value);
        }
    }

    iterator begin() { return {*this, 0}; }
    iterator end() { return {}; }

    /// The key's value, or null.
    const V* find(const K& key) const {
        const auto* entry = this->findEntry(key);
        return entry ? &entry->second : nullptr;
    }
    V* find(const K& key) { return const_cast<V*>(std::as_const(*this).find(key)); }

    /// Throws `std::out_of_range` for a missing key.
    const V& at(const K& key) const {
        if (const V* value = find(key)) {
            return *value;
        }
        throw std::out_of_range("The key `" + dv::ToString(key) + "` is not in the map.");
    }
    V& at(const K& key) { return const_cast<V&>(std::as_const(*this).at(key)); }

    /// Adds `V{}` for a missing key.
    V& operator[](const K& key) {
        V* value = find(key);
        return value ? *value : this->addEntry({key, V{}}).second;
    }

    /// Adds or replaces. A key that was there keeps its place.
    V& set(K key, V value) {
        if (V* old = find(key)) {
            return *old = std::move(value);
        }
        return this->addEntry({std::move(key), std::move(value)}).second;
    }

    /// Adds only when the key is new, and says whether it was.
    bool insert(K key, V value) {
        if (this->contains(key)) {
            return false;
        }
        this->addEntry({std::move(key), std::move(value)});
        return true;
    }
};

} // namespace dv
