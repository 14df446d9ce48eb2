#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace dv {

struct EnumName {
    std::string name;
    std::int64_t value;
};

namespace detail {

/// The values that are tried for a name: -1 to 255, then the higher bits.
constexpr std::size_t ENUM_CANDIDATES = 257 + 24;
constexpr std::int64_t enumCandidate(std::size_t index) {
    return index < 257 ? static_cast<std::int64_t>(index) - 1 : std::int64_t{1} << (index - 257 + 8);
}

/// The compiler spells out the template's arguments here, using their names where they have any.
template <auto... Values>
consteval const char* spelling() {
    return __PRETTY_FUNCTION__;
}

std::vector<EnumName> parseEnumSpelling(std::string_view spelling, std::span<const std::int64_t> values);
std::string enumText(const std::vector<EnumName>& names, std::int64_t value);

template <class E, std::size_t... Index>
std::vector<EnumName> findEnumNames(std::index_sequence<Index...>) {
    static constexpr std::int64_t VALUES[] = {static_cast<std::int64_t>(static_cast<E>(enumCandidate(Index)))...};
    return parseEnumSpelling(spelling<static_cast<E>(enumCandidate(Index))...>(), VALUES);
}

} // namespace detail

/// The members of an `enum class`, in order of value.
///
/// Members from -1 to 255 and single bits are found without any help, one name to a value. An enumeration with other
/// values lists them all in a function beside it: `std::vector<EnumName> namesOf(Colour)`.
template <class E>
const std::vector<EnumName>& enumNames() {
    static const std::vector<EnumName> names = [] {
        if constexpr (requires { namesOf(E{}); }) {
            return namesOf(E{});
        } else {
            return detail::findEnumNames<E>(std::make_index_sequence<detail::ENUM_CANDIDATES>());
        }
    }();
    return names;
}

/// The member's name. Any other value is written as its flags, "A, B", or else as its number.
template <class E>
    requires std::is_enum_v<E>
std::string enumName(E value) {
    return detail::enumText(enumNames<E>(), static_cast<std::int64_t>(value));
}

} // namespace dv
