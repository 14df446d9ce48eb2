/*
 * Reads the root tag of an SVG once, at construction, into a size, pivot, slice and channel
 * layout, and rasterises the kept text on demand. The offset where the root's attributes end links
 * the two: `rasterizeArea` inserts its own size there. A picture with several areas is rasterised
 * once for each, and the results are laid side by side in one strip.
 */
#include "engine/render/svg_picture.h"

#include "engine/render/color_channels.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>

namespace dv::engine {
namespace {

constexpr float LARGEST_SIDE = 5400;
constexpr std::string_view SPACE = " \t\r\n";
constexpr std::size_t NOT_FOUND = std::string_view::npos;

// The names and values are views into the parsed document, so they hold only while that text stays
// alive and unchanged.
struct RootElement {
    std::map<std::string_view, std::string_view> attributes;
    std::size_t attributesEnd = 0;

    bool has(std::string_view name) const { return attributes.contains(name); }

    // Reads exactly N numbers parted by spaces or commas. "12" and "12px" pass for one number; "12
    // px", "50%" and a surplus number throw. The attribute must exist, so callers ask `has` first.
    template <std::size_t N>
    std::array<float, N> numbers(std::string_view name) const {
        const auto malformed = [&] {
            return std::runtime_error(fmt::format("The picture's `{}` must be {} number(s).", name, N));
        };
        std::string_view text = attributes.at(name);
        std::array<float, N> values{};
        for (float& value : values) {
            // When nothing but separators is left, the search gives `npos`; the cap turns that
            // into an empty text, which then fails to parse.
            text.remove_prefix(std::min(text.find_first_not_of(" ,"), text.size()));
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // `from_chars` also accepts "inf" and "nan", which would slip through the later size
            // checks.
            if (error != std::errc() || !std::isfinite(value)) {
                throw malformed();
            }
            text.remove_prefix(end - text.data());
        }
        if (text != "px" && text.find_first_not_of(SPACE) != NOT_FOUND) {
            throw malformed();
        }
        return values;
    }
};

RootElement readRoot(std::string_view document) {
    std::size_t at = document.find('<');
    while (at != NOT_FOUND && !document.substr(at).starts_with("<svg")) {
        // A comment is skipped whole, so an "<svg" inside it is not taken for the root. An
        // unclosed comment ends the search.
        at = document.find('<', document.substr(at).starts_with("<!--") ? document.find("-->", at) : at + 1);
    }
    if (at == NOT_FOUND) {
        throw std::runtime_error("The picture has no <svg> element.");
    }

    RootElement root;
    for (at = document.find_first_not_of(SPACE, at + 4); at != NOT_FOUND;) {
        if (document[at] == '>' || document[at] == '/') {
            root.attributesEnd = at;
            return root;
        }
        // Each value runs to the next quote of the kind that opened it, so a '>' or '/' inside a
        // value does not end the tag.
        const std::size_t open = document.find_first_of("\"'", at);
        const std::size_t close = open == NOT_FOUND ? NOT_FOUND : document.find(document[open], open + 1);
        if (close == NOT_FOUND) {
            break;
        }
        root.attributes[document.substr(at, document.find_first_of("= ", at) - at)] =
            document.substr(open + 1, close - open - 1);
        at = document.find_first_not_of(SPACE, close + 1);
    }
    throw std::runtime_error("The picture's <svg> tag is not closed.");
}

} // namespace

SvgPicture::SvgPicture(std::string document) : _document(std::move(document)) {
    const RootElement root = readRoot(_document);
    _attributesEnd = root.attributesEnd;

    if (root.has("viewBox")) {
        _viewBox = root.numbers<4>("viewBox");
    }
    // Size and view box stand in for each other: a `viewBox` of "0 0 64 32" alone gives a size of
    // 64 by 32, and a size alone gives a box from the origin. With neither, both stay zero and are
    // refused below.
    _size = {root.has("width") ? root.numbers<1>("width")[0] : _viewBox[2],
             root.has("height") ? root.numbers<1>("height")[0] : _viewBox[3]};
    if (!root.has("viewBox")) {
        _viewBox = {0, 0, _size.x, _size.y};
    }
    // The limit is in authored pixels: a side of 5400 becomes 8100 texels.
    if (std::min({_size.x, _size.y, _viewBox[2], _viewBox[3]}) <= 0 || std::max(_size.x, _size.y) > LARGEST_SIDE) {
        throw std::runtime_error(fmt::format("The picture needs a width and a height of at most {}.", LARGEST_SIDE));
    }

    _pivot = _size / 2.f;
    if (root.has("data-pivot")) {
        const auto [x, y] = root.numbers<2>("data-pivot");
        _pivot = {x, y};
    }
    if (root.has("data-slice")) {
        _slice = root.numbers<4>("data-slice");
        const auto [left, top, right, bottom] = _slice;
        // Opposite borders may meet but not overlap: a picture 64 wide takes 32 and 32, not 40 and
        // 30.
        if (std::min({left, top, right, bottom}) < 0 || left + right > _size.x || top + bottom > _size.y) {
            throw std::runtime_error("The picture's `data-slice` does not fit inside it.");
        }
    }
    _isTile = root.has("data-tile") && root.attributes.at("data-tile") == "true";

    _areaCount = areaCountOf(_document);
    if (_areaCount > 1 && (_isTile || root.has("data-slice") || root.has("data-channel"))) {
        throw std::runtime_error("Colour channels cannot be named on the root, in a tile or in a sliced picture.");
    }
    if (root.has("data-palette")) {
        _palette = root.attributes.at("data-palette");
    }
}

std::uint64_t SvgPicture::fingerprint() const {
    return fingerprintOf(_document);
}

Vector2Int SvgPicture::areaSize() const {
    // Rounds up to whole texels: 33 authored pixels make 49.5, so 50.
    return Vector2Int(glm::ceil(_size * DENSITY));
}

// Each area has a gap on both sides: two areas 50 wide need (50 + 8) * 2 = 116 texels, and start
// at 4 and 62.
Vector2Int SvgPicture::rasterSize() const {
    const Vector2Int area = areaSize();
    return _areaCount == 1 ? area : Vector2Int((area.x + 2 * AREA_GAP) * _areaCount, area.y);
}

Image SvgPicture::rasterize() const {
    if (_areaCount == 1) {
        return rasterizeArea(_document);
    }
    // The strip is sized from `_areaCount`, so there must be no more images than that, each of
    // `areaSize()`, or the copy below would run outside it.
    const std::vector<Image> areas =
        separateChannels(_document, [this](std::string document) { return rasterizeArea(std::move(document)); });
    Image strip(rasterSize());
    int left = AREA_GAP;
    for (const Image& area : areas) {
        for (int y = 0; y < area.height(); ++y) {
            std::ranges::copy(area.pixels().subspan(y * area.width(), area.width()),
                              strip.pixels().begin() + y * strip.width() + left);
        }
        left += area.width() + 2 * AREA_GAP;
    }
    return strip;
}

Image SvgPicture::rasterizeArea(std::string document) const {
    // The drawing is stretched over whole texels, or a tile of odd size would end in a half-covered one and show seams.
    // Of two attributes with one name, the rasteriser takes the later.
    const Vector2Int size = areaSize();
    // The offset was measured in `_document`, so a rewritten document must keep its root's
    // attributes ending at the same place. Without `preserveAspectRatio="none"`, rounding one side
    // up would leave a margin instead of stretching the drawing.
    document.insert(_attributesEnd,
                    fmt::format(R"( width="{}" height="{}" viewBox="{} {} {} {}" preserveAspectRatio="none")", size.x,
                                size.y, _viewBox[0], _viewBox[1], _viewBox[2], _viewBox[3]));

    // The stream reads the string's own memory, so `document` must not change until it is closed.
    SDL_RWops* stream = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    SDL_Surface* surface = IMG_LoadSVG_RW(stream);
    SDL_RWclose(stream);
    if (!surface) {
        throw std::runtime_error(fmt::format("The picture cannot be rasterised: {}", SDL_GetError()));
    }
    // The surface's rows may be padded, hence the pitch; its pixels are read before it is freed.
    Image image = Image::fromTopDown({surface->w, surface->h}, surface->pixels, surface->pitch);
    SDL_FreeSurface(surface);
    image.premultiply();
    return image;
}

// Mixes in one byte at a time, so order matters, and overflow simply wraps. The cast to unsigned
// keeps bytes above 127 alike whether or not `char` is signed.
std::uint64_t fingerprintOf(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char letter : text) {
        hash = (hash ^ static_cast<std::uint8_t>(letter)) * 0x100000001b3;
    }
    return hash;
}

} // namespace dv::engine
