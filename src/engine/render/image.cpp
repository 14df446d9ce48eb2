#include "engine/render/image.h"

#include "engine/render/halving.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace dv::engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::size_t areaOf(Vector2Int size) {
    if (size.x < 0 || size.y < 0) {
        throw std::invalid_argument("An image cannot have a negative size.");
    }
    return static_cast<std::size_t>(size.x) * size.y;
}

Image fromSurface(SDL_Surface* decoded, const std::string& what) {
    const Surface source(decoded, SDL_FreeSurface);
    const Surface rgba(source ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr,
                       SDL_FreeSurface);
    if (!rgba) {
        throw std::runtime_error("Cannot read " + what + ": " + SDL_GetError());
    }
    return Image::fromTopDown({rgba->w, rgba->h}, rgba->pixels, rgba->pitch);
}

std::uint32_t bigEndianAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           std::uint32_t(bytes[at + 3]);
}

/// Whether the bytes are a PNG's signature and then whole chunks up to its end chunk. The library's reader does not
/// look at what its stream gives it: a chunk that runs past the last byte left it reading the same chunk header again
/// and again, warning each time, and never returning.
bool isWholePng(std::span<const std::uint8_t> bytes) {
    constexpr std::array<std::uint8_t, 8> SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length of a chunk, its type, and after its data the check of it.
    constexpr std::size_t FRAME = 12;
    if (bytes.size() < SIGNATURE.size() || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), bytes.begin())) {
        return false;
    }
    for (std::size_t at = SIGNATURE.size(); bytes.size() - at >= FRAME;) {
        const std::size_t length = bigEndianAt(bytes, at);
        if (length > bytes.size() - at - FRAME) {
            return false;
        }
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) {
            return true;
        }
        at += FRAME + length;
    }
    return false;
}

/// A stream that appends what is written to it to the vector.
SDL_RWops appendingTo(std::vector<std::uint8_t>& bytes) {
    SDL_RWops stream{};
    stream.hidden.unknown.data1 = &bytes;
    stream.write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) {
        auto& target = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* first = static_cast<const std::uint8_t*>(data);
        target.insert(target.end(), first, first + size * count);
        return count;
    };
    return stream;
}

} // namespace

Image::Image(Vector2Int size, Color32 fill) : _size(size), _pixels(areaOf(size), fill) {}

Image::Image(Vector2Int size, std::vector<Color32> pixels) : _size(size), _pixels(std::move(pixels)) {
    if (_pixels.size() != areaOf(size)) {
        throw std::invalid_argument("The number of pixels does not match the image's size.");
    }
}

Image Image::fromTopDown(Vector2Int size, const void* rows, int pitch) {
    Image image(size);
    const auto* row = static_cast<const std::uint8_t*>(rows);
    for (int y = size.y - 1; y >= 0 && size.x > 0; --y, row += pitch) {
        std::memcpy(&image._pixels[image.indexOf(0, y)], row, size.x * sizeof(Color32));
    }
    return image;
}

Image Image::decode(std::span<const std::uint8_t> bytes) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        throw std::runtime_error("Cannot read an image from no data.");
    }
    // The bytes may come from the web, so they are not offered to every decoder that the library has.
    const bool isJpeg = IMG_isJPG(stream);
    if (!isJpeg && !isWholePng(bytes)) {
        SDL_RWclose(stream);
        throw std::runtime_error("Cannot read the image: it is neither a JPEG nor a whole PNG.");
    }
    SDL_Surface* decoded = isJpeg ? IMG_LoadJPG_RW(stream) : IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    return fromSurface(decoded, "the image");
}

Image Image::load(const std::filesystem::path& file) {
    return fromSurface(IMG_Load(file.c_str()), "`" + file.string() + "`");
}

std::size_t Image::indexOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= _size.x || y >= _size.y) {
        throw std::out_of_range("Pixel " + std::to_string(x) + ", " + std::to_string(y) + " is outside the image.");
    }
    return static_cast<std::size_t>(y) * _size.x + x;
}

Color32 Image::at(int x, int y) const {
    return _pixels[indexOf(x, y)];
}

void Image::set(int x, int y, Color32 pixel) {
    _pixels[indexOf(x, y)] = pixel;
}

void Image::premultiply() {
    for (Color32& pixel : _pixels) {
        if (pixel.a == 255) {
            continue;
        }
        const auto scaled = [&](int channel) { return static_cast<std::uint8_t>((channel * pixel.a + 127) / 255); };
        pixel = {scaled(pixel.r), scaled(pixel.g), scaled(pixel.b), pixel.a};
    }
}

void Image::unpremultiply() {
    for (Color32& pixel : _pixels) {
        if (pixel.a == 255 || pixel.a == 0) {
            continue;
        }
        const auto scaled = [&](int channel) {
            return static_cast<std::uint8_t>(std::min(255, (channel * 255 + pixel.a / 2) / pixel.a));
        };
        pixel = {scaled(pixel.r), scaled(pixel.g), scaled(pixel.b), pixel.a};
    }
}

void Image::makeOpaque() {
    for (Color32& pixel : _pixels) {
        pixel.a = 255;
    }
}

Image Image::halved() const {
    Image half(_size / 2);
    halveRows(_pixels, _size, half._pixels);
    return half;
}

void halveRows(std::span<const Color32> rows, Vector2Int size, std::span<Color32> half) {
    if (size.x % 2 != 0 || size.y % 2 != 0) {
        throw std::invalid_argument("Only an image with even sides can be halved.");
    }
    const std::size_t width = static_cast<std::size_t>(size.x);
    if (rows.size() != width * size.y || half.size() != rows.size() / 4) {
        throw std::invalid_argument("The rows to halve and the room for their half do not match their size.");
    }
    // Two texels at a time, in one 64-bit word: masking every other byte out spreads a pair's channels over 16 bits
    // each, wide enough for the sum of four. Byte by byte, the first frame spent about 2 ns on each texel of the atlas
    // pages that it halves, tens of megabytes of them; this takes about a quarter of that.
    static_assert(sizeof(Color32) == 4);
    constexpr std::uint64_t EVERY_OTHER_BYTE = 0x00ff00ff00ff00ff;
    // Adds the sums of the pair's two texels, rounds them to the nearest and divides them by four.
    constexpr auto average = [](std::uint64_t sums) {
        const std::uint64_t both = (sums & 0xffffffff) + (sums >> 32) + 0x00020002;
        return static_cast<std::uint32_t>(both >> 2 & 0x00ff00ff);
    };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(rows.data());
    const std::size_t rowBytes = sizeof(Color32) * width;
    for (int y = 0; y < size.y / 2; ++y) {
        const std::uint8_t* low = bytes + 2 * y * rowBytes;
        const std::uint8_t* high = low + rowBytes;
        Color32* out = half.data() + y * width / 2;
        for (std::size_t x = 0; x < width / 2; ++x) {
            std::uint64_t below = 0;
            std::uint64_t above = 0;
            std::memcpy(&below, low + 8 * x, sizeof below);
            std::memcpy(&above, high + 8 * x, sizeof above);
            const std::uint64_t even = (below & EVERY_OTHER_BYTE) + (above & EVERY_OTHER_BYTE);
            const std::uint64_t odd = (below >> 8 & EVERY_OTHER_BYTE) + (above >> 8 & EVERY_OTHER_BYTE);
            const std::uint32_t texel = average(even) | average(odd) << 8;
            std::memcpy(out + x, &texel, sizeof texel);
        }
    }
}

std::vector<std::uint8_t> Image::encodePng() const& {
    return Image(*this).encodePng();
}

std::vector<std::uint8_t> Image::encodePng() && {
    // A PNG lists its rows from the top: they are turned over where they lie, rather than copied.
    const std::size_t width = static_cast<std::size_t>(_size.x);
    for (int low = 0, high = _size.y - 1; low < high; ++low, --high) {
        std::swap_ranges(_pixels.begin() + static_cast<std::ptrdiff_t>(low * width),
                         _pixels.begin() + static_cast<std::ptrdiff_t>((low + 1) * width),
                         _pixels.begin() + static_cast<std::ptrdiff_t>(high * width));
    }
    const int pitch = _size.x * static_cast<int>(sizeof(Color32));
    const Surface surface(
        SDL_CreateRGBSurfaceWithFormatFrom(_pixels.data(), _size.x, _size.y, 32, pitch, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);

    std::vector<std::uint8_t> bytes;
    SDL_RWops stream = appendingTo(bytes);
    if (_pixels.empty() || !surface || IMG_SavePNG_RW(surface.get(), &stream, 0) != 0) {
        throw std::runtime_error("Cannot encode the image as PNG.");
    }
    return bytes;
}

void Image::savePng(const std::filesystem::path& file) const& {
    Image(*this).savePng(file);
}

void Image::savePng(const std::filesystem::path& file) && {
    const std::vector<std::uint8_t> bytes = std::move(*this).encodePng();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("Cannot write `" + file.string() + "`.");
    }
}

} // namespace dv::engine
