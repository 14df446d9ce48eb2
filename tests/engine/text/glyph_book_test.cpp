#include "engine/text/font.h"
#include "engine/text/glyph_book.h"
#include "support/engine/app_test.h"

namespace dv::test {
namespace {

using namespace engine;
namespace fs = std::filesystem;

/// Has the real packer draw the book, as the build does.
class GlyphBookTest : public AppTest {
protected:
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
    EXPECT_EQ(book.find(faces.glyphCount(true) + 5, true), std::nullopt);
}

TEST_F(GlyphBookTest, OneForOtherFontsOrDamagedIsEmpty) {
    const fs::path file = drawBook();
    const std::uint64_t fingerprint = Typefaces(Font::typefaceFolder()).fingerprint();
    EXPECT_EQ(GlyphBook::read(file, fingerprint + 1).size(), 0u);
    fs::resize_file(file, fs::file_size(file) - 1);
    EXPECT_EQ(GlyphBook::read(file, fingerprint).size(), 0u);
    EXPECT_EQ(GlyphBook::read(scratchFolder() / "none.book", fingerprint).size(), 0u);
}

} // namespace
} // namespace dv::test
