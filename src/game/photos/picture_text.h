#pragma once

// How a picture that a child made is kept in a save: the Base64 text of its JPEG.

#include "core/math/vector.h"
#include "core/values/option.h"

#include <string>
#include <string_view>

namespace dv::engine {
class Image;
class Texture;
} // namespace dv::engine

namespace dv::game::PictureText {

constexpr int JPEG_QUALITY = 80;
/// No picture of a save may be wider or higher than this, so that a damaged or made-up file cannot take the memory.
constexpr int MAX_SIDE = 2048;

/// The whole picture, as held, without its alpha.
std::string FromImage(const engine::Image& image);
std::string FromTexture(const engine::Texture& texture);

/// The picture of a saved text, opaque. Text that is not Base64, bytes that are no JPEG or PNG, and a picture smaller
/// than `atLeast` or larger than `MAX_SIDE` are logged in the name of `owner`, and give none.
Option<engine::Image> Read(const std::string& text, Vector2Int atLeast, std::string_view owner);

} // namespace dv::game::PictureText
