/*
 * Holds textures made from downloaded or kept bytes and trims plain borders off them. Each result
 * is a new shared texture, or the given one where there is nothing to cut.
 */
#include "services/downloads/shared_texture.h"

namespace dv::services {

SharedTexture::SharedTexture(Image image)
    : _made(std::make_shared<Owned<Texture>>(makeOwned<Texture>(std::move(image)))), _texture(_made->handle()) {}

SharedTexture SharedTexture::decode(std::string_view bytes, std::string_view source) {
    try {
        return SharedTexture(Image::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    } catch (const std::exception&) {
        // Each decoding failure becomes a `std::runtime_error`, the type that the loaders of
        // cached pictures catch.
        throw std::runtime_error(format("Cant load image {}", source));
    }
}

// In a 100 by 100 picture whose differing samples span 30 to 60 both ways, `cutSize` is 30 + 20 =
// 50 and `start` is 20, so pixels 20 to 69 remain.
SharedTexture TextureExts::ClipTransparentPixels(const SharedTexture& texture) {
    constexpr int STEP = 10;
    if (!texture.handle()) {
        return texture;
    }
    const Image image = texture->readPixels();
    const Vector2Int size(image.width(), image.height());
    // The bounds start inverted, so the first differing sample sets both. If a 100 by 100 picture
    // has none, `cutSize` is 0 - 99 + 20 = -79 and the picture is returned as it is.
    Vector2Int low = size - 1;
    Vector2Int high(0, 0);
    for (int y = 0; y < size.y; y += STEP) {
        for (int x = 0; x < size.x; x += STEP) {
            if (image.at(x, y) != image.at(0, 0)) {
                low = glm::min(low, Vector2Int(x, y));
                high = glm::max(high, Vector2Int(x, y));
            }
        }
    }

    const Vector2Int cutSize = glm::min(high - low + 2 * STEP, size - 1);
    const Vector2Int start = glm::max(low - STEP, Vector2Int(0, 0));
    // A cut that would reach past the right or bottom edge is given up, so the copy below never
    // reads outside the picture.
    if (cutSize.x <= 0 || cutSize.y <= 0 || start.x + cutSize.x > size.x || start.y + cutSize.y > size.y) {
        return texture;
    }
    Image cut(cutSize);
    for (int y = 0; y < cutSize.y; ++y) {
        for (int x = 0; x < cutSize.x; ++x) {
            cut.set(x, y, image.at(start.x + x, start.y + y));
        }
    }
    return SharedTexture(std::move(cut));
}

} // namespace dv::services
