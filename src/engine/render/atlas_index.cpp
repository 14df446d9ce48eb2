#include "engine/render/atlas_index.h"

#include <fmt/format.h>
#include <zstd.h>

#include <array>
#include <cstring>
#include <fstream>

namespace dv::engine {
namespace {

/// A page's file starts with these, then its width and height as 32-bit little-endian numbers.
constexpr std::array<char, 8> PAGE_MAGIC{'D', 'V', 'P', 'A', 'G', 'E', '0', '1'};
constexpr std::size_t HEADER_SIZE = PAGE_MAGIC.size() + 8;
constexpr int LARGEST_SIDE = 16384;
/// Packing takes a little longer, and the page comes out smaller than a PNG.
constexpr int COMPRESSION_LEVEL = 9;

void putNumber(std::string& bytes, std::uint32_t number) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>(number >> shift & 0xff);
    }
}

std::uint32_t numberAt(std::string_view bytes, std::size_t at) {
    std::uint32_t number = 0;
    for (int i = 3; i >= 0; --i) {
        number = number << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return number;
}

} // namespace

AtlasIndex AtlasIndex::read(const std::filesystem::path& file) {
    AtlasIndex index;
    std::ifstream in(file);
    Page page;
    for (std::size_t count = 0; in >> page.file >> page.size.x >> page.size.y >> count;) {
        page.pictures.clear();
        for (Placement picture; count > 0 && in >> picture.fingerprint >> picture.position.x >> picture.position.y;
             --count) {
            page.pictures.push_back(picture);
        }
        index.pages.push_back(page);
    }
    return index;
}

std::string AtlasIndex::toText() const {
    std::string text;
    for (const Page& page : pages) {
        text += fmt::format("{} {} {} {}\n", page.file, page.size.x, page.size.y, page.pictures.size());
        for (const Placement& picture : page.pictures) {
            text += fmt::format("    {} {} {}\n", picture.fingerprint, picture.position.x, picture.position.y);
        }
    }
    return text;
}

void AtlasIndex::savePage(const Image& pixels, const std::filesystem::path& file) {
    const std::span<const Color32> texels = pixels.pixels();
    std::string bytes(PAGE_MAGIC.begin(), PAGE_MAGIC.end());
    putNumber(bytes, static_cast<std::uint32_t>(pixels.width()));
    putNumber(bytes, static_cast<std::uint32_t>(pixels.height()));
    bytes.resize(HEADER_SIZE + ZSTD_compressBound(texels.size_bytes()));
    const std::size_t packed = ZSTD_compress(bytes.data() + HEADER_SIZE, bytes.size() - HEADER_SIZE, texels.data(),
                                             texels.size_bytes(), COMPRESSION_LEVEL);
    if (ZSTD_isError(packed)) {
        throw std::runtime_error(fmt::format("Cannot compress `{}`: {}", file.string(), ZSTD_getErrorName(packed)));
    }
    bytes.resize(HEADER_SIZE + packed);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error(fmt::format("Cannot write `{}`.", file.string()));
    }
}

Image AtlasIndex::loadPage(const std::filesystem::path& file) {
    const auto fail = [&](std::string_view why) {
        return std::runtime_error(fmt::format("Cannot read `{}`: {}", file.string(), why));
    };
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        throw fail("there is no such file");
    }
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        throw fail("it cannot be read");
    }
    if (bytes.size() < HEADER_SIZE || std::memcmp(bytes.data(), PAGE_MAGIC.data(), PAGE_MAGIC.size()) != 0) {
        throw fail("it is no atlas page");
    }
    const std::uint32_t width = numberAt(bytes, PAGE_MAGIC.size());
    const std::uint32_t height = numberAt(bytes, PAGE_MAGIC.size() + 4);
    if (width == 0 || height == 0 || width > LARGEST_SIDE || height > LARGEST_SIDE) {
        throw fail("its size is out of range");
    }

    Image page({static_cast<int>(width), static_cast<int>(height)});
    const std::span<Color32> texels = page.pixels();
    const std::string_view packed = std::string_view(bytes).substr(HEADER_SIZE);
    if (ZSTD_getFrameContentSize(packed.data(), packed.size()) != texels.size_bytes()) {
        throw fail("it does not hold its whole size");
    }
    const std::size_t unpacked = ZSTD_decompress(texels.data(), texels.size_bytes(), packed.data(), packed.size());
    if (ZSTD_isError(unpacked) || unpacked != texels.size_bytes()) {
        throw fail(ZSTD_isError(unpacked) ? ZSTD_getErrorName(unpacked) : "it is cut short");
    }
    return page;
}

} // namespace dv::engine
