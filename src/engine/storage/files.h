#pragma once

#include <filesystem>
#include <string>

namespace dv::engine {

/// The whole file. Throws `std::system_error` if it is missing or cannot be read.
std::string readFile(const std::filesystem::path& path);

/// Where a program that only tries the game, as a test or a fuzzer, makes its short-lived folders: in memory where
/// there is a memory-backed folder and no TMPDIR is set, else the system's folder for temporary files. The game waits
/// for the device to hold each file that it saves before it counts the file written, which on a busy disk can take
/// most of a second; such a program reads its files back on the same machine, where that wait is nothing in memory.
std::filesystem::path scratchRoot();

} // namespace dv::engine
