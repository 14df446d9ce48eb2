#pragma once

#include "core/math/vector.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace dv::engine {

/// The regular and bold weights of the game's typeface, as the font library reads them. The packing tool uses this too,
/// to draw every glyph ahead of time, so it depends on nothing else of the engine.
class Typefaces {
public:
    static constexpr int TEXELS_PER_EM = 64;

    /// A glyph's field of distances to its outline: 128 on it, and 128 more or less at 8 texels inside or outside.
    struct Raster {
        /// Relative to the pen on the baseline, in texels.
        Vector2Int corner;
        Vector2Int size;
        /// Bottom row first. Empty for a glyph with nothing to draw.
        std::vector<std::uint8_t> distances;

        bool operator==(const Raster&) const = default;
    };

    /// Throws when the font files in the folder cannot be read.
    explicit Typefaces(const std::filesystem::path& folder);
    ~Typefaces();

    float ascent() const;
    float descent() const;
    float advance(char32_t code, bool bold) const;
    /// The glyph that shows the character, or the placeholder's, 0.
    unsigned glyphIndex(char32_t code, bool bold) const;
    unsigned glyphCount(bool bold) const;

    /// Slow: a few milliseconds a glyph.
    Raster rasterize(unsigned index, bool bold) const;

    /// Tells apart the font files and the ways of drawing their glyphs, which drawn glyphs are only good for.
    std::uint64_t fingerprint() const { return _fingerprint; }

private:
    struct Faces;

    std::unique_ptr<Faces> _faces;
    std::uint64_t _fingerprint = 0;
};

} // namespace dv::engine
