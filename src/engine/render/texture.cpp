#include "engine/render/texture.h"

#include "engine/render/gl/gl_device.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/render/render_system.h"
#include "engine/render/svg_picture.h"

namespace dv::engine {

TextureSettings TextureSettings::of(const SvgPicture& picture) {
    return {.wrap = picture.isTile() ? TextureWrap::Repeat : TextureWrap::Clamp,
            .reductions = SvgPicture::REDUCTIONS,
            .verbatim = true};
}

Texture::Texture(Vector2Int size, TextureSettings settings) : _size(size), _settings(settings) {
    if (size.x <= 0 || size.y <= 0) {
        throw std::invalid_argument("A texture needs a positive width and height.");
    }
    if (settings.alphaOnly && (!settings.verbatim || settings.reductions > 0)) {
        throw std::invalid_argument("Only a verbatim texture without reductions keeps its alpha alone.");
    }
}

Texture::Texture(Image image, TextureSettings settings) : Texture(image.size(), settings) {
    setPixels(std::move(image));
}

Texture::Texture(Vector2Int size, std::function<Image()> load, TextureSettings settings) : Texture(size, settings) {
    _source = std::move(load);
}

Texture::Texture(Vector2Int size, std::function<Image()> load, BandedLoad loadInBands, TextureSettings settings)
    : Texture(size, std::move(load), settings) {
    if (!settings.verbatim) {
        throw std::invalid_argument("Only a verbatim texture loads its pixels in bands.");
    }
    _bands = std::move(loadInBands);
}

Texture::~Texture() = default;

Owned<Texture> Texture::fromSvg(const SvgPicture& picture) {
    return makeOwned<Texture>(
        picture.rasterSize(), [picture] { return picture.rasterize(); }, TextureSettings::of(picture));
}

void Texture::setPixels(Image image) {
    if (image.pixels().empty() || dynamic_cast<RenderTexture*>(this)) {
        throw std::invalid_argument("Only a plain texture takes pixels, and it needs at least one.");
    }
    _size = image.size();
    _source = [image = std::move(image)] { return image; };
    _bands = nullptr;
    reload();
}

Image Texture::readPixels() const {
    return _source();
}

namespace {

/// The map of where a texture is seen has at most this many cells a side, so that a whole page costs little room.
constexpr int MOST_SEEN_CELLS = 1024;
/// A cell holds at least this many texels a side. A point counts as seen in the cells around one where a texel is,
/// since a picture drawn smaller than its texture blends its edge out over the texels beside it.
constexpr int LEAST_SEEN_CELL = 2;
/// The pixels of a page that loads in bands are read this many rows at a time, so that the whole page never lies in
/// main memory for it.
constexpr int SEEN_BAND_ROWS = 64;

} // namespace

bool Texture::isSeenAt(Vector2 uv) const {
    if (!_source) {
        return true;
    }
    if (_seen.empty()) {
        _seenCell = LEAST_SEEN_CELL;
        while (std::max(_size.x, _size.y) > MOST_SEEN_CELLS * _seenCell) {
            _seenCell *= 2;
        }
        _seenSize = (_size + _seenCell - 1) / _seenCell;
        _seen.assign(static_cast<std::size_t>(_seenSize.x) * _seenSize.y, false);
        const auto mark = [&](int firstRow, std::span<const Color32> rows) {
            const auto width = static_cast<std::size_t>(_size.x);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].a > 0) {
                    const int x = static_cast<int>(i % width);
                    const int y = firstRow + static_cast<int>(i / width);
                    _seen[static_cast<std::size_t>(y / _seenCell) * _seenSize.x + x / _seenCell] = true;
                }
            }
        };
        if (_bands) {
            _bands(SEEN_BAND_ROWS, mark);
        } else {
            const Image image = _source();
            // Pixels that do not fit the texture cannot say where it is blank.
            if (image.size() != _size) {
                _seen.clear();
                return true;
            }
            mark(0, image.pixels());
        }
    }
    const Vector2 wrapped = _settings.wrap == TextureWrap::Repeat ? uv - glm::floor(uv) : uv;
    const Vector2Int texel(glm::floor(wrapped * Vector2(_size)));
    if (texel.x < 0 || texel.y < 0 || texel.x >= _size.x || texel.y >= _size.y) {
        return false;
    }
    const Vector2Int cell = texel / _seenCell;
    for (int y = std::max(cell.y - 1, 0); y <= std::min(cell.y + 1, _seenSize.y - 1); ++y) {
        for (int x = std::max(cell.x - 1, 0); x <= std::min(cell.x + 1, _seenSize.x - 1); ++x) {
            if (_seen[static_cast<std::size_t>(y) * _seenSize.x + x]) {
                return true;
            }
        }
    }
    return false;
}

RenderTexture::RenderTexture(Vector2Int size, int samples, TextureFilter filter)
    : Texture(size, TextureSettings{.filter = filter}), _samples(samples) {}

void RenderTexture::clear(const Color& color) {
    GlDevice& device = screen().device();
    device.begin(this);
    device.clear(color);
    device.end();
}

Image RenderTexture::readPixels() const {
    renderSystem().refresh(*this);
    Image image = screen().device().read(*this);
    image.unpremultiply();
    return image;
}

} // namespace dv::engine
