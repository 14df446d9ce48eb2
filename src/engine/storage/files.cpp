/*
 * Reads a whole file into a string, and picks the folder for short-lived files.
 */
#include "engine/storage/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace dv::engine {

std::string readFile(const std::filesystem::path& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    std::string bytes;
    if (file) {
        char block[16384];
        while (const std::size_t count = std::fread(block, 1, sizeof block, file.get())) {
            bytes.append(block, count);
        }
    }
    // A failed open and a failed read both end here and report `errno`. Reaching the end of the
    // file does not set `ferror`, so an empty file gives an empty string.
    if (!file || std::ferror(file.get())) {
        const std::error_code error(errno, std::generic_category());
        throw std::system_error(error, "Cannot read " + path.string());
    }
    return bytes;
}

std::filesystem::path scratchRoot() {
    const std::filesystem::path inMemory = "/dev/shm";
    std::error_code error;
    // A set TMPDIR wins even where the memory folder could be used; `temp_directory_path` then
    // takes it into account.
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory(inMemory, error) &&
        access(inMemory.c_str(), W_OK | X_OK) == 0) {
        return inMemory;
    }
    return std::filesystem::temp_directory_path();
}

} // namespace dv::engine
