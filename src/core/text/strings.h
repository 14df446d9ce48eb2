#pragma once

#include "core/values/option.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

/// Without the white space, of any script, at either end.
std::string Trim(std::string_view text);
bool IsNullOrWhitespace(std::string_view text);
/// By default a text of nothing but white space counts as empty.
bool IsNullOrEmpty(std::string_view text, bool trimSpaces = true);

/// Lower-cases Latin and Cyrillic letters, whatever the locale.
std::string ToLower(std::string_view text);
/// "myValue" and "My value" give "my_value".
std::string ToSnakeCase(std::string_view text);

enum class EmptyParts { Keep, Drop };
std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty = EmptyParts::Keep);

/// A whole decimal number, with an optional sign and white space around it;
/// None for anything else or too large.
Option<int> ParseInt(std::string_view text);
Option<std::int64_t> ParseInt64(std::string_view text);

/// Decodes Base64 that holds UTF-16 text. Throws `std::invalid_argument` for
/// anything that is not Base64.
std::string ConvertFromURL(std::string_view base64);

// The functions below count in UTF-16 units, as the values that are stored and
// sent do.

/// The same on every run and device, so it may be saved.
std::int32_t DeterministicHashCode(std::string_view text);
/// Clamps the start into the text, and takes the rest when the length is
/// negative or too long.
std::string SubstringSafe(std::string_view text, int startIndex, int length = -1);
/// Keeps the start of a text that is too long. Throws `std::out_of_range` for a
/// negative length.
std::string Truncate(std::string_view text, int maxLength);
/// Keeps the end of a text that is too long. Throws `std::out_of_range` for a
/// negative length.
std::string TrimStringFromStart(std::string_view text, int maxLength);

/// Joins the items' text forms. The entries of a map show as "key->value".
template <std::ranges::input_range Items>
std::string MkStr(Items&& items, std::string_view separator, std::string_view start = "", std::string_view end = "") {
    std::string text(start);
    std::string_view gap;
    for (const auto& item : items) {
        text += std::exchange(gap, separator);
        if constexpr (requires { item.first, item.second; }) {
            text += dv::ToString(item.first) + "->" + dv::ToString(item.second);
        } else {
            text += dv::ToString(item);
        }
    }
    return text.append(end);
}

/// "[a=1, b=2]"
template <std::ranges::input_range Pairs>
std::string ToStringKV(Pairs&& pairs, std::string_view separator = ", ") {
    std::vector<std::string> entries;
    for (const auto& [key, value] : pairs) {
        entries.push_back(dv::ToString(key) + "=" + dv::ToString(value));
    }
    return MkStr(entries, separator, "[", "]");
}

} // namespace dv
