#pragma once

#include "core/collections/ordered_map.h"
#include "core/collections/sequences.h"
#include "core/log/log.h"

namespace dv {

/// A copy of the key's value, from an `OrderedMap` or a standard map.
template <class Map>
Option<typename Map::mapped_type> Get(const Map& map, const typename Map::key_type& key) {
    const auto found = map.find(key);
    if constexpr (std::is_pointer_v<decltype(found)>) {
        return found ? Some(*found) : None;
    } else {
        return found != map.end() ? Some(found->second) : None;
    }
}

/// From key-value pairs. Of equal keys, the last wins.
template <std::ranges::input_range Pairs>
auto ToDictionary(Pairs&& pairs) {
    using Pair = detail::ItemOf<Pairs>;
    OrderedMap<std::remove_const_t<typename Pair::first_type>, typename Pair::second_type> map;
    for (const auto& [key, value] : pairs) {
        map.set(key, value);
    }
    return map;
}

/// From the pairs in the filled options that `collector` gives. Of equal keys,
/// the last wins.
template <std::ranges::input_range Items, class F>
auto CollectToDictionary(Items&& items, F collector) {
    return ToDictionary(Collect(items, collector));
}

/// For authored and saved data, where a duplicate key is a mistake: it is
/// logged, and the first value stays. With `allowDuplicates` the last one wins
/// silently.
template <std::ranges::input_range Items, class KeyOf, class ValueOf = std::identity>
auto ToDictionarySafe(Items&& items, KeyOf keyOf, ValueOf valueOf = {}, bool allowDuplicates = false) {
    using K = detail::ResultFor<KeyOf, Items>;
    using V = detail::ResultFor<ValueOf, Items>;
    OrderedMap<K, V> map;
    for (auto&& item : items) {
        K key = std::invoke(keyOf, item);
        V value = std::invoke(valueOf, item);
        const V* old = allowDuplicates ? nullptr : map.find(key);
        if (!old) {
            map.set(std::move(key), std::move(value));
            continue;
        }
        AnyHandle context;
        if constexpr (std::derived_from<K, AnyHandle>) {
            context = key;
        } else if constexpr (std::derived_from<V, AnyHandle>) {
            context = value;
        }
        Log::Error(dv::format("Duplicate key `{}` in ToDictionarySafe, already: "
                              "`{}` new: `{}`. Ignoring.",
                              dv::ToString(key), dv::ToString(*old), dv::ToString(value)),
                   context);
    }
    return map;
}

/// A copy of the map with the entries of `other` written over it.
template <class Map, class Other = Map>
[[nodiscard]] Map UnionWith(Map map, const Other& other) {
    for (const auto& [key, value] : other) {
        if constexpr (requires { map.set(key, value); }) {
            map.set(key, value);
        } else {
            map.insert_or_assign(key, value);
        }
    }
    return map;
}

/// A copy of the map with one entry added or replaced.
template <class Map>
[[nodiscard]] Map SetItem(Map map, typename Map::key_type key, typename Map::mapped_type value) {
    return UnionWith(std::move(map), std::array{std::pair(std::move(key), std::move(value))});
}

} // namespace dv
