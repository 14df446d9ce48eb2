/*
 * Compares a book of ready-drawn glyphs with the typefaces it was drawn from. The packer writes
 * the book as a program of its own, and reading it takes the fingerprint of the fonts, so that a
 * book for other fonts is refused. The remaining tests damage the file before or after it is read:
 * the first gives an empty book, the second only loses the glyphs that the damage touches.
 */
#include "engine/text/font.h"
#include "engine/text/glyph_book.h"
#include "support/engine/app_test.h"

#include <filesystem>
#include <fstream>

namespace dv::test {
namespace {

using namespace engine;
namespace fs = std::filesystem;

/// Has the real packer draw the book, as the build does.
class GlyphBookTest : public AppTest {
protected:
    // Needs the packer to be built already. The quotes allow spaces in the paths. A failed run is
    // reported, but the path is returned all the same and the test goes on.
    fs::path drawBook() {
        const fs::path file = scratchFolder() / Font::BOOK_FILE;
        const std::string command = fmt::format("'{}/tools/pack/dollvista-pack' --glyphs '{}' '{}' >/dev/null 2>&1",
                                                DV_BUILD_DIR, Font::typefaceFolder().string(), file.string());
        EXPECT_EQ(std::system(command.c_str()), 0);
        return file;
    }
};

TEST_F(GlyphBookTest, HoldsEveryGlyphAsTheFontLibraryDrawsIt) {
    const fs::path file = drawBook();
    const Typefaces faces(Font::typefaceFolder());
    const GlyphBook book = GlyphBook::read(file, faces.fingerprint());
    EXPECT_EQ(book.size(), faces.glyphCount(false) + faces.glyphCount(true));
    for (const bool bold : {false, true}) {
        // The last is a glyph of nothing, the space.
        for (const char32_t code : std::u32string_view(U"AaQgЖжё?€ ")) {
            const unsigned index = faces.glyphIndex(code, bold);
            EXPECT_EQ(book.find(index, bold), faces.rasterize(index, bold)) << static_cast<int>(code) << bold;
        }
    }
    // An index past the last glyph gives nothing, not an error.
    EXPECT_EQ(book.find(faces.glyphCount(true) + 5, true), std::nullopt);
}

TEST_F(GlyphBookTest, ReadTakesEachGlyphFromItsFileWhenAskedAndOneThatTheFileNoLongerHoldsIsMissing) {
    const fs::path file = drawBook();
    const Typefaces faces(Font::typefaceFolder());
    GlyphBook book = GlyphBook::read(file, faces.fingerprint());
    // The file keeps the glyphs in the order of their indices, and of regular before bold.
    const unsigned lastRegular = faces.glyphCount(false) - 1;
    const unsigned lastBold = faces.glyphCount(true) - 1;
    // With 10 regular and 12 bold glyphs the last is bold 11, with 12 and 10 it is regular 11. On
    // a tie the bold one comes last, hence >=.
    const bool bold = lastBold >= lastRegular;
    const unsigned last = bold ? lastBold : lastRegular;
    const unsigned a = faces.glyphIndex(U'A', false);
    EXPECT_EQ(book.find(last, bold), faces.rasterize(last, bold));
    const fs::path copy = scratchFolder() / "copy.book";
    book.write(copy);
    EXPECT_EQ(fs::file_size(copy), fs::file_size(file)) << "Written again from the file that it was read from.";

    // One byte less touches only the packed bytes of the last glyph, so the letter A can still be
    // read.
    fs::resize_file(file, fs::file_size(file) - 1);
    // The same glyph was found before the cut, so find goes back to the file each time.
    EXPECT_EQ(book.find(last, bold), std::nullopt) << "Cut short since it was read.";
    EXPECT_EQ(book.find(a, false), faces.rasterize(a, false));
    // Writing needs every glyph, so it throws instead of making a book with a gap.
    EXPECT_THROW(book.write(scratchFolder() / "again.book"), std::runtime_error);
    const GlyphBook moved = std::move(book);
    EXPECT_EQ(moved.find(a, false), faces.rasterize(a, false));
    EXPECT_EQ(GlyphBook::read(copy, faces.fingerprint()).find(last, bold), faces.rasterize(last, bold));
}

TEST_F(GlyphBookTest, OneForOtherFontsOrDamagedIsEmpty) {
    const fs::path file = drawBook();
    const std::uint64_t fingerprint = Typefaces(Font::typefaceFolder()).fingerprint();
    EXPECT_EQ(GlyphBook::read(file, fingerprint + 1).size(), 0u);
    // The same cut made before reading costs the whole book, not just its last glyph.
    fs::resize_file(file, fs::file_size(file) - 1);
    EXPECT_EQ(GlyphBook::read(file, fingerprint).size(), 0u);
    EXPECT_EQ(GlyphBook::read(scratchFolder() / "none.book", fingerprint).size(), 0u);
}

TEST_F(GlyphBookTest, LengthsThatAddUpToTheFileOnlyByWrappingAroundAreDamage) {
    const std::uint64_t fingerprint = Typefaces(Font::typefaceFolder()).fingerprint();
    std::string bytes = "DVGLYPH1";
    const auto put = [&bytes](std::uint64_t number) {
        // Eight bytes to a number, the lowest first.
        for (int shift = 0; shift < 64; shift += 8) {
            bytes += static_cast<char>(number >> shift & 0xff);
        }
    };
    // Four glyphs of a quarter of the numbers each, and no packed bytes after them.
    put(fingerprint);
    put(4);
    for (std::uint64_t index = 0; index < 4; ++index) {
        // Seven numbers to a glyph, with the index first and the packed length last. Four lengths
        // of 2^62 add up to 2^64, which is 0 in 64 bits and so agrees with the zero packed bytes
        // that follow. A plain sum would accept the file.
        for (const std::uint64_t number : {index, std::uint64_t(0), std::uint64_t(0), std::uint64_t(0),
                                           std::uint64_t(8), std::uint64_t(8), std::uint64_t(1) << 62}) {
            put(number);
        }
    }
    const fs::path file = scratchFolder() / "wrapped.book";
    // The temporary stream closes at the end of this statement, so all the bytes are in the file
    // before it is read.
    std::ofstream(file, std::ios::binary) << bytes;

    const GlyphBook book = GlyphBook::read(file, fingerprint);
    EXPECT_EQ(book.size(), 0u);
    EXPECT_EQ(book.find(0, false), std::nullopt);
}

} // namespace
} // namespace dv::test
