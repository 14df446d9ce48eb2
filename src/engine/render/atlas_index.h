#pragma once

#include "core/math/vector.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dv::engine {

/// Where the packing tool has put each picture: the file that it writes and the game reads.
///
/// Pictures are known by the fingerprint of their text, not by their address, so the game can never show the stale
/// pixels of one that was edited since the build.
struct AtlasIndex {
    struct Placement {
        std::uint64_t fingerprint = 0;
        /// The picture's bottom left texel.
        Vector2Int position;
    };
    struct Page {
        /// A PNG beside the index, with colours multiplied by their alpha.
        std::string file;
        Vector2Int size;
        std::vector<Placement> pictures;
    };

    static constexpr const char* FILE_NAME = "index.txt";

    /// A missing file is an empty index.
    static AtlasIndex read(const std::filesystem::path& file);
    std::string toText() const;

    std::vector<Page> pages;
};

} // namespace dv::engine
