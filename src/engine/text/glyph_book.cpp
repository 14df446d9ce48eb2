/*
 * Keeps compressed glyph rasters, and moves them between memory and a single file. Drawing fills
 * the map and one string of packed distances; writing puts a mark, two opening numbers, seven
 * numbers for each glyph and then the packed distances into the file. Reading loads only the
 * numbers and leaves the distances on the disk, behind an open descriptor. Lookups go through
 * `packedOf`, which hides where the bytes are. No offsets are stored: the reader adds up the
 * lengths, so the glyph numbers and the distances must follow the same map order.
 */
#include "engine/text/glyph_book.h"

#include <fmt/format.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dv::engine {
namespace {

// The reader checks only these bytes and the fingerprint before it trusts the layout, so a changed
// layout needs a different mark.
constexpr std::array<char, 8> MAGIC{'D', 'V', 'G', 'L', 'Y', 'P', 'H', '1'};
/// A glyph is small, so this costs little.
constexpr int COMPRESSION_LEVEL = 19;
// Bounds the sides read from a file, so that `find` allocates at most 1024 * 1024 bytes for a
// glyph.
constexpr int LARGEST_SIDE = 1024;

/// Reads and writes numbers as 64-bit little-endian ones.
struct Numbers {
    // The lowest byte goes first, whatever the machine's own order: 258 becomes 2, 1 and six
    // zeros. A negative corner passes through as two's complement and comes back unchanged from
    // `next`.
    static void put(std::string& bytes, std::int64_t number) {
        for (int shift = 0; shift < 64; shift += 8) {
            bytes += static_cast<char>(static_cast<std::uint64_t>(number) >> shift & 0xff);
        }
    }

    /// Throws at the end of the bytes.
    std::int64_t next() {
        // The subtraction cannot wrap around as long as `at` is within the bytes, and each step
        // forward is checked here first.
        if (bytes.size() - at < 8) {
            throw std::runtime_error("cut short");
        }
        std::uint64_t number = 0;
        for (int i = 7; i >= 0; --i) {
            // Without the cast to an unsigned byte, a value of 128 or more could be sign-extended
            // and overwrite the higher bits.
            number = number << 8 | static_cast<std::uint8_t>(bytes[at + i]);
        }
        at += 8;
        return static_cast<std::int64_t>(number);
    }

    // Only a view: it must be set again whenever the string behind it grows.
    std::string_view bytes;
    std::size_t at = 0;
};

/// The numbers that open a book's file, and those of each glyph.
constexpr std::size_t OPENING_NUMBERS = 2;
// Index, weight, corner x and y, width, height and packed length, in the order that `write` and
// `read` share. That makes 56 bytes a glyph.
constexpr std::size_t GLYPH_NUMBERS = 7;

} // namespace

// Owns the descriptor and closes it once, which is why it cannot be copied. Copies of a book share
// one through `_file`.
struct GlyphBook::File {
    explicit File(int descriptor) : descriptor(descriptor) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { ::close(descriptor); }

    int descriptor;
};

std::optional<std::string> GlyphBook::packedOf(const Entry& entry) const {
    if (!_file) {
        return _packed.substr(entry.offset, entry.length);
    }
    std::string packed(entry.length, '\0');
    std::size_t done = 0;
    while (done < packed.size()) {
        // `pread` may give fewer bytes than asked for, hence the loop. It takes its position as an
        // argument, so lookups do not disturb each other through a shared file position. Zero
        // means that the file has ended early.
        const ssize_t read = ::pread(_file->descriptor, packed.data() + done, packed.size() - done,
                                     static_cast<off_t>(_packedStart + entry.offset + done));
        if (read <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(read);
    }
    return packed;
}

GlyphBook GlyphBook::draw(const std::filesystem::path& fontFolder) {
    struct Drawn {
        unsigned index;
        bool bold;
        Typefaces::Raster raster;
        std::string packed;
    };
    // The font library is not shared between threads, so each thread opens the faces for itself.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::future<std::vector<Drawn>>> jobs;
    for (unsigned thread = 0; thread < threads; ++thread) {
        // The folder can be captured by reference, because a future from `std::async` waits for
        // its thread when destroyed, even if an exception leaves this function early.
        jobs.push_back(std::async(std::launch::async, [&fontFolder, thread, threads] {
            const Typefaces faces(fontFolder);
            std::vector<Drawn> drawn;
            for (const bool bold : {false, true}) {
                // The indices are dealt out in turn: of 4 threads, thread 1 takes 1, 5, 9 and so
                // on, so no two threads draw the same glyph.
                for (unsigned index = thread; index < faces.glyphCount(bold); index += threads) {
                    Typefaces::Raster raster = faces.rasterize(index, bold);
                    // The buffer starts at the largest size that compression can need, and is then
                    // cut to what it used.
                    std::string packed(ZSTD_compressBound(raster.distances.size()), '\0');
                    packed.resize(ZSTD_compress(packed.data(), packed.size(), raster.distances.data(),
                                                raster.distances.size(), COMPRESSION_LEVEL));
                    drawn.push_back({index, bold, std::move(raster), std::move(packed)});
                }
            }
            return drawn;
        }));
    }

    // The file keeps the glyphs in the order of the map, and so must the packed distances.
    std::map<std::pair<unsigned, bool>, Drawn> sorted;
    for (auto& job : jobs) {
        for (Drawn& glyph : job.get()) {
            sorted.emplace(std::pair(glyph.index, glyph.bold), std::move(glyph));
        }
    }
    GlyphBook book;
    book._fingerprint = Typefaces(fontFolder).fingerprint();
    for (const auto& [key, glyph] : sorted) {
        // The offset is the length of `_packed` before this glyph is added, so this line must
        // precede the append. Glyphs of 120 and 80 bytes get offsets 0 and 120.
        book._glyphs[key] = {glyph.raster.corner, glyph.raster.size, book._packed.size(), glyph.packed.size()};
        book._packed += glyph.packed;
    }
    return book;
}

std::optional<Typefaces::Raster> GlyphBook::find(unsigned index, bool bold) const {
    const auto found = _glyphs.find({index, bold});
    if (found == _glyphs.end()) {
        return std::nullopt;
    }
    const Entry& entry = found->second;
    const std::optional<std::string> packed = packedOf(entry);
    if (!packed) {
        return std::nullopt;
    }
    Typefaces::Raster raster{.corner = entry.corner, .size = entry.size};
    raster.distances.resize(static_cast<std::size_t>(entry.size.x) * entry.size.y);
    const std::size_t unpacked =
        ZSTD_decompress(raster.distances.data(), raster.distances.size(), packed->data(), packed->size());
    // The result must fill width * height exactly. A glyph that unpacks to less counts as missing,
    // just like one that cannot be unpacked, and the caller can rasterize it instead.
    if (ZSTD_isError(unpacked) || unpacked != raster.distances.size()) {
        return std::nullopt;
    }
    return raster;
}

void GlyphBook::write(const std::filesystem::path& file) const {
    // All glyphs are gathered before the output is opened, since opening empties it and it may be
    // the file that this book still reads from.
    std::string packed;
    for (const auto& [key, entry] : _glyphs) {
        const std::optional<std::string> glyph = packedOf(entry);
        if (!glyph) {
            throw std::runtime_error(
                fmt::format("Cannot write `{}`: the book's own file no longer holds it.", file.string()));
        }
        packed += *glyph;
    }
    std::string bytes(MAGIC.begin(), MAGIC.end());
    Numbers::put(bytes, static_cast<std::int64_t>(_fingerprint));
    Numbers::put(bytes, static_cast<std::int64_t>(_glyphs.size()));
    for (const auto& [key, entry] : _glyphs) {
        for (const std::int64_t number :
             {std::int64_t(key.first), std::int64_t(key.second), std::int64_t(entry.corner.x),
              std::int64_t(entry.corner.y), std::int64_t(entry.size.x), std::int64_t(entry.size.y),
              std::int64_t(entry.length)}) {
            Numbers::put(bytes, number);
        }
    }
    bytes += packed;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is buffered, so the check comes after it to catch a late write error
    // too.
    out.close();
    if (!out) {
        throw std::runtime_error(fmt::format("Cannot write `{}`.", file.string()));
    }
}

GlyphBook GlyphBook::read(const std::filesystem::path& file, std::uint64_t fingerprint) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return {};
    }
    // Takes charge of the descriptor at once, so that each early return below closes it.
    const auto opened = std::make_shared<const File>(descriptor);
    struct stat status{};
    if (::fstat(descriptor, &status) != 0) {
        return {};
    }
    const auto fileSize = static_cast<std::size_t>(status.st_size);
    // Reads the opening numbers and then the glyphs' own: only the numbers are read, not what they point to.
    std::string numbersRead;
    // Appends `count` numbers to `numbersRead`, reading from the file position that equals its
    // present length. The buffer therefore has to mirror the file from its first byte.
    const auto readNumbers = [&](std::size_t count) {
        const std::size_t start = numbersRead.size();
        // Tested before the buffer grows, so that a false count cannot cause a huge allocation.
        // With 24 of 100 bytes read, at most 9 more numbers are possible.
        if (count > (fileSize - std::min(fileSize, start)) / 8) {
            throw std::runtime_error("cut short");
        }
        numbersRead.resize(start + count * 8);
        std::size_t done = 0;
        while (done < count * 8) {
            const ssize_t read = ::pread(descriptor, numbersRead.data() + start + done, count * 8 - done,
                                         static_cast<off_t>(start + done));
            if (read <= 0) {
                throw std::runtime_error("cut short");
            }
            done += static_cast<std::size_t>(read);
        }
    };

    GlyphBook book;
    try {
        numbersRead.assign(MAGIC.size(), '\0');
        if (::pread(descriptor, numbersRead.data(), MAGIC.size(), 0) != static_cast<ssize_t>(MAGIC.size()) ||
            std::memcmp(numbersRead.data(), MAGIC.data(), MAGIC.size()) != 0) {
            return {};
        }
        readNumbers(OPENING_NUMBERS);
        Numbers numbers{numbersRead, MAGIC.size()};
        book._fingerprint = static_cast<std::uint64_t>(numbers.next());
        if (book._fingerprint != fingerprint) {
            return {};
        }
        const std::int64_t count = numbers.next();
        // Each glyph takes 56 bytes of numbers, so a file cannot hold more than its size divided
        // by 56. This also keeps the multiplication below from overflowing.
        if (count < 0 || static_cast<std::uint64_t>(count) > fileSize / (GLYPH_NUMBERS * 8)) {
            return {};
        }
        readNumbers(static_cast<std::size_t>(count) * GLYPH_NUMBERS);
        // Growing the string may have moved it, so the view is renewed; the position in it carries
        // over.
        numbers.bytes = numbersRead;
        std::size_t offset = 0;
        for (std::int64_t glyph = 0; glyph < count; ++glyph) {
            const auto index = static_cast<unsigned>(numbers.next());
            const bool bold = numbers.next() != 0;
            Entry entry;
            entry.corner.x = static_cast<int>(numbers.next());
            entry.corner.y = static_cast<int>(numbers.next());
            const std::int64_t width = numbers.next();
            const std::int64_t height = numbers.next();
            const std::int64_t length = numbers.next();
            // No glyph is longer than the file, which also keeps the sum of the lengths from wrapping around.
            if (width < 0 || height < 0 || width > LARGEST_SIDE || height > LARGEST_SIDE || length < 0 ||
                static_cast<std::uint64_t>(length) > fileSize) {
                return {};
            }
            entry.size = {static_cast<int>(width), static_cast<int>(height)};
            entry.offset = offset;
            entry.length = static_cast<std::size_t>(length);
            offset += entry.length;
            book._glyphs[{index, bold}] = entry;
        }
        // What follows the numbers must be exactly as long as all the glyphs together. Two glyphs
        // of 120 and 80 bytes need 24 + 112 + 200 = 336 bytes; a file shorter or longer than that
        // is refused.
        if (fileSize - numbers.at != offset) {
            return {};
        }
        book._packedStart = numbers.at;
    } catch (const std::runtime_error&) {
        return {};
    }
    // From here on `packedOf` reads from the file; without this it would look in `_packed`, which
    // is empty in a book that was read.
    book._file = opened;
    return book;
}

} // namespace dv::engine
