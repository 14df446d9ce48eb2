#pragma once

#include <span>
#include <string>
#include <vector>

namespace dv {

/// Skips white space. Throws `std::invalid_argument` for anything else that is not Base64.
std::vector<unsigned char> decodeBase64(std::string text);
/// The standard alphabet, with "=" filling the last group, on one line.
std::string encodeBase64(std::span<const unsigned char> bytes);

} // namespace dv
