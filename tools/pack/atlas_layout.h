#pragma once

#include "engine/render/svg_picture.h"

#include <filesystem>
#include <vector>

namespace dv::pack {

struct Source {
    /// Relative to the content folder.
    std::filesystem::path path;
    engine::SvgPicture picture;
};

struct PageLayout {
    struct Entry {
        const Source* source;
        Vector2Int position;
        /// A copy of a picture whose own place is on another page.
        bool isCopy = false;
    };

    /// The folder whose pictures these are.
    std::filesystem::path folder;
    Vector2Int size;
    std::vector<Entry> entries;
};

/// The texels around a picture that repeat its edge, or the whole of a tile, so that filtering never reaches a
/// neighbour, even in the smallest reduction. Pictures also start on multiples of it.
inline constexpr int MARGIN = 1 << engine::SvgPicture::REDUCTIONS;

/// Decides where each picture goes, from the sizes alone.
///
/// What sits together in the content is seen together, so a folder that fits on one page gets one page, and a larger
/// one is split along its subfolders. The tiles of a folder at the top share pages of their own, and a picture larger
/// than a page gets a page of exactly its size.
std::vector<PageLayout> layOutPages(const std::vector<Source>& sources);

} // namespace dv::pack
