/*
 * Turns characters into pictures on texture pages, rendering a glyph only when it is first asked
 * for. A character code becomes a glyph index of the typeface, and that index with the weight is
 * the key of a cache. On a miss the raster comes from the book read at construction, or else from
 * the typeface, and is copied onto the newest page, whose texture is then reloaded. Cached glyphs
 * point at textures that the pages own, so the pages are kept as long as the font.
 */
#include "engine/text/font.h"

#include "engine/loop/application.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/text/glyph_book.h"

#include <filesystem>

namespace dv::engine {
namespace {

constexpr int TEXELS_PER_EM = Typefaces::TEXELS_PER_EM;
constexpr int PAGE_SIDE = 1024;

constexpr std::string_view GLYPH_SHADER = R"(
uniform sampler2D _MainTex;
vec4 shade() { return glyph(_MainTex, v_uv); }
)";
GlyphBook readBook(const Typefaces& faces) {
    const std::filesystem::path folder = app().generatedFolder();
    // Without a generated folder the book is empty, and `render` then rasterizes each glyph
    // itself.
    return folder.empty() ? GlyphBook() : GlyphBook::read(folder / Font::BOOK_FILE, faces.fingerprint());
}

/// The glyphs' distances, one byte a texel, bottom row first: a glyph is black, and its distance is all it has.
using Distances = std::vector<std::uint8_t>;

Image pictureOf(const Distances& distances, int firstRow, int rows) {
    std::vector<Color32> texels(static_cast<std::size_t>(PAGE_SIDE) * rows);
    const auto from = distances.begin() + static_cast<std::ptrdiff_t>(firstRow) * PAGE_SIDE;
    std::transform(from, from + static_cast<std::ptrdiff_t>(texels.size()), texels.begin(),
                   [](std::uint8_t distance) { return Color32{0, 0, 0, distance}; });
    return Image({PAGE_SIDE, rows}, std::move(texels));
}

/// The device keeps only the distances too, and takes them a band of rows at a time, so that a page that is written
/// to is never copied whole in four times its room for each upload.
Owned<Texture> textureOf(const std::shared_ptr<Distances>& distances) {
    return makeOwned<Texture>(
        Vector2Int(PAGE_SIDE), [distances] { return pictureOf(*distances, 0, PAGE_SIDE); },
        [distances](int bandRows, const RowBand& band) {
            for (int first = 0; first < PAGE_SIDE; first += bandRows) {
                const Image rows = pictureOf(*distances, first, std::min(bandRows, PAGE_SIDE - first));
                band(first, rows.pixels());
            }
        },
        TextureSettings{.verbatim = true, .alphaOnly = true});
}

} // namespace

/// Filled row by row from the bottom.
struct Font::Page {
    // Shared, because the texture's callbacks hold the same buffer and read it when they run. It
    // must stay declared before `texture`, which is built from it.
    std::shared_ptr<Distances> distances = std::make_shared<Distances>(static_cast<std::size_t>(PAGE_SIDE) * PAGE_SIDE);
    Owned<Texture> texture = textureOf(distances);
    Vector2Int next;
    int rowTop = 0;
};

std::filesystem::path Font::typefaceFolder() {
    return DV_FONT_DIR;
}

// Members are built in the order the class declares them: `_faces` must precede `_book`, and
// `_shader` must precede `_material`.
Font::Font()
    : _faces(std::make_unique<Typefaces>(typefaceFolder())),
      _book(std::make_unique<GlyphBook>(readBook(*_faces))),
      _shader(makeOwned<Shader>("Text", GLYPH_SHADER)),
      _material(makeOwned<Material>(_shader)) {}

Font::~Font() = default;

float Font::ascent() const {
    return _faces->ascent();
}

float Font::descent() const {
    return _faces->descent();
}

float Font::advance(char32_t code, bool bold) {
    return _faces->advance(code, bold);
}

const Font::Glyph& Font::glyph(char32_t code, bool bold) {
    const unsigned index = _faces->glyphIndex(code, bold);
    // Characters that share a glyph share one entry. Adding to a map leaves references to its
    // other entries valid, so a glyph handed out earlier stays usable.
    const auto [entry, isNew] = _glyphs.try_emplace({index, bold});
    if (isNew) {
        entry->second = render(index, bold);
    }
    return entry->second;
}

Font::Glyph Font::render(unsigned index, bool bold) {
    std::optional<Typefaces::Raster> drawn = _book->find(index, bold);
    const Typefaces::Raster raster = drawn ? std::move(*drawn) : _faces->rasterize(index, bold);
    // A glyph without a picture takes no room on a page; its null `page` is cached like any other
    // result.
    if (raster.distances.empty()) {
        return {};
    }

    const Vector2Int size = raster.size;
    Page& page = pageWithRoomFor(size);
    const Vector2Int corner = page.next;
    // With the corner at (10, 20), the raster's texel (3, 2) lands at 22 * 1024 + 13 = 22541.
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            (*page.distances)[static_cast<std::size_t>(corner.y + y) * PAGE_SIDE + corner.x + x] =
                raster.distances[y * size.x + x];
        }
    }
    page.texture->reload();
    // The extra texel keeps a gap between neighbours, so that filtering at one glyph's edge does
    // not pick up the next.
    page.next.x += size.x + 1;
    page.rowTop = std::max(page.rowTop, corner.y + size.y + 1);

    const auto scaled = [size](Vector2Int from, float unit) {
        return Rect::fromMinMax(Vector2(from) / unit, Vector2(from + size) / unit);
    };
    return {page.texture.get(), scaled(raster.corner, TEXELS_PER_EM), scaled(corner, PAGE_SIDE)};
}

Font::Page& Font::pageWithRoomFor(Vector2Int size) {
    if (!_pages.empty()) {
        Page& page = *_pages.back();
        // A glyph 30 wide at x = 1000 would end at 1030, so it starts a new row at `rowTop`, above
        // the tallest glyph so far; one 24 wide still fits.
        if (page.next.x + size.x > PAGE_SIDE) {
            page.next = {0, page.rowTop};
        }
        if (page.next.y + size.y <= PAGE_SIDE) {
            return page;
        }
    }
    return *_pages.emplace_back(std::make_unique<Page>());
}

Font& font() {
    return app().local<Font>();
}

} // namespace dv::engine
