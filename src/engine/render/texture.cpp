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
