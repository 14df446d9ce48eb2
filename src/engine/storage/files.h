#pragma once

#include <filesystem>
#include <string>

namespace dv::engine {

/// The whole file. Throws `std::system_error` if it is missing or cannot be read.
std::string readFile(const std::filesystem::path& path);

} // namespace dv::engine
