/*
 * Reads glyph metrics and distance fields from two font files through FreeType. The constructor
 * opens both faces at a fixed pixel size, then hashes the files into the fingerprint. Metrics come
 * back as shares of the em, rasters in texels. Rasterizing writes to the glyph slot of a shared
 * face, so although it is const, two threads must not do it at once.
 */
#include "engine/text/typefaces.h"

#include "engine/render/svg_picture.h"

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <filesystem>
#include <fstream>
#include <sstream>

namespace dv::engine {
namespace {

/// Raise this when the same font files would give other distances.
constexpr int RASTER_VERSION = 1;

// A file that cannot be opened gives an empty string. The constructor opens the faces first, which
// throws for a missing file.
std::string readBytes(const std::filesystem::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
}

} // namespace

struct Typefaces::Faces {
    explicit Faces(const std::filesystem::path& folder) {
        FT_Library opened = nullptr;
        if (FT_Init_FreeType(&opened)) {
            throw std::runtime_error("The font library cannot start.");
        }
        library.reset(opened);
        regular = open(folder / "Comfortaa-Regular.ttf");
        bold = open(folder / "Comfortaa-Bold.ttf");
    }

    FT_Face open(const std::filesystem::path& file) const {
        FT_Face face = nullptr;
        // FreeType returns zero on success. A width of 0 means the same as the height. When this
        // throws for the second face, the library still closes the first.
        if (FT_New_Face(library.get(), file.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, TEXELS_PER_EM)) {
            throw std::runtime_error(fmt::format("Cannot read the font `{}`.", file.string()));
        }
        return face;
    }

    FT_Face of(bool isBold) const { return isBold ? bold : regular; }

    /// It owns the faces.
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library{nullptr, FT_Done_FreeType};
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
};

Typefaces::Typefaces(const std::filesystem::path& folder) : _faces(std::make_unique<Faces>(folder)) {
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(_faces->library.get(), &major, &minor, &patch);
    // Whatever can change a raster goes in: the version above, the em size, FreeType's version and
    // the bytes of both files.
    _fingerprint = fingerprintOf(fmt::format("{} {} {}.{}.{} {:x} {:x}", RASTER_VERSION, TEXELS_PER_EM, major, minor,
                                             patch, fingerprintOf(readBytes(folder / "Comfortaa-Regular.ttf")),
                                             fingerprintOf(readBytes(folder / "Comfortaa-Bold.ttf"))));
}

Typefaces::~Typefaces() = default;

float Typefaces::ascent() const {
    // The regular face answers for both weights. Its values are in font units: 900 of 1000 gives
    // 0.9.
    return static_cast<float>(_faces->regular->ascender) / _faces->regular->units_per_EM;
}

float Typefaces::descent() const {
    // FreeType counts down from the baseline as negative, so -250 of 1000 gives 0.25.
    return static_cast<float>(-_faces->regular->descender) / _faces->regular->units_per_EM;
}

float Typefaces::advance(char32_t code, bool bold) const {
    const FT_Face face = _faces->of(bold);
    FT_Fixed advance = 0;
    // Unscaled advances are in font units, free of rounding to the pixel size.
    FT_Get_Advance(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_SCALE, &advance);
    return static_cast<float>(advance) / face->units_per_EM;
}

unsigned Typefaces::glyphIndex(char32_t code, bool bold) const {
    return FT_Get_Char_Index(_faces->of(bold), code);
}

unsigned Typefaces::glyphCount(bool bold) const {
    return static_cast<unsigned>(_faces->of(bold)->num_glyphs);
}

Typefaces::Raster Typefaces::rasterize(unsigned index, bool bold) const {
    // Distances are taken from the filled bitmap, since the outlines of a glyph may overlap.
    const FT_Face face = _faces->of(bold);
    const FT_GlyphSlot slot = face->glyph;
    // The order matters: loading renders the filled bitmap, and the last call turns that into
    // distances. A blank glyph, such as a space, stops before that call.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) || slot->bitmap.width == 0 ||
        FT_Render_Glyph(slot, FT_RENDER_MODE_SDF)) {
        return {};
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    // The slot gives the top edge above the baseline. A top of 40 with 50 rows puts the bottom
    // corner at -10.
    Raster raster{.corner = {slot->bitmap_left, slot->bitmap_top - static_cast<int>(bitmap.rows)},
                  .size = {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)}};
    raster.distances.reserve(static_cast<std::size_t>(raster.size.x) * raster.size.y);
    // FreeType's first row is the top one, so the rows are copied in reverse. The pitch may exceed
    // the width, hence the separate step and length.
    for (int row = raster.size.y - 1; row >= 0; --row) {
        const std::uint8_t* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        raster.distances.insert(raster.distances.end(), line, line + raster.size.x);
    }
    return raster;
}

} // namespace dv::engine
