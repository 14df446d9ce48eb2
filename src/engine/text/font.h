#pragma once

#include "core/math/rect.h"
#include "core/objects/owned.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace dv::engine {

class GlyphBook;
class Material;
class Shader;
class Texture;
class Typefaces;

/// The game's typeface, Comfortaa, in its regular and bold weights. All lengths are in ems.
///
/// A glyph's picture is a field of distances to its outline, so one picture is crisp at every size. It goes onto a page
/// when it is first drawn, from the book of glyphs that the build drew, or else drawn then. A character that the
/// typeface lacks shows its placeholder.
class Font {
public:
    struct Glyph {
        /// Null for a glyph with nothing to draw.
        const Texture* page = nullptr;
        /// Relative to the pen on the baseline.
        Rect area;
        Rect uv;
    };

    /// The book's file in the generated folder.
    static constexpr const char* BOOK_FILE = "glyphs.book";
    /// Where the font files are installed.
    static std::filesystem::path typefaceFolder();

    /// Throws when the font files cannot be read.
    Font();
    ~Font();

    /// How far a line reaches above and below its baseline; both are positive.
    float ascent() const;
    float descent() const;
    float advance(char32_t code, bool bold);

    const Glyph& glyph(char32_t code, bool bold);
    /// What glyphs are drawn with.
    const Material& material() const { return *_material; }

private:
    struct Page;

    Glyph render(unsigned index, bool bold);
    Page& pageWithRoomFor(Vector2Int size);

    std::unique_ptr<Typefaces> _faces;
    std::unique_ptr<GlyphBook> _book;
    std::map<std::pair<unsigned, bool>, Glyph> _glyphs;
    std::vector<std::unique_ptr<Page>> _pages;
    Owned<Shader> _shader;
    Owned<Material> _material;
};

/// The running application's font.
Font& font();

} // namespace dv::engine
