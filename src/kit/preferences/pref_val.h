/*
 * Binds a key, a default value and a serializer into a `StoredValue`, with one factory for each
 * kind of value. The templates cover enums, maps and types with conversions of their own. The set
 * factories build on each other: `CustomStringSet` wraps its parser so that it always succeeds,
 * and `CustomStringSetWithFail` turns the whole set to and from one string for
 * `CustomStringWithFail`.
 */
#pragma once

#include "kit/preferences/stored_value.h"

/// Makes stored values. Making one neither reads nor writes the store.
///
///     StoredValue<bool> _wasEnteredOnce = PrefVal::Bool("RoomEditorUI.wasEnteredOnce", false);
namespace dv::kit::PrefVal {

StoredValue<int> Int(const std::string& key, int defaultValue);
StoredValue<std::uint32_t> UInt(const std::string& key, std::uint32_t defaultValue);
StoredValue<float> Float(const std::string& key, float defaultValue);
StoredValue<bool> Bool(const std::string& key, bool defaultValue);
StoredValue<std::string> String(const std::string& key, const std::string& defaultValue);
StoredValue<std::vector<std::string>> StringArray(const std::string& key, const std::vector<std::string>& defaultValue);
StoredValue<OrderedSet<std::string>> StringSet(const std::string& key, const OrderedSet<std::string>& defaultValue);
StoredValue<kit::DateTime> DateTime(const std::string& key, kit::DateTime defaultValue);

template <class E>
StoredValue<E> Enum(const std::string& key, E defaultValue) {
    return {key, defaultValue, EnumIntSerializer<E>()};
}

/// `fromString` gives an `Option<A>`.
template <class A>
StoredValue<A> CustomStringWithFail(const std::string& key, const A& defaultValue, auto toString, auto fromString) {
    // The serializer takes the reader first, while this function takes the writer first.
    return {key, defaultValue, StringSerializer<A>{fromString, toString}};
}

// `K` and `V` are deduced from the serializers alone, because `std::type_identity_t` keeps the
// default out of deduction. A caller can therefore pass `{}` as the default.
template <class K, class V>
StoredValue<OrderedMap<K, V>> Dict(const std::string& key, StringSerializer<K> keySerializer,
                                   StringSerializer<V> valueSerializer,
                                   const std::type_identity_t<OrderedMap<K, V>>& defaultValue) {
    return {key, defaultValue, StringDictSerializer(keySerializer, valueSerializer)};
}

/// `fromString` gives an `Option<A>`. An element that it refuses is logged and skipped.
template <class A>
StoredValue<OrderedSet<A>> CustomStringSetWithFail(const std::string& key, const OrderedSet<A>& defaultValue,
                                                   auto toString, auto fromString) {
    // The lambdas here copy what they capture, since they live on in the stored value after this
    // call and its `key` reference have ended.
    const auto readElement = [key, fromString](const std::string& text) {
        const Option<A> element = fromString(text);
        if (!element) {
            Log::Error("Error parsing string set value: key=" + key + ", str=" + text + ". Skipping it.");
        }
        return element;
    };
    const auto read = [readElement](const std::string& stored) {
        // The result is wrapped in `Some` even when elements were refused, so one bad element does
        // not cost the whole set. With a parser for integers, the texts "1", "x" and "3" give the
        // set of 1 and 3.
        return Some(OrderedSet<A>::from(Collect(*StringSetSerializer().Read(stored), readElement)));
    };
    const auto write = [toString](const OrderedSet<A>& values) {
        // The texts form a set as well, so `toString` has to give different elements different
        // texts, or they merge into one when written.
        return StringSetSerializer().Write(OrderedSet<std::string>::from(ToVector(values, toString)));
    };
    return CustomStringWithFail(key, defaultValue, write, read);
}

/// `fromString` gives an `A`.
template <class A>
StoredValue<OrderedSet<A>> CustomStringSet(const std::string& key, const OrderedSet<A>& defaultValue, auto toString,
                                           auto fromString) {
    // The explicit `A(...)` lets `fromString` return something that merely converts to `A`; `Some`
    // then holds the right type.
    return CustomStringSetWithFail(key, defaultValue, toString,
                                   [fromString](const std::string& text) { return Some(A(fromString(text))); });
}

} // namespace dv::kit::PrefVal
