#pragma once

#include "core/collections/ordered_map.h"
#include "core/collections/ordered_set.h"
#include "core/collections/sequences.h"
#include "core/text/strings.h"
#include "core/types/enum_names.h"
#include "kit/calendar/calendar.h"

// The forms in which preferences are kept. They are on players' devices, so they must never change.

namespace dv::kit {

/// Converts between a value and what the store holds: an int, a float or a text.
template <class SourceT, class StoreT>
struct ISerializer {
    /// None when the stored value makes no sense.
    std::function<Option<SourceT>(const StoreT&)> Read;
    std::function<StoreT(const SourceT&)> Write;
};

template <class A>
using StringSerializer = ISerializer<A, std::string>;

// The katakana letters O and KA. They are not escaped, so elements and keys must not contain them.
inline constexpr std::string_view ELEMENT_SEPARATOR = "\u30AA";
inline constexpr std::string_view KEY_VALUE_SEPARATOR = "\u30AB";

template <class A>
ISerializer<A, A> IdentitySerializer() {
    return {[](const A& stored) { return Some(stored); }, [](const A& value) { return value; }};
}

/// The value minus 2^31.
ISerializer<std::uint32_t, int> UIntSerializer();
/// 1 or 0, and nothing else.
ISerializer<bool, int> BoolSerializer();
/// The ticks since `FIRST_MOMENT`, in decimal.
StringSerializer<DateTime> DateTimeSerializer();

/// Any number reads, also one that names no member.
template <class E>
ISerializer<E, int> EnumIntSerializer() {
    return {[](int stored) { return Some(static_cast<E>(stored)); }, [](E value) { return static_cast<int>(value); }};
}

/// A number, a member's name, or several names with commas between them.
Option<std::int64_t> parseEnum(const std::string& text, const std::vector<EnumName>& names);

/// Writes the number, and reads names too.
template <class E>
StringSerializer<E> EnumStringSerializer() {
    return {[](const std::string& stored) {
                return parseEnum(stored, enumNames<E>()).FlatMap([](std::int64_t number) {
                    const auto value = static_cast<E>(number);
                    return static_cast<std::int64_t>(value) == number ? Some(value) : None;
                });
            },
            [](E value) { return std::to_string(static_cast<std::int64_t>(value)); }};
}

/// Reading drops the elements that are empty or make no sense.
template <class E>
StringSerializer<std::vector<E>> ArrayStringSerializer(StringSerializer<E> element) {
    return {
        [element](const std::string& stored) {
            return Some(Collect(Split(stored, ELEMENT_SEPARATOR, EmptyParts::Drop), element.Read));
        },
        [element](const std::vector<E>& values) { return MkStr(ToVector(values, element.Write), ELEMENT_SEPARATOR); }};
}

/// A set, kept as the array of its elements.
template <class E>
StringSerializer<OrderedSet<E>> SetSerializer(StringSerializer<std::vector<E>> array) {
    return {[array](const std::string& stored) {
                return array.Read(stored).Map([](const std::vector<E>& values) { return OrderedSet<E>::from(values); });
            },
            [array](const OrderedSet<E>& values) { return array.Write(ToVector(values)); }};
}

StringSerializer<std::vector<std::string>> StringArraySerializer();
StringSerializer<OrderedSet<std::string>> StringSetSerializer();

template <class E>
StringSerializer<std::vector<E>> EnumIntArraySerializer(ISerializer<E, int> element = EnumIntSerializer<E>()) {
    return ArrayStringSerializer<E>(
        {[element](const std::string& stored) { return ParseInt(stored).FlatMap(element.Read); },
         [element](const E& value) { return std::to_string(element.Write(value)); }});
}

template <class E>
StringSerializer<OrderedSet<E>> EnumIntSetSerializer() {
    return SetSerializer(EnumIntArraySerializer<E>());
}

/// One entry that makes no sense spoils the whole dictionary.
template <class K, class V>
StringSerializer<OrderedMap<K, V>> StringDictSerializer(StringSerializer<K> keys, StringSerializer<V> values) {
    const auto read = [keys, values](const std::string& stored) -> Option<OrderedMap<K, V>> {
        OrderedMap<K, V> map;
        for (const std::string& entry : Split(stored, ELEMENT_SEPARATOR, EmptyParts::Drop)) {
            const std::vector<std::string> pieces = Split(entry, KEY_VALUE_SEPARATOR);
            if (pieces.size() != 2) {
                return None;
            }
            const Option<K> key = keys.Read(pieces[0]);
            const Option<V> value = values.Read(pieces[1]);
            if (!key || !value) {
                return None;
            }
            map.set(*key, *value);
        }
        return map;
    };
    const auto write = [keys, values](const OrderedMap<K, V>& map) {
        std::vector<std::string> entries;
        for (const auto& [key, value] : map) {
            entries.push_back(keys.Write(key).append(KEY_VALUE_SEPARATOR).append(values.Write(value)));
        }
        return MkStr(entries, ELEMENT_SEPARATOR);
    };
    return {read, write};
}

} // namespace dv::kit
