#pragma once

#include <string>
#include <string_view>

namespace dv {

// Texts are UTF-8. These are for the few hashes and limits that are defined in
// 16-bit units. Whatever is broken in the input, such as half a surrogate pair,
// becomes U+FFFD.

std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view units);

} // namespace dv
