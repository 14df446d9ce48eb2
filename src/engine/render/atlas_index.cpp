#include "engine/render/atlas_index.h"

#include <fmt/format.h>
#include <zstd.h>

#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace dv::engine {
namespace {

/// A page's file starts with these, then its width and height as 32-bit little-endian numbers.
constexpr std::array<char, 8> PAGE_MAGIC{'D', 'V', 'P', 'A', 'G', 'E', '0', '1'};
constexpr std::size_t HEADER_SIZE = PAGE_MAGIC.size() + 8;
constexpr int LARGEST_SIDE = 16384;
/// Packing takes a little longer, and the page comes out smaller than a PNG.
constexpr int COMPRESSION_LEVEL = 9;
/// How far back, as a power of two in bytes, a page's packed pixels may repeat earlier ones. Reading a page a band at
/// a time keeps this much of what it has unpacked, in memory that is mapped afresh for each page: at the level's own
/// 4 MB, that was about a thousand page faults for each page that a frame uploads. At 1 MB the page files are about a
/// twentieth larger.
constexpr int WINDOW_LOG = 20;
/// Ends the line of a picture that the build copied onto a page besides its own.
constexpr std::string_view COPY_MARK = "copy";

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

/// A folder as the packing tool writes it at the start of a page's file name.
std::string folderLabel(std::string_view address) {
    const std::size_t slash = address.rfind('/');
    std::string label(slash == std::string_view::npos ? std::string_view("content") : address.substr(0, slash));
    for (char& letter : label) {
        if (!std::isalnum(static_cast<unsigned char>(letter))) {
            letter = '_';
        }
    }
    return label;
}

/// How closely a page's file lies to a folder: the length of its folder's label when that is the folder or one above
/// it, else 0.
std::size_t closeness(std::string_view file, std::string_view folder) {
    const std::size_t dash = file.rfind('-');
    if (dash == std::string_view::npos || dash == 0) {
        return 0;
    }
    const std::string_view label = file.substr(0, dash);
    const bool within = folder.starts_with(label) && (folder.size() == label.size() || folder[label.size()] == '_');
    return within ? label.size() : 0;
}

} // namespace

std::size_t AtlasIndex::pageFor(std::span<const std::size_t> copies, std::string_view address,
                                const std::function<bool(std::size_t page)>& loaded, std::size_t original) const {
    const std::string folder = folderLabel(address);
    std::size_t best = original;
    std::size_t bestCloseness = closeness(pages[original].file, folder);
    bool bestLoaded = loaded(original);
    for (const std::size_t page : copies) {
        const std::size_t near = closeness(pages[page].file, folder);
        if (near > bestCloseness) {
            best = page;
            bestCloseness = near;
        } else if (near == bestCloseness && near == 0 && !bestLoaded && loaded(page)) {
            best = page;
            bestLoaded = true;
        }
    }
    return best;
}

AtlasIndex AtlasIndex::read(const std::filesystem::path& file) {
    AtlasIndex index;
    std::ifstream in(file);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        if (count == 0) {
            Page page;
            if (words >> page.file >> page.size.x >> page.size.y >> count) {
                index.pages.push_back(std::move(page));
            } else {
                count = 0;
            }
            continue;
        }
        --count;
        Placement picture;
        if (!(words >> picture.fingerprint >> picture.position.x >> picture.position.y)) {
            continue;
        }
        if (TexelBox opaque; words >> opaque.min.x >> opaque.min.y >> opaque.max.x >> opaque.max.y) {
            picture.opaque = opaque;
        } else {
            words.clear();
        }
        if (std::string mark; words >> mark && mark == COPY_MARK) {
            picture.isCopy = true;
        }
        index.pages.back().pictures.push_back(picture);
    }
    return index;
}

std::string AtlasIndex::toText() const {
    std::string text;
    for (const Page& page : pages) {
        text += fmt::format("{} {} {} {}\n", page.file, page.size.x, page.size.y, page.pictures.size());
        for (const Placement& picture : page.pictures) {
            text += fmt::format("    {} {} {}", picture.fingerprint, picture.position.x, picture.position.y);
            if (const std::optional<TexelBox>& opaque = picture.opaque) {
                text += fmt::format(" {} {} {} {}", opaque->min.x, opaque->min.y, opaque->max.x, opaque->max.y);
            }
            if (picture.isCopy) {
                text += fmt::format(" {}", COPY_MARK);
            }
            text += '\n';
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
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> packer(ZSTD_createCCtx(), ZSTD_freeCCtx);
    const auto fail = [&](std::string_view why) {
        return std::runtime_error(fmt::format("Cannot compress `{}`: {}", file.string(), why));
    };
    if (!packer) {
        throw fail("there is no memory for it");
    }
    for (const auto [parameter, value] :
         {std::pair{ZSTD_c_compressionLevel, COMPRESSION_LEVEL}, std::pair{ZSTD_c_windowLog, WINDOW_LOG}}) {
        if (const std::size_t result = ZSTD_CCtx_setParameter(packer.get(), parameter, value); ZSTD_isError(result)) {
            throw fail(ZSTD_getErrorName(result));
        }
    }
    const std::size_t packed = ZSTD_compress2(packer.get(), bytes.data() + HEADER_SIZE, bytes.size() - HEADER_SIZE,
                                              texels.data(), texels.size_bytes());
    if (ZSTD_isError(packed)) {
        throw fail(ZSTD_getErrorName(packed));
    }
    bytes.resize(HEADER_SIZE + packed);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error(fmt::format("Cannot write `{}`.", file.string()));
    }
}

namespace {

/// A page file's compressed pixels, once its header has been checked; `size` is the page's size that it gives.
struct PageFile {
    std::string bytes;
    Vector2Int size;

    std::string_view packed() const { return std::string_view(bytes).substr(HEADER_SIZE); }
};

std::runtime_error pageError(const std::filesystem::path& file, std::string_view why) {
    return std::runtime_error(fmt::format("Cannot read `{}`: {}", file.string(), why));
}

PageFile openPage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        throw pageError(file, "there is no such file");
    }
    PageFile page{std::string(static_cast<std::size_t>(in.tellg()), '\0'), {}};
    in.seekg(0).read(page.bytes.data(), static_cast<std::streamsize>(page.bytes.size()));
    if (!in) {
        throw pageError(file, "it cannot be read");
    }
    if (page.bytes.size() < HEADER_SIZE || std::memcmp(page.bytes.data(), PAGE_MAGIC.data(), PAGE_MAGIC.size()) != 0) {
        throw pageError(file, "it is no atlas page");
    }
    const std::uint32_t width = numberAt(page.bytes, PAGE_MAGIC.size());
    const std::uint32_t height = numberAt(page.bytes, PAGE_MAGIC.size() + 4);
    if (width == 0 || height == 0 || width > LARGEST_SIDE || height > LARGEST_SIDE) {
        throw pageError(file, "its size is out of range");
    }
    page.size = {static_cast<int>(width), static_cast<int>(height)};
    const std::string_view packed = page.packed();
    if (ZSTD_getFrameContentSize(packed.data(), packed.size()) !=
        static_cast<std::size_t>(page.size.x) * page.size.y * sizeof(Color32)) {
        throw pageError(file, "it does not hold its whole size");
    }
    return page;
}

} // namespace

Image AtlasIndex::loadPage(const std::filesystem::path& file) {
    const PageFile opened = openPage(file);
    Image page(opened.size);
    const std::span<Color32> texels = page.pixels();
    const std::string_view packed = opened.packed();
    const std::size_t unpacked = ZSTD_decompress(texels.data(), texels.size_bytes(), packed.data(), packed.size());
    if (ZSTD_isError(unpacked) || unpacked != texels.size_bytes()) {
        throw pageError(file, ZSTD_isError(unpacked) ? ZSTD_getErrorName(unpacked) : "it is cut short");
    }
    return page;
}

void AtlasIndex::loadPageInBands(const std::filesystem::path& file, Vector2Int size, int bandRows,
                                 const std::function<void(int firstRow, std::span<const Color32> rows)>& band) {
    const PageFile opened = openPage(file);
    if (opened.size != size) {
        throw pageError(file, "it is not of the size that the index gives");
    }
    if (bandRows <= 0) {
        throw std::invalid_argument("A band needs at least one row.");
    }
    const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> stream(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!stream) {
        throw pageError(file, "there is no memory to unpack it");
    }
    const std::string_view packed = opened.packed();
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    std::vector<Color32> rows(static_cast<std::size_t>(size.x) * std::min(bandRows, size.y));
    for (int first = 0; first < size.y; first += bandRows) {
        const int count = std::min(bandRows, size.y - first);
        const std::size_t wanted = static_cast<std::size_t>(size.x) * count * sizeof(Color32);
        ZSTD_outBuffer out{rows.data(), wanted, 0};
        while (out.pos < wanted) {
            const std::size_t read = in.pos;
            const std::size_t written = out.pos;
            const std::size_t result = ZSTD_decompressStream(stream.get(), &out, &in);
            if (ZSTD_isError(result)) {
                throw pageError(file, ZSTD_getErrorName(result));
            }
            // The frame ended, or it needs input that the file does not have.
            if (out.pos < wanted && (result == 0 || (in.pos == read && out.pos == written))) {
                throw pageError(file, "it is cut short");
            }
        }
        band(first, std::span<const Color32>(rows.data(), static_cast<std::size_t>(size.x) * count));
    }
}

} // namespace dv::engine
