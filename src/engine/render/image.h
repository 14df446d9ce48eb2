#pragma once

#include "core/math/color.h"
#include "core/math/vector.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace dv::engine {

/// Pixels in main memory. Like the screen, (0, 0) is the bottom left corner.
class Image {
public:
    Image() = default;
    explicit Image(Vector2Int size, Color32 fill = {});
    /// Throws unless there is one pixel for each place, bottom row first.
    Image(Vector2Int size, std::vector<Color32> pixels);

    /// From rows of red, green, blue and alpha bytes that lie `pitch` bytes apart, top row first.
    static Image fromTopDown(Vector2Int size, const void* rows, int pitch);
    /// Reads a PNG or JPEG. Throws when the bytes are neither.
    static Image decode(std::span<const std::uint8_t> bytes);
    static Image load(const std::filesystem::path& file);

    Vector2Int size() const { return _size; }
    int width() const { return _size.x; }
    int height() const { return _size.y; }

    /// Throws outside the image.
    Color32 at(int x, int y) const;
    void set(int x, int y, Color32 pixel);
    std::span<Color32> pixels() { return _pixels; }
    std::span<const Color32> pixels() const { return _pixels; }

    /// Converts between plain colours and colours multiplied by their alpha, which is how textures keep them.
    void premultiply();
    void unpremultiply();
    void makeOpaque();
    /// Half the size, each texel the average of four, rounded to the nearest. Throws unless both sides are even.
    Image halved() const;

    std::vector<std::uint8_t> encodePng() const&;
    /// The same, turning its own rows over in place of a copy of them; the image is left upside down.
    std::vector<std::uint8_t> encodePng() &&;
    /// Baseline JPEG without alpha; `quality` runs from 1 to 100.
    std::vector<std::uint8_t> encodeJpeg(int quality) const;
    /// Reads a JPEG, opaque. Throws when the bytes are not one, or when its picture has more pixels than `maxPixels`,
    /// which is checked before any is decoded.
    static Image decodeJpeg(std::span<const std::uint8_t> bytes, std::size_t maxPixels = 4096 * 4096);
    /// Throws when the file cannot be written.
    void savePng(const std::filesystem::path& file) const&;
    void savePng(const std::filesystem::path& file) &&;

    bool operator==(const Image&) const = default;

private:
    std::size_t indexOf(int x, int y) const;

    Vector2Int _size{0, 0};
    std::vector<Color32> _pixels;
};

} // namespace dv::engine
