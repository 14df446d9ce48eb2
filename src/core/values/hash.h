#pragma once

#include "core/values/same.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace dv {

/// A type with a `GetHashCode()` member. That alone makes it a key of the
/// unordered containers.
template <class T>
concept HasHashCode = requires(const T& value) {
    { value.GetHashCode() } -> std::same_as<std::int32_t>;
};

/// One step of a field-by-field hash.
constexpr std::int32_t MixHash(std::int32_t soFar, std::int32_t next) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(soFar) * 397U) ^ next;
}

/// A 32-bit hash that agrees with `Same`. Integers and enumerations hash to
/// themselves.
template <class T>
std::int32_t HashOf(const T& value) {
    if constexpr (HasHashCode<T>) {
        return value.GetHashCode();
    } else if constexpr (std::integral<T> || std::is_enum_v<T>) {
        return static_cast<std::int32_t>(value);
    } else if constexpr (std::same_as<T, float>) {
        return value == 0 ? 0 : value != value ? 0x7F800000 : std::bit_cast<std::int32_t>(value);
    } else if constexpr (GlmVector<T>) {
        std::int32_t hash = 0;
        for (int axis = 0; axis < T::length(); ++axis) {
            hash = MixHash(hash, HashOf(value[axis]));
        }
        return hash;
    } else {
        return static_cast<std::int32_t>(std::hash<T>{}(value));
    }
}

/// The hash of a record, from its fields in order.
template <class First, class... Rest>
std::int32_t HashFields(const First& first, const Rest&... rest) {
    std::int32_t hash = 6749 ^ HashOf(first);
    ((hash = MixHash(hash, HashOf(rest))), ...);
    return hash;
}

/// A hash of several values that is the same in whichever order they are given.
template <class... Values>
std::int32_t HashCodeCombineIgnoreOrder(const Values&... values) {
    std::array hashes{HashOf(values)...};
    std::ranges::sort(hashes);
    return std::apply([](auto... sorted) { return HashFields(sorted...); }, hashes);
}

/// Notices when a set of inputs has changed, by the sum of their hashes.
class HashDifs {
public:
    /// True when these inputs differ from those of the last call.
    template <class... Inputs>
    bool Push(const Inputs&... inputs) {
        const std::uint32_t sum = (0U + ... + static_cast<std::uint32_t>(HashOf(inputs)));
        return std::exchange(m_PrevHash, sum) != sum;
    }

private:
    std::uint32_t m_PrevHash = 0;
};

} // namespace dv

template <dv::HasHashCode T>
struct std::hash<T> {
    std::size_t operator()(const T& value) const { return static_cast<std::uint32_t>(value.GetHashCode()); }
};
