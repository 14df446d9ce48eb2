#pragma once

#include "core/math/quaternion.h"
#include "core/math/vector.h"
#include "core/text/type_name.h"

#include <fmt/format.h>

#include <ranges>
#include <string>

namespace dv {

using fmt::format;

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

/// The shortest text that reads back as the same number, whatever the locale.
std::string floatText(float value);
std::string floatText(double value);

/// The text form of any value, for messages: its own `ToString()` or a `textOf(value)` declared beside its type,
/// "True" and "False", numbers, texts, "(a, b)" for vectors and tuples, "[a, b]" for sequences, else the type's name.
template <class T>
std::string ToString(const T& value) {
    if constexpr (HasToString<T>) {
        return value.ToString();
    } else if constexpr (requires { textOf(value); }) {
        return std::string(textOf(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
        return floatText(value);
    } else if constexpr (std::is_integral_v<T>) {
        return fmt::to_string(value);
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(value);
    } else if constexpr (GlmVector<T>) {
        std::string text = "(";
        for (int axis = 0; axis < T::length(); ++axis) {
            text += (axis == 0 ? "" : ", ") + dv::ToString(value[axis]);
        }
        return text + ")";
    } else if constexpr (std::ranges::input_range<const T>) {
        std::string text = "[";
        const char* separator = "";
        for (const auto& element : value) {
            text += std::exchange(separator, ", ") + dv::ToString(element);
        }
        return text + "]";
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
        std::string text = "(";
        const char* separator = "";
        std::apply([&](const auto&... part) { ((text += std::exchange(separator, ", ") + dv::ToString(part)), ...); },
                   value);
        return text + ")";
    } else {
        return shortTypeName(typeid(T));
    }
}

/// Is this a reference to nothing at all: a null pointer or smart pointer? Handles say so beside their type.
template <class T>
bool isAbsentReference(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return value == nullptr;
    } else if constexpr (requires {
                             value.get();
                             value == nullptr;
                         }) {
        return value == nullptr;
    } else {
        return false;
    }
}

/// The text of what an option, an either or a try holds inside its brackets: nothing for an absent reference, so
/// that an empty handle gives "Some()", else the value's own text form.
template <class T>
std::string heldText(const T& value) {
    return isAbsentReference(value) ? std::string() : dv::ToString(value);
}

} // namespace dv

/// Lets `format` take vectors and whatever has a `ToString()`.
template <class T>
    requires dv::HasToString<T> || dv::GlmVector<T>
struct fmt::formatter<T, char> : fmt::formatter<std::string_view> {
    auto format(const T& value, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(dv::ToString(value), context);
    }
};
