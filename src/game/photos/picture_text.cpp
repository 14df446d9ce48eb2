/*
 * Turns a picture into Base64 text for a save and back. Going out, pixels become JPEG bytes and
 * then text. Coming back, the text passes checks that start with the cheapest, so its length and a
 * PNG's stated size are known before any pixels are decoded. A failed check logs a warning under
 * the owner's name and gives none.
 */
#include "game/photos/picture_text.h"

#include "core/text/base64.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace dv::game::PictureText {
namespace {

// 2048 * 2048 * 4 = 16,777,216 characters, which Base64 turns into at most about 12.6 million
// bytes.
constexpr std::size_t MAX_TEXT = std::size_t(MAX_SIDE) * MAX_SIDE * 4;

bool isPng(std::span<const unsigned char> bytes) {
    static constexpr unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof(SIGNATURE) && std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), bytes.begin());
}

/// A PNG says its size in its first chunk, which comes first by rule.
Option<Vector2Int> pngSize(std::span<const unsigned char> bytes) {
    // The signature fills bytes 0 to 7, the chunk's length and type 8 to 15, the width 16 to 19
    // and the height 20 to 23.
    if (bytes.size() < 24) {
        return None;
    }
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    const std::uint32_t width = word(16);
    const std::uint32_t height = word(20);
    // Compared while still unsigned: 0xFFFFFFFF cast to int would be -1 and pass the caller's
    // upper limit. One over the limit is enough to be refused there.
    if (width > std::uint32_t(MAX_SIDE) || height > std::uint32_t(MAX_SIDE)) {
        return Some(Vector2Int(MAX_SIDE + 1, MAX_SIDE + 1));
    }
    return Some(Vector2Int(static_cast<int>(width), static_cast<int>(height)));
}

} // namespace

std::string FromImage(const engine::Image& image) {
    const std::vector<std::uint8_t> bytes = image.encodeJpeg(JPEG_QUALITY);
    return encodeBase64(bytes);
}

std::string FromTexture(const engine::Texture& texture) {
    return FromImage(texture.readPixels());
}

Option<engine::Image> Read(const std::string& text, Vector2Int atLeast, std::string_view owner) {
    const auto refuse = [&](const std::string& why) {
        Log::Warning(format("{}: the saved picture is refused, {}. It keeps the picture it has.", owner, why));
        return None;
    };
    if (text.empty()) {
        return refuse("since it is empty");
    }
    if (text.size() > MAX_TEXT) {
        return refuse("since its text is too long");
    }
    std::vector<unsigned char> bytes;
    try {
        bytes = decodeBase64(text);
    } catch (const std::invalid_argument&) {
        return refuse("since its text is not Base64");
    }
    engine::Image image;
    try {
        if (isPng(bytes)) {
            // Checked before decoding, as a small PNG can unpack to a huge picture. One too short
            // to state its size is refused here too.
            const Option<Vector2Int> size = pngSize(bytes);
            if (!size || size->x > MAX_SIDE || size->y > MAX_SIDE) {
                return refuse("since it is too large");
            }
            image = engine::Image::decode(bytes);
        } else {
            image = engine::Image::decodeJpeg(bytes, std::size_t(MAX_SIDE) * MAX_SIDE);
        }
    } catch (const std::exception& failure) {
        return refuse(format("since it is no picture ({})", failure.what()));
    }
    // Each side counts, not the product: 4096 by 1024 has as many pixels as 2048 by 2048, but is
    // refused.
    if (image.width() > MAX_SIDE || image.height() > MAX_SIDE) {
        return refuse("since it is too large");
    }
    if (image.width() < atLeast.x || image.height() < atLeast.y) {
        return refuse(format("since it is {} by {} pixels and must be at least {} by {}", image.width(), image.height(),
                             atLeast.x, atLeast.y));
    }
    image.makeOpaque();
    return Some(std::move(image));
}

} // namespace dv::game::PictureText
