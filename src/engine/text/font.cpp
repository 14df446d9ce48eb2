#include "engine/text/font.h"

#include "engine/loop/application.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace dv::engine {
namespace {

constexpr int TEXELS_PER_EM = 64;
constexpr int PAGE_SIDE = 1024;

// FreeType stores 128 on the outline, and 128 more or less at 8 texels inside or outside it.
constexpr std::string_view GLYPH_SHADER = R"(
uniform sampler2D _MainTex;
vec4 shade() {
    float texelsInside = (texture(_MainTex, v_uv).a * 255.0 - 128.0) / 16.0;
    vec2 texel = v_uv * vec2(textureSize(_MainTex, 0));
    float texelsPerPixel = 0.5 * (length(dFdx(texel)) + length(dFdy(texel)));
    return v_color * clamp(texelsInside / min(texelsPerPixel, 15.0) + 0.5, 0.0, 1.0);
}
)";

} // namespace

struct Font::Faces {
    Faces() {
        FT_Library opened = nullptr;
        if (FT_Init_FreeType(&opened)) {
            throw std::runtime_error("The font library cannot start.");
        }
        library.reset(opened);
        regular = open(DV_FONT_DIR "/Comfortaa-Regular.ttf");
        bold = open(DV_FONT_DIR "/Comfortaa-Bold.ttf");
    }

    FT_Face open(const char* file) const {
        FT_Face face = nullptr;
        if (FT_New_Face(library.get(), file, 0, &face) || FT_Set_Pixel_Sizes(face, 0, TEXELS_PER_EM)) {
            throw std::runtime_error(fmt::format("Cannot read the font `{}`.", file));
        }
        return face;
    }

    FT_Face of(bool isBold) const { return isBold ? bold : regular; }

    /// It owns the faces.
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library{nullptr, FT_Done_FreeType};
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
};

/// Filled row by row from the bottom.
struct Font::Page {
    std::shared_ptr<Image> image = std::make_shared<Image>(Vector2Int(PAGE_SIDE));
    Owned<Texture> texture =
        makeOwned<Texture>(image->size(), [image = image] { return *image; }, TextureSettings{.verbatim = true});
    Vector2Int next;
    int rowTop = 0;
};

Font::Font()
    : _faces(std::make_unique<Faces>()),
      _shader(makeOwned<Shader>("Text", GLYPH_SHADER)),
      _material(makeOwned<Material>(_shader)) {}

Font::~Font() = default;

float Font::ascent() const {
    return static_cast<float>(_faces->regular->ascender) / _faces->regular->units_per_EM;
}

float Font::descent() const {
    return static_cast<float>(-_faces->regular->descender) / _faces->regular->units_per_EM;
}

float Font::advance(char32_t code, bool bold) {
    const FT_Face face = _faces->of(bold);
    FT_Fixed advance = 0;
    FT_Get_Advance(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_SCALE, &advance);
    return static_cast<float>(advance) / face->units_per_EM;
}

const Font::Glyph& Font::glyph(char32_t code, bool bold) {
    const unsigned index = FT_Get_Char_Index(_faces->of(bold), code);
    const auto [entry, isNew] = _glyphs.try_emplace({index, bold});
    if (isNew) {
        entry->second = render(index, bold);
    }
    return entry->second;
}

Font::Glyph Font::render(unsigned index, bool bold) {
    // Distances are taken from the filled bitmap, since the outlines of a glyph may overlap.
    const FT_Face face = _faces->of(bold);
    const FT_GlyphSlot slot = face->glyph;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) || slot->bitmap.width == 0 ||
        FT_Render_Glyph(slot, FT_RENDER_MODE_SDF)) {
        return {};
    }

    const FT_Bitmap& bitmap = slot->bitmap;
    const Vector2Int size(bitmap.width, bitmap.rows);
    Page& page = pageWithRoomFor(size);
    const Vector2Int corner = page.next;
    for (int row = 0; row < size.y; ++row) {
        for (int x = 0; x < size.x; ++x) {
            page.image->set(corner.x + x, corner.y + size.y - 1 - row,
                            {0, 0, 0, bitmap.buffer[row * bitmap.pitch + x]});
        }
    }
    page.texture->reload();
    page.next.x += size.x + 1;
    page.rowTop = std::max(page.rowTop, corner.y + size.y + 1);

    const auto scaled = [size](Vector2Int from, float unit) {
        return Rect::fromMinMax(Vector2(from) / unit, Vector2(from + size) / unit);
    };
    return {page.texture.get(), scaled({slot->bitmap_left, slot->bitmap_top - size.y}, TEXELS_PER_EM),
            scaled(corner, PAGE_SIDE)};
}

Font::Page& Font::pageWithRoomFor(Vector2Int size) {
    if (!_pages.empty()) {
        Page& page = *_pages.back();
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
