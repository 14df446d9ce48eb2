#pragma once

#include "engine/render/image.h"

#include <array>
#include <string>
#include <string_view>

namespace dv::engine {

/// An SVG document of the content and what its root element says about it. The packing tool uses this too, so it
/// depends on nothing else of the engine.
class SvgPicture {
public:
    /// Texels to the authored pixel: pictures are authored for 720 lines and stay sharp at 1080.
    static constexpr float DENSITY = 1.5f;
    /// How many halved copies a picture's texture keeps.
    static constexpr int REDUCTIONS = 2;

    /// The empty texels on either side of each area of a picture with colour channels.
    static constexpr int AREA_GAP = 1 << REDUCTIONS;

    /// Throws when the root has no usable size or a malformed `data-` attribute.
    explicit SvgPicture(std::string document);

    /// In authored pixels.
    Vector2 size() const { return _size; }
    /// In authored pixels from the top left corner.
    Vector2 pivot() const { return _pivot; }
    /// Left, top, right and bottom.
    const std::array<float, 4>& slice() const { return _slice; }
    bool isTile() const { return _isTile; }

    /// 1, unless shapes name colour channels. Then the picture is rasterised as areas side by side: the details, with
    /// those shapes in black, and how much shows of channels 1 to 4 and, if any is used, 5 to 8.
    int areaCount() const { return _areaCount; }
    /// The address of the palette that colours the channels, as it is written; empty for none.
    const std::string& palette() const { return _palette; }

    /// A fingerprint of the document's text.
    std::uint64_t fingerprint() const;

    Vector2Int rasterSize() const;
    /// With colours multiplied by their alpha.
    Image rasterize() const;

private:
    Vector2Int areaSize() const;
    Image rasterizeArea(std::string document) const;

    std::string _document;
    /// Where the root's attributes end.
    std::size_t _attributesEnd = 0;
    std::array<float, 4> _viewBox{};
    Vector2 _size;
    Vector2 _pivot;
    std::array<float, 4> _slice{};
    bool _isTile = false;
    int _areaCount = 1;
    std::string _palette;
};

/// A 64-bit hash that is the same on every machine and in every run.
std::uint64_t fingerprintOf(std::string_view text);

} // namespace dv::engine
