#include "engine/storage/files.h"

#include <cstdio>
#include <filesystem>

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
    if (!file || std::ferror(file.get())) {
        const std::error_code error(errno, std::generic_category());
        throw std::system_error(error, "Cannot read " + path.string());
    }
    return bytes;
}

} // namespace dv::engine
