#pragma once

#include "core/values/option.h"

#include <string>
#include <string_view>
#include <vector>

// How authored data spells the names of fields, cases and elements.

namespace dv {

/// A field's name without its leading "_" or "m_".
std::string_view bareName(std::string_view name);

/// Do both name the same field? "_seat", "m_Seat", "Seat" and "seat" all do.
bool isSameField(std::string_view a, std::string_view b);

/// "_scrollPosition" gives "ScrollPosition".
std::string upperCamelCase(std::string_view name);

/// Types start with a capital, and fields do not.
bool looksLikeTypeName(std::string_view key);

/// The number that a text of nothing but digits stands for.
Option<std::size_t> parseIndex(std::string_view text);

/// One of several things that share a name: "Apple#2" is the second apple, and "Apple" the first.
struct NumberedName {
    std::string_view name;
    std::size_t number = 1;
};

NumberedName parseNumberedName(std::string_view text);

/// The non-empty pieces of a path.
std::vector<std::string_view> splitPath(std::string_view path, char separator);

} // namespace dv
