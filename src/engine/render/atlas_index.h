#pragma once

#include "core/math/vector.h"
#include "engine/render/image.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dv::engine {

/// Where the packing tool has put each picture: the file that it writes and the game reads.
///
/// Pictures are known by the fingerprint of their text, not by their address, so the game can never show the stale
/// pixels of one that was edited since the build.
struct AtlasIndex {
    /// Texels of a picture, counted from its bottom left one: from `min` up to but not including `max`.
    struct TexelBox {
        Vector2Int min;
        Vector2Int max;

        bool operator==(const TexelBox&) const = default;
    };
    struct Placement {
        std::uint64_t fingerprint = 0;
        /// The picture's bottom left texel.
        Vector2Int position;
        /// The texels of the picture that are not blank, or all of them where its page's reductions may blend them
        /// with others. Pictures start on multiples of the smallest reduction's texels. None when the index does not
        /// say.
        std::optional<TexelBox> opaque;
        /// A copy that the build put on this page besides the picture's own place, so that it can be drawn in one call
        /// with what it is seen among there. It never takes the place of the picture itself.
        bool isCopy = false;
    };
    struct Page {
        /// A file beside the index, written by `savePage`.
        std::string file;
        Vector2Int size;
        std::vector<Placement> pictures;
    };

    static constexpr const char* FILE_NAME = "index.txt";
    /// The extension of a page's file.
    static constexpr const char* PAGE_EXTENSION = ".pixels";

    /// Keeps a page's pixels as they are, colours multiplied by their alpha, compressed with Zstandard: it reads many
    /// times faster than a PNG, which is what the first frame waits for. Throws when the file cannot be written.
    static void savePage(const Image& pixels, const std::filesystem::path& file);
    /// Throws when the file is missing or is not a whole page.
    static Image loadPage(const std::filesystem::path& file);
    /// Reads a page of the given size a few rows at a time, bottom first, and hands each band of `bandRows` rows (the
    /// last may have fewer) to `band` with the index of its lowest row: the whole page never lies in memory at once.
    /// Throws as `loadPage` does, also when the page has another size; a page cut short throws after its first bands.
    static void loadPageInBands(const std::filesystem::path& file, Vector2Int size, int bandRows,
                                const std::function<void(int firstRow, std::span<const Color32> rows)>& band);

    /// Of the pages that hold a copy of one picture (`copies`, in the index's order), the one to draw the picture at
    /// `address` from: a page of the address's own folder or of a folder above it, so that a location never holds a
    /// page of another folder for a picture that its own pages have; else one that is on the device already
    /// (`loaded`), the picture's own first; else `original`, the page of the picture itself rather than of a copy that
    /// the build added, whatever the order of the pages. `copies` is not empty and holds `original`.
    std::size_t pageFor(std::span<const std::size_t> copies, std::string_view address,
                        const std::function<bool(std::size_t page)>& loaded, std::size_t original) const;

    /// A missing file is an empty index. A picture's line may leave out its opaque part.
    static AtlasIndex read(const std::filesystem::path& file);
    std::string toText() const;

    std::vector<Page> pages;
};

} // namespace dv::engine
