#pragma once

#include <string>
#include <vector>

namespace dv {

/// Skips white space. Throws `std::invalid_argument` for anything else that is not Base64.
std::vector<unsigned char> decodeBase64(std::string text);

} // namespace dv
